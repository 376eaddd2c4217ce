#include "QxAddFixture.h"

#include <QToolButton>

#include "Button2.h"
#include "DialogService.h"
#include "frmBY_List.h"

namespace {

// The header of a new repair order: the vehicle, its owner and the owner's member card found from
// one another, and what a save writes of them into the master data.
class Qx_AddHeaderTest : public QxAddFixture
{
protected:
    void SetUp() override
    {
        QxAddFixture::SetUp();
        if (HasFatalFailure())
            return;
        open(0);
        show();
        ASSERT_TRUE(form->FileNew());
    }

    struct Header
    {
        QString plate, owner, member, engine, frame, name, model, sender, phone;
    };
    Header header() const
    {
        auto t = [this](int index) { return box(index)->Text(); };
        return {t(QxBox::Plate),  t(QxBox::Owner), t(QxBox::Member), t(QxBox::Engine), t(QxBox::Frame),
                t(QxBox::Name),   t(QxBox::Model), t(QxBox::Sender), t(QxBox::Phone)};
    }
    static std::string describe(const Header& h)
    {
        return QStringList{h.plate, h.owner, h.member, h.engine, h.frame, h.name, h.model, h.sender, h.phone}
            .join(QLatin1Char('|'))
            .toStdString();
    }

    // The owner box's lookup button, the user choosing `name` in the partner picker.
    void chooseOwner(const QString& name)
    {
        dialogs.onModal([this, name](QWidget*) { picker(QStringLiteral("pdmwldw"))->choose({name}); });
        QTest::mouseClick(box(QxBox::Owner)->findChild<QToolButton*>(), Qt::LeftButton);
    }

    void leave(int index) { emit box(index)->LostFocus(index); }
};

TEST_P(Qx_AddHeaderTest, ATypedPlateBringsItsVehicleOwnerAndMemberCard)
{
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    const Header h = header();
    EXPECT_EQ(describe(h), "浙A12345|张伟|HY0001|EA888-1001|LSVAA4182E2100001|大众|帕萨特|张伟|13900000001");
    EXPECT_EQ(box(QxBox::Plate)->Value().toInt(), 1);
    EXPECT_EQ(box(QxBox::Owner)->Value().toInt(), 1);
    EXPECT_EQ(box(QxBox::Member)->Value().toInt(), 1);
    // Boxes that ignore typing look as the form's always-locked boxes do, not as the boxes it takes.
    const auto back = [this](int index) { return box(index)->editor()->palette().color(QPalette::Base); };
    ASSERT_NE(back(QxBox::Maker), back(QxBox::Remark));
    for (int index : {QxBox::Engine, QxBox::Frame, QxBox::Name, QxBox::Model, QxBox::Owner}) {
        EXPECT_TRUE(box(index)->Locked()) << index << ": the master data's values";
        EXPECT_EQ(back(index), back(QxBox::Maker)) << index;
    }

    // A plate that is not in the master data opens the vehicle and owner boxes, emptied; nothing
    // of the car looked up before stays (its member card, sender and phone would mix two customers).
    type(QxBox::Plate, QStringLiteral("浙Z99999"));
    EXPECT_EQ(describe(header()), "浙Z99999||||||||");
    EXPECT_EQ(box(QxBox::Member)->Value().toInt(), 0);
    for (int index : {QxBox::Engine, QxBox::Frame, QxBox::Name, QxBox::Model, QxBox::Owner}) {
        EXPECT_FALSE(box(index)->Locked()) << index;
        EXPECT_EQ(back(index), back(QxBox::Remark)) << index;
    }
    EXPECT_EQ(box(QxBox::Plate)->Value().toString(), QStringLiteral("浙Z99999"));
}

// The picker's record was read when its list loaded; the vehicle card changed on another
// workstation before the clerk chose. The boxes show the vehicle as it is now, with the version the
// save checks against, so that a change of the clerk's to them never undoes the card's.
TEST_P(Qx_AddHeaderTest, APickedVehicleShowsItsRowAsItIsWhenChosen)
{
    dialogs.onModal([this](QWidget*) {
        picker(QStringLiteral("pdmcar"))->choose({QStringLiteral("浙A12345")});
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车架号 = 'VIN-CARD', rowver = rowver + 1 WHERE ID = 1")));
    });
    QTest::mouseClick(box(QxBox::Plate)->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_EQ(box(QxBox::Plate)->Value().toInt(), 1);
    EXPECT_EQ(box(QxBox::Frame)->Text(), QStringLiteral("VIN-CARD"));
    EXPECT_EQ(box(QxBox::Engine)->Text(), QStringLiteral("EA888-1001"));
}

TEST_P(Qx_AddHeaderTest, AnOwnerChosenWithoutAPlateBringsTheFirstVehicleAndTheContact)
{
    chooseOwner(QStringLiteral("城东物流有限公司"));
    EXPECT_EQ(describe(header()), "浙A88001|城东物流有限公司||LTD-3003|LSGUA84L7HE300003|别克|GL8|刘洋|0571-8800001");
    EXPECT_EQ(picker(QStringLiteral("pdmwldw"))->parameter(QStringLiteral("属性")).toDouble(), 2.0);

    // An owner without vehicles leaves no vehicle.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 联系人, 电话号码)"
                                    " VALUES (40, 4, 'P040', '无车客户', '王五', '139')")));
    type(QxBox::Plate, QString());
    chooseOwner(QStringLiteral("无车客户"));
    EXPECT_EQ(describe(header()), "|无车客户||||||王五|139");
}

TEST_P(Qx_AddHeaderTest, AMemberNumberBringsTheCardTheOwnerAndTheVehicle)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmhy SET 会员卡SN号=7001 WHERE 会员ID=1")));
    const char* full = "浙A12345|张伟|HY0001|EA888-1001|LSVAA4182E2100001|大众|帕萨特|张伟|13900000001";
    const struct {
        const char* typed;
        const char* header;
    } table[] = {
        {"HY0001", full},         // the member number
        {"88000001", full},       // the card number
        {"7001", full},           // the card's serial number
        {"HY9999", "||||||||"},  // no card: member, owner and vehicle go
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        ASSERT_TRUE(form->FileNew());
        type(QxBox::Plate, QStringLiteral("浙A67890"));
        type(QxBox::Member, QString::fromUtf8(row.typed));
        leave(QxBox::Member);
        EXPECT_EQ(describe(header()), row.header);
    }
    // An inactive card is no card.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmhy SET inactive=0 WHERE 会员ID=1")));
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Member, QStringLiteral("HY0001"));
    leave(QxBox::Member);
    EXPECT_EQ(describe(header()), "||||||||");
}

// A member number typed and saved without leaving the box is looked up before the save: the order
// names the card, never the typed text read as an id.
TEST_P(Qx_AddHeaderTest, AMemberNumberStillTypedIsLookedUpBeforeTheSave)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmhy SET 会员卡SN号=7001 WHERE 会员ID=1")));
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    type(QxBox::Member, QStringLiteral("7001"));
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(count(QStringLiteral("SELECT 会员ID FROM qxdj WHERE 单据ID=%1").arg(form->GetID())), 1);
}

// The order keeps its mileage as typed, without a word, and the vehicle's master row takes the
// number only when the text is whole kilometres an odometer can show (thousands separators
// allowed); any other text leaves the vehicle's own mileage, where "5x7" was refused by the box or
// became a mileage of 5, a pasted 100 000 digits made it 0 and 30 digits made it 1e30.
TEST_P(Qx_AddHeaderTest, TheMileageIsKeptAsTypedAndTheVehicleTakesOnlyANumber)
{
    open(1);
    show();
    const QByteArray thirtyDigits(30, '9');
    const QByteArray pasted = "56" + QByteArray(99998, '0');
    const struct {
        const char* typed;
        const char* vehicle;  // pdmcar.行驶里程 after the save
    } table[] = {{"约5万", "56000"},        {"5x7", "56000"},      {"56,300", "56300"},   {"-100", "56300"},
                 {"5x7", "56300"},          {pasted.constData(), "56300"}, {thirtyDigits.constData(), "56300"},
                 {"10000000", "56300"},     {"56400.5", "56300"},  {"9,999,999", "9999999"},
                 {"0056500.00", "56500"},   {"0", "0"},            {"5x7", "0"}};
    for (const auto& row : table) {
        const QString typed = QString::fromUtf8(row.typed);
        SCOPED_TRACE(typed.left(40).toStdString());
        ASSERT_TRUE(form->FileEdit());
        const qsizetype before = dialogs.shown().size();
        type(QxBox::Mileage, typed);
        leave(QxBox::Mileage);
        EXPECT_EQ(box(QxBox::Mileage)->Text(), typed);
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogs.texts().mid(before), QStringList());
        EXPECT_EQ(text(QStringLiteral("SELECT 公里数 FROM qxdj WHERE 单据ID=1")), typed);
        EXPECT_EQ(text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID=1")), QString::fromUtf8(row.vehicle));
    }
    open(1);
    EXPECT_EQ(box(QxBox::Mileage)->Text(), QStringLiteral("5x7"));
}

// A vehicle with due maintenance: the plate brings the offer, and a mileage that is no number
// brings nothing after it, where the box's refusal followed the offer.
TEST_P(Qx_AddHeaderTest, AMileageThatIsNoNumberBringsOnlyTheMaintenanceOffer)
{
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    int offered = 0;
    dialogs.onModal([&](QWidget* window) {
        ++offered;
        auto* due = qobject_cast<frmBY_List*>(window);
        ASSERT_TRUE(due);
        QTest::mouseClick(due->command(1), Qt::LeftButton);
    });
    const qsizetype before = dialogs.shown().size();
    type(QxBox::Mileage, QStringLiteral("5x7"));
    leave(QxBox::Mileage);
    EXPECT_EQ(offered, 1);
    const QList<ShownDialog> since = dialogs.shown().mid(before);
    ASSERT_EQ(since.size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(since.front().kind, ShownDialog::ModalWindow);
    EXPECT_EQ(box(QxBox::Mileage)->Text(), QStringLiteral("5x7"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 公里数 FROM qxdj WHERE 单据ID=%1").arg(form->GetID())), QStringLiteral("5x7"));
    EXPECT_EQ(text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID=1")), QStringLiteral("56000"));
}

// An order kept from before may hold a mileage that is no number: saved again, it keeps that text
// and leaves the vehicle's mileage as it is, where "5x7" made it 5.
TEST_P(Qx_AddHeaderTest, AnOlderOrdersMileageThatIsNoNumberIsSavedAsItIs)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET 公里数 = '5x7' WHERE 单据ID = 1")));
    const QString kept = text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID=1"));
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Sender, QStringLiteral("赵六"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 送修人 FROM qxdj WHERE 单据ID=1")), QStringLiteral("赵六"));
    EXPECT_EQ(text(QStringLiteral("SELECT 公里数 FROM qxdj WHERE 单据ID=1")), QStringLiteral("5x7"));
    EXPECT_EQ(text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID=1")), kept);
}

// A save writes the vehicle's master row as the order shows it, the owner included; an empty
// mileage box leaves the mileage the vehicle has.
TEST_P(Qx_AddHeaderTest, TheVehicleTakesWhatTheOrderShowsButAnEmptyMileage)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称) VALUES (41, 4, 'P041', '新车主')")));
    open(1);
    show();
    const struct {
        const char* engine;
        const char* mileage;
        const char* storedMileage;
    } table[] = {{"EA888-9999", "", "56000"}, {"EA888-9998", "56800", "56800"}, {"EA888-9997", "", "56800"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.engine);
        ASSERT_TRUE(form->FileEdit());
        type(QxBox::Engine, QString::fromUtf8(row.engine));
        type(QxBox::Mileage, QString::fromUtf8(row.mileage));
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString() << " / "
                                      << events("ErrMessage").join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT 发动机号 FROM pdmcar WHERE ID=1")), QString::fromUtf8(row.engine));
        EXPECT_EQ(text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID=1")), QString::fromUtf8(row.storedMileage));
        EXPECT_EQ(text(QStringLiteral("SELECT 公里数 FROM qxdj WHERE 单据ID=1")), QString::fromUtf8(row.mileage));
    }
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Owner, QStringLiteral("新车主"));
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(count(QStringLiteral("SELECT 往来ID FROM pdmcar WHERE ID=1")), 41);
    EXPECT_EQ(count(QStringLiteral("SELECT 客户ID FROM qxdj WHERE 单据ID=1")), 41);
}

// Before anything is written: a plate and an owner are needed, and a plate or owner that is not in
// the master data is added only when the user says so, once for both.
TEST_P(Qx_AddHeaderTest, ASaveAsksForWhatTheMasterDataLacks)
{
    const int vehicles = count(QStringLiteral("SELECT COUNT(*) FROM pdmcar"));
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请输入车牌号码!"));
    type(QxBox::Plate, QStringLiteral("\u3000\u200B"));  // nothing of it would be stored
    type(QxBox::Owner, QStringLiteral("新客户"));
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请输入车牌号码!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcar")), vehicles);
    type(QxBox::Owner, QString());
    type(QxBox::Plate, QStringLiteral("浙Z99999"));
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请输入车主姓名:!"));

    type(QxBox::Owner, QStringLiteral("新客户"));
    dialogs.answer(DialogService::No);
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("车牌号码不存在于基础库，新建入基础库？"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("操作问询"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcar")), vehicles);

    const qsizetype asked = dialogs.shown().size();
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(dialogs.shown().size(), asked + 1) << "one question for the vehicle and its owner";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcar")), vehicles + 1);
    const qint64 owner = scalar(QStringLiteral("SELECT 往来ID FROM pdmwldw WHERE 公司名称='新客户'")).toLongLong();
    EXPECT_EQ(count(QStringLiteral("SELECT 属性 FROM pdmwldw A JOIN pdmlxlx B ON A.联系类型ID=B.联系类型ID WHERE 往来ID=%1").arg(owner)), 2);

    // A known vehicle given an owner not in the master data asks for the owner.
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Owner, QStringLiteral("另一个新客户"));
    dialogs.answer(DialogService::No);
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("车主不存在于基础库，新建入基础库？"));
}

// An owner made at an order's save is filed as the partner card would file it: under the first
// detail type of customers, which the vehicle and partner pickers list, with the next code of
// that type's series; the car saved with it is found by the pickers afterwards.
TEST_P(Qx_AddHeaderTest, AnOwnerMadeAtASaveGetsATypeThePickersListAndTheNextCode)
{
    const struct {
        const char* what;
        const char* setup;  // run before the save; may be empty
        qint64 type;
        const char* code;
    } table[] = {
        {"the series of the type's partners", "", 4, "P003"},
        {"a code held under another type moves on", "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称) VALUES (50, 5, 'P004', '占号单位')",
         4, "P005"},
        {"a type without partners starts its own series",
         "INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性, 是否系统) VALUES (9, '散客', '0100', 1, 2, 2, 0)",
         9, "0100001"},
    };
    int plate = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        if (*row.setup) {
            ASSERT_TRUE(exec(QString::fromUtf8(row.setup)));
        }
        ASSERT_TRUE(form->FileNew());
        const QString name = QStringLiteral("新车主%1").arg(++plate);
        type(QxBox::Plate, QStringLiteral("浙B5566%1").arg(plate));
        type(QxBox::Owner, name);
        dialogs.answer(DialogService::Yes);
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        const QString owner = QStringLiteral(" FROM pdmwldw WHERE 公司名称='%1'").arg(name);
        EXPECT_EQ(scalar(QStringLiteral("SELECT 联系类型ID") + owner).toLongLong(), row.type);
        EXPECT_EQ(text(QStringLiteral("SELECT 公司编号") + owner), QString::fromUtf8(row.code));
        // What the vehicle picker lists: detail types, partners in use.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcar B INNER JOIN vtpdmwldw A ON A.往来ID=B.往来ID"
                                       " WHERE A.是否明细=1 AND A.是否停用=0 AND A.属性=2 AND B.车牌号='浙B5566%1'")
                          .arg(plate)),
                  1);
    }
}

// A plate is stored as typed without its blanks and the marks a paste brings; one longer than any
// plate can be is refused in the program's words before the save, where the server's index refused
// a paste of 80 000 characters in its own.
TEST_P(Qx_AddHeaderTest, APlateIsSavedWithoutBlanksAndMarksAndNoLongerThanAPlate)
{
    const QString twenty = QStringLiteral("浙Z") + QString(18, QLatin1Char('9'));
    const struct {
        QString typed;
        QString stored;  // empty: refused
    } table[] = {
        {QStringLiteral("浙Z 99999"), QStringLiteral("浙Z99999")},
        {QStringLiteral(" 浙Z\u300088888 "), QStringLiteral("浙Z88888")},
        {QStringLiteral("浙z 7 7 7 7 7"), QStringLiteral("浙z77777")},
        {QStringLiteral("\uFEFF浙Z\u200B66666\u200D"), QStringLiteral("浙Z66666")},
        {QStringLiteral("浙Z") + QString(19, QLatin1Char(' ')) + QStringLiteral("55555"), QStringLiteral("浙Z55555")},
        {QStringLiteral(" ") + twenty, twenty},
        {twenty + QStringLiteral("8"), {}},
        {QString(80000, QLatin1Char('A')), {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed.left(24).toStdString());
        ASSERT_TRUE(form->FileNew());
        const int vehicles = count(QStringLiteral("SELECT COUNT(*) FROM pdmcar"));
        type(QxBox::Plate, row.typed);
        type(QxBox::Owner, QStringLiteral("张伟"));
        if (row.stored.isEmpty()) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("车牌号不能超过20个字符,请检查!"));
            const qsizetype told = dialogs.shown().size();
            EXPECT_FALSE(form->FileSave());
            EXPECT_EQ(dialogs.shown().size(), told + 1);
            EXPECT_EQ(dialogs.last().text, QStringLiteral("车牌号不能超过20个字符,请检查!"));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcar")), vehicles);
            form->FileCancel();
            continue;
        }
        dialogs.answer(DialogService::Yes);
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT 车牌号 FROM pdmcar WHERE ID=(SELECT 车牌ID FROM qxdj WHERE 单据ID=%1)")
                           .arg(form->GetID())),
                  row.stored);
    }
}

GD_INSTANTIATE_DB_TEST(Qx_AddHeaderTest);

} // namespace
