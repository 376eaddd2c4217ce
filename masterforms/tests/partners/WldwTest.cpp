/*
 * Drives the partner card through its own calls and checks the outcome in the database, in the
 * dialogs shown and in the messages the card sends. SetUp stores three customers and one supplier,
 * each with one vehicle; a test adds the rows it needs, opens a card through CardDriver and brings
 * up a partner before acting on it. In the vehicle grid, data rows count from 1, column 1 holds
 * the plate and column 8 the ID of the stored vehicle. Queued dialog answers and modal handlers
 * have to be in place before the call that opens the dialog.
 */
#include "../FindFieldsCheck.h"
#include "../SecondWorkstation.h"
#include "BeforeStatement.h"
#include "CardDriver.h"

#include "Database.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "PasswordHash.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "SelLxlx.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>
#include <QLineEdit>

// The partner card: new, save, edit, navigation, find and delete, with their refusals.
class WldwTest : public PartnerFixture
{
protected:
    void SetUp() override
    {
        PartnerFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here; without this the inserts below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        addType(11, QStringLiteral("个人客户"), QStringLiteral("0101"), 2);
        exec(QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='01'"));
        addPartner(1, 11, QStringLiteral("C17"), QStringLiteral("张伟"));
        // The codes are out of step with the IDs on purpose: partner 2 has C19 and partner 3 has
        // C18. A next code taken from the newest partner would be C19, while the one after the
        // highest is C20, which the tests expect.
        addPartner(2, 11, QStringLiteral("C19"), QStringLiteral("李娜"));
        addPartner(3, 11, QStringLiteral("C18"), QStringLiteral("王强"));
        // The supplier is of another kind than the three customers. It has to stay out of the
        // customer card's record set, yet its code, name and plate still count when a new customer
        // is checked for duplicates.
        addPartner(9, 2, QStringLiteral("S01"), QStringLiteral("华南汽配"));
        // Vehicle IDs are 100 plus the partner's ID, so 102 in a later test is partner 2's
        // vehicle.
        addVehicle(101, 1, QStringLiteral("浙A10001"));
        addVehicle(102, 2, QStringLiteral("浙A10002"));
        addVehicle(103, 3, QStringLiteral("浙A10003"));
        addVehicle(109, 9, QStringLiteral("浙A10009"));
    }

    // Plates as builds that compared them as typed stored them, each vehicle used by a repair order
    // or a maintenance record: 张伟's 浙B 77777 and 浙A12345 (rows 2 and 3 of his grid) beside 李娜's
    // 浙B77777 and 浙a 12345 (her rows 2 and 3), and 王强's 浙B 20001 and 浙B20001 (his rows 2 and 3).
    void addPlatesOfEarlierBuilds()
    {
        for (const auto& [id, partner, plate] : EarlierPlates) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名) VALUES (%1, %2, '%3', '大众')")
                                 .arg(id)
                                 .arg(partner)
                                 .arg(QString::fromUtf8(plate))));
            // Odd IDs get a repair order and even ones a maintenance record, so both kinds of use
            // are covered. The order takes the vehicle's ID as its own number too: vehicle 203
            // gives the values (203, 2, 203).
            if (id % 2 == 1)
                ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, 客户ID, 车牌ID) VALUES (%1, %2, %1)").arg(id).arg(partner)));
            else
                ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, sign) VALUES (%1, %1, 1)").arg(id)));
        }
    }

    // Every plate of addPlatesOfEarlierBuilds as it was stored, blanks and case.
    void expectEarlierPlatesAsStored()
    {
        for (const auto& [id, partner, plate] : EarlierPlates)
            EXPECT_EQ(scalar(QStringLiteral("select 车牌号 from pdmcar where ID=%1").arg(id)).toString(), QString::fromUtf8(plate));
    }

    // The plate is a plain UTF-8 character pointer so that the table below can be constexpr, which
    // a QString member would not allow; readers convert it with QString::fromUtf8.
    struct EarlierPlate
    {
        int id;
        int partner;
        const char* plate;
    };
    // Each partner owns two neighbouring IDs, which tests work out from the partner's number: 199
    // + 2 * partner is the vehicle in grid row 2 and 200 + 2 * partner the one in row 3. Partner 3
    // gives 205 and 206. Keep that pattern when adding entries.
    static constexpr EarlierPlate EarlierPlates[] = {{201, 1, "浙B 77777"}, {202, 1, "浙A12345"}, {203, 2, "浙B77777"},
                                                     {204, 2, "浙a 12345"}, {205, 3, "浙B 20001"}, {206, 3, "浙B20001"}};

    // The first partner's card edited, its vehicle 104 (added by the test, the second row) removed.
    void removeVehicle104(CardDriver& d)
    {
        // The ASSERT lines here leave only this helper when they fail, so a caller has to test
        // HasFatalFailure() before it goes on.
        ASSERT_TRUE(d.card->RecordTop());
        ASSERT_TRUE(d.card->FileEdit());
        ASSERT_EQ(d.grid()->CellValue(2, 8).toString(), QStringLiteral("104"));
        d.grid()->setRow(2);
        d.grid()->setCol(1);
        // The key goes to the grid's table view, as a clerk's would, and acts on the current row;
        // that is why row and column are set first. The stored vehicle is not deleted until the
        // card is saved.
        QTest::keyClick(d.grid()->Grid(), Qt::Key_Delete);
    }
};

// Follows a new partner from the proposed type and code to the stored rows. The list hears of it
// through a single event that carries the form number 200040, the document message and the new ID
// as text.
TEST_P(WldwTest, ANewPartnerIsSavedWithItsVehiclesAndTheListIsTold)
{
    CardDriver d(system(), 2, 11, 200040);
    ASSERT_TRUE(d.card->FileNew());
    EXPECT_EQ(d.box(0)->Text(), QStringLiteral("个人客户"));
    EXPECT_EQ(d.box(0)->Value().toLongLong(), 11);
    EXPECT_EQ(d.box(1)->Text(), QStringLiteral("C20")) << "the code after the type's highest, C19";
    EXPECT_EQ(d.record(), QStringLiteral("新建记录..."));
    EXPECT_EQ(d.events.messages.last(), QStringLiteral("正在新建单据中..."));

    // The apostrophe in the name has to reach the database as part of the value, and the empty
    // second row lies between two filled ones, so skipping it must not end the reading of the
    // grid.
    d.fill(d.box(1)->Text(), QStringLiteral("O'Brien 汽车服务"), {QStringLiteral("浙B20001"), QString(), QStringLiteral("浙B20002")});
    ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();

    const qint64 id = d.card->GetID();
    EXPECT_GT(id, 9);
    EXPECT_EQ(scalar(QStringLiteral("select 公司名称 from pdmwldw where 公司编号='C20'")).toString(), QStringLiteral("O'Brien 汽车服务"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 往来ID=%1").arg(id)), 2) << "the empty row is skipped";
    ASSERT_EQ(d.events.sent.size(), 1);
    EXPECT_EQ(d.events.sent.first(), (QVariantList{200040, int(FormMessageDocument), QString::number(id)}));
    // Three stored customers plus the new one make four; the supplier is not counted.
    EXPECT_EQ(d.record(), QStringLiteral("记录：4/4"));
    EXPECT_FALSE(d.card->IsDirty());
    EXPECT_FALSE(d.box(1)->isEnabled()) << "back to viewing";
}

// Checks the two ways of choosing a type, by the picker window and by typed text, against the same
// rule: only leaf types of the card's kind are accepted.
TEST_P(WldwTest, TheContactTypeButtonOffersTheTypesOfTheCardsKind)
{
    addType(12, QStringLiteral("单位客户"), QStringLiteral("0102"), 2);
    CardDriver d(system(), 2, 11, 200040);
    ASSERT_TRUE(d.card->FileNew());
    QStringList offered;
    bool parentRefused = false;
    // The handler is registered before the button is clicked because the click opens a modal
    // window, and the test gets control inside it only through this handler. An ASSERT in the
    // lambda leaves just the lambda, so the checks on its results come after the click.
    dialogs().onModal([&](QWidget* window) {
        auto* picker = window->findChild<SelLxlx*>();
        ASSERT_NE(picker, nullptr);
        QTreeWidget* tree = picker->tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            offered << (*it)->text(0);
        auto* ok = picker->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        // A type with sub-types holds no partners: choosing it closes nothing.
        tree->setCurrentItem(tree->topLevelItem(0));
        ok->click();
        // The window's visibility right after OK is the evidence that the parent type was refused;
        // the second OK, on a leaf type, is the one whose choice ends up in the box.
        parentRefused = window->isVisible();
        const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("0102  单位客户"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found.first());
        ok->click();
    });
    d.box(0)->findChild<QToolButton*>(QStringLiteral("helpButton"))->click();

    EXPECT_EQ(offered, (QStringList{QStringLiteral("01  客户"), QStringLiteral("0101  个人客户"), QStringLiteral("0102  单位客户")}))
        << "customer types only";
    EXPECT_TRUE(parentRefused);
    EXPECT_EQ(d.box(0)->Text(), QStringLiteral("单位客户"));
    EXPECT_EQ(d.box(0)->Value().toLongLong(), 12);
    EXPECT_TRUE(d.card->IsDirty());

    // Typed, the name or the code of a leaf type of the kind is taken; anything else is not.
    struct Typed
    {
        QString text;
        qint64 type;
    };
    // The last two entries are refused for different reasons: 客户 is of the right kind but has
    // sub-types, while 供应商 is not a customer type. A refused text leaves the code empty, which
    // toLongLong() turns into the expected 0.
    for (const Typed& typed : {Typed{QStringLiteral("个人客户"), 11}, Typed{QStringLiteral("0102"), 12},
                               Typed{QStringLiteral("客户"), 0}, Typed{QStringLiteral("供应商"), 0}}) {
        PickerService* service = system().Picker(QStringLiteral("pdmlxlx"));
        ASSERT_TRUE(service->Prepare(200045)) << service->lastError().toStdString();
        // These two parameters narrow the picker as the card needs it, to leaf types and to kind
        // 2. They are set after Prepare and before ValidateText, so the check runs with both in
        // force.
        service->Parameters()->Item(QStringLiteral("pdmsfmx"))->setValue(1);
        service->Parameters()->Item(QStringLiteral("pdmsx"))->setValue(2);
        QString code;
        QString name;
        service->ValidateText(typed.text, QString(), QString(), typed.text, code, name);
        EXPECT_EQ(code.toLongLong(), typed.type) << typed.text.toStdString();
    }
}

// One case for each reason to refuse a save, with the exact words, icon and title. Every other
// value in a case is acceptable, so the message can come only from the fault under test.
TEST_P(WldwTest, SavesAreRefusedWithTheirMessages)
{
    struct Case
    {
        QString code;
        QString name;
        QStringList plates;
        QString message;
        int icon;
        QString title;
    };
    const int info = DialogService::Information;
    const int plain = DialogService::NoIcon;
    const QString hint = QStringLiteral("提示：");
    // S01, 华南汽配 and 浙A10009 all belong to the supplier, so uniqueness reaches beyond the customer
    // kind. The long plate is 浙A plus 19 digits, 21 characters and one over the limit of 20. The
    // plate made only of a zero-width space, an ideographic space and a byte order mark is empty
    // once those are dropped, so the card has no vehicle. In the last case the blanks around the
    // third plate do not keep it from matching the first.
    const QList<Case> cases{
        {QStringLiteral("C30"), QString(), {QStringLiteral("浙C1")}, QStringLiteral("客户名称不能为空，请修改后重试！"), info,
         QStringLiteral("操作提示")},
        {QStringLiteral("S01"), QStringLiteral("新客户"), {QStringLiteral("浙C1")}, QStringLiteral("公司编号重复,请检查!"), info, hint},
        {QStringLiteral("C30"), QStringLiteral("华南汽配"), {QStringLiteral("浙C1")}, QStringLiteral("公司名称重复,请检查!"), info, hint},
        {QStringLiteral("C30"), QStringLiteral("新客户"), {}, QStringLiteral("无车辆信息,请输入!"), plain, hint},
        {QStringLiteral("C30"), QStringLiteral("新客户"), {QStringLiteral("\u200B\u3000\uFEFF")}, QStringLiteral("无车辆信息,请输入!"),
         plain, hint},
        {QStringLiteral("C30"), QStringLiteral("新客户"), {QStringLiteral("浙C1"), QStringLiteral("浙A") + QString(19, QLatin1Char('1'))},
         QStringLiteral("车牌号不能超过20个字符,请检查!"), plain, hint},
        {QStringLiteral("C30"), QStringLiteral("新客户"), {QString(80000, QLatin1Char('A'))}, QStringLiteral("车牌号不能超过20个字符,请检查!"),
         plain, hint},
        {QStringLiteral("C30"), QStringLiteral("新客户"), {QStringLiteral("浙A10009")}, QStringLiteral("第1行车牌号已存在,请检查!"), plain, hint},
        {QStringLiteral("C30"), QStringLiteral("新客户"), {QStringLiteral("浙C1"), QStringLiteral("浙C2"), QStringLiteral(" 浙C1 ")},
         QStringLiteral("第1行车牌号与第3行重复,请检查!"), plain, hint},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh card, because a refused save leaves the card in editing with its
        // typed values.
        CardDriver d(system(), 2, 11, 200040);
        ASSERT_TRUE(d.card->FileNew());
        d.fill(c.code, c.name, c.plates);
        const int before = int(dialogs().shown().size());
        EXPECT_FALSE(d.card->FileSave()) << c.message.toStdString();
        // Makes sure this case raised a dialog of its own before last() is read; otherwise the
        // previous case's dialog could be compared, or none at all.
        ASSERT_GT(dialogs().shown().size(), before) << c.message.toStdString();
        EXPECT_EQ(dialogs().last().text, c.message);
        EXPECT_EQ(dialogs().last().icon, c.icon) << c.message.toStdString();
        EXPECT_EQ(dialogs().last().title, c.title) << c.message.toStdString();
        EXPECT_TRUE(d.events.sent.isEmpty());
        EXPECT_TRUE(d.box(1)->isEnabled()) << "a refused save stays in editing";
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw")), 4);
}

// A plate is refused at the first row in the grid's order that holds another partner's plate or a
// plate that a later row holds too, the other partner's tested first for each row and the nearest
// later row named; the grid is sent to the row the words end with. Plates compare as the vehicle
// card compares them, without their blanks and the case of their letters, the stored ones too.
TEST_P(WldwTest, PlatesAreRefusedAtTheFirstRowThatFails)
{
    addVehicle(110, 9, QStringLiteral("浙b20001"));
    addVehicle(111, 9, QStringLiteral("浙B20002 "));
    struct Case
    {
        QStringList plates;
        QString message;  // empty: the save goes through
        int row;          // where the grid is sent
    };
    // The order of the tests shows in a few cases. With 浙C1, 浙A10009, 浙C1, row 1 fails first
    // because row 3 repeats it, although row 2 is another partner's plate. With 浙A10009 in rows 1
    // and 3, row 1 fails as the other partner's, not as a duplicate. With 浙C1 in rows 1, 4 and 5,
    // row 4 is named as the nearest, and the empty row 2 still counts in the numbering.
    const QList<Case> cases{
        {{QStringLiteral("浙C1"), QStringLiteral("浙A10009")}, QStringLiteral("第2行车牌号已存在,请检查!"), 2},
        {{QStringLiteral(" 浙A10009 ")}, QStringLiteral("第1行车牌号已存在,请检查!"), 1},
        {{QStringLiteral("浙C1"), QString(), QStringLiteral("浙C2"), QStringLiteral("浙C1"), QStringLiteral("浙C1")},
         QStringLiteral("第1行车牌号与第4行重复,请检查!"), 4},
        {{QStringLiteral("浙C1"), QStringLiteral("浙A10009"), QStringLiteral("浙C1")}, QStringLiteral("第1行车牌号与第3行重复,请检查!"), 3},
        {{QStringLiteral("浙A10009"), QStringLiteral("浙C2"), QStringLiteral("浙A10009")}, QStringLiteral("第1行车牌号已存在,请检查!"), 1},
        {{QStringLiteral("浙C1"), QStringLiteral("浙A10009"), QStringLiteral("浙C2"), QStringLiteral("浙C2")},
         QStringLiteral("第2行车牌号已存在,请检查!"), 2},
        {{QStringLiteral("浙C1"), QStringLiteral("浙c1")}, QStringLiteral("第1行车牌号与第2行重复,请检查!"), 2},
        {{QStringLiteral("浙C 1"), QStringLiteral("浙C2"), QStringLiteral("浙C\u30001")},
         QStringLiteral("第1行车牌号与第3行重复,请检查!"), 3},
        {{QStringLiteral("浙C1"), QStringLiteral("浙a 10009")}, QStringLiteral("第2行车牌号已存在,请检查!"), 2},
        {{QStringLiteral("浙B20001")}, QStringLiteral("第1行车牌号已存在,请检查!"), 1},
        {{QStringLiteral("浙C1"), QStringLiteral("浙B20002")}, QStringLiteral("第2行车牌号已存在,请检查!"), 2},
        {{QStringLiteral("浙C1"), QStringLiteral("浙C2"), QStringLiteral("浙B20003")}, QString(), 0},
    };
    int code = 30;
    for (const Case& c : cases) {
        const std::string plates = c.plates.join(QLatin1Char('|')).toStdString();
        CardDriver d(system(), 2, 11, 200040);
        ASSERT_TRUE(d.card->FileNew());
        // Every case gets its own code and name, from C31 to C42, so a refusal can only concern
        // the plates.
        ++code;
        d.fill(QStringLiteral("C%1").arg(code), QStringLiteral("新客户%1").arg(code), c.plates);
        const int before = int(dialogs().shown().size());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(d.card->FileSave()) << plates << ": " << dialogs().texts().join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_FALSE(d.card->FileSave()) << plates;
        // Exactly one more dialog: checking stops at the first row that fails and does not report
        // the rest.
        ASSERT_EQ(dialogs().shown().size(), before + 1) << plates;
        EXPECT_EQ(dialogs().last().text, c.message) << plates;
        EXPECT_EQ(d.grid()->Row(), c.row) << plates;
        EXPECT_EQ(d.grid()->Col(), 1) << plates;
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw")), 5) << "only the last partner was saved";
}

// A plate typed with blanks or the invisible marks of a paste is stored without them, as the vehicle
// card and the repair order store it, on a new vehicle row and on a stored vehicle whose plate the
// clerk changed.
TEST_P(WldwTest, APlateIsStoredWithoutItsBlanks)
{
    CardDriver d(system(), 2, 11, 200040);
    ASSERT_TRUE(d.card->FileNew());
    // The first row holds only a zero-width space and a blank and counts as empty. The second
    // loses its marks and its blank but keeps the small letter, giving 浙c7: case is ignored when
    // plates are compared, not when they are stored.
    d.fill(QStringLiteral("C30"), QStringLiteral("新客户"), {QStringLiteral("\u200B "), QStringLiteral("\uFEFF浙c\u2060 7\u200F")});
    ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select 车牌号 from pdmcar A inner join pdmwldw B on A.往来ID=B.往来ID"
                                    " where B.公司编号='C30'")).toString(),
              QStringLiteral("浙c7"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar A inner join pdmwldw B on A.往来ID=B.往来ID where B.公司编号='C30'")),
              1) << "a row of blanks and marks alone is no vehicle";

    // The last argument opens the card for partner 1, and the first RecordTop then shows that
    // partner.
    CardDriver e(system(), 2, 11, 200040, 1);
    ASSERT_TRUE(e.card->RecordTop());
    ASSERT_TRUE(e.card->FileEdit());
    ASSERT_EQ(e.grid()->CellValue(1, 8).toString(), QStringLiteral("101"));
    // Row 1 is stored vehicle 101, so the save has to change that vehicle's plate and keep its ID;
    // the query below looks it up by 101.
    e.grid()->SetCell(1, 1, QStringLiteral("浙A\u3000200 01"));
    ASSERT_TRUE(e.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select 车牌号 from pdmcar where ID=101")).toString(), QStringLiteral("浙A20001"));
}

// A customer with more vehicles than one statement looks up: every plate is looked up, its own
// plates pass, and a refusal still names the row, whichever part of the grid it is in.
TEST_P(WldwTest, AFleetOfManyVehiclesIsSavedAndItsPlatesAreAllChecked)
{
    // Adds vehicles 1001 to 2200 with plates 浙H1001 to 浙H2200, all for partner 3. Together with
    // 103 from SetUp that makes 1201.
    exec(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                        " SELECT i + 1 FROM n WHERE i < 1200) SELECT 1000 + i, 3, '浙H' || CAST(1000 + i AS VARCHAR(10)), '大众'"
                        " FROM n"));
    CardDriver d(system(), 2, 11, 200040, 3);
    ASSERT_TRUE(d.card->RecordTop());
    // Rows() counts the heading too, so the first data row is subtracted to get the number of
    // vehicles.
    ASSERT_EQ(d.grid()->Rows() - d.grid()->FirstDataRow(), 1201);
    ASSERT_TRUE(d.card->FileEdit());
    d.box(5)->setText(QStringLiteral("0571-2"));
    ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select 电话号码 from pdmwldw where 往来ID=3")).toString(), QStringLiteral("0571-2"));

    struct Case
    {
        QString plate;  // typed into row 1101
        QString message;
    };
    ASSERT_EQ(d.grid()->CellValue(3, 1).toString(), QStringLiteral("浙H1002"));
    // The two cases put the clash far down the grid. The supplier's plate is refused at row 1101
    // itself. The plate 浙H1002 is already in row 3, so row 3 is the first that fails and row 1101
    // is named as its later twin; the grid is sent to 1101 both times.
    for (const Case& c : {Case{QStringLiteral("浙A10009"), QStringLiteral("第1101行车牌号已存在,请检查!")},
                          Case{QStringLiteral("浙H1002"), QStringLiteral("第3行车牌号与第1101行重复,请检查!")}}) {
        ASSERT_TRUE(d.card->FileEdit());
        d.grid()->SetCell(1101, 1, c.plate);
        EXPECT_FALSE(d.card->FileSave()) << c.plate.toStdString();
        EXPECT_EQ(dialogs().last().text, c.message);
        EXPECT_EQ(d.grid()->Row(), 1101);
        // Cancelling brings back the stored plates, so the next case starts with a single changed
        // row.
        ASSERT_TRUE(d.card->FileCancel());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 往来ID=3")), 1201);
}

// Plates stored by earlier builds that are twins by their key, in two customers' grids or in one,
// stop no save of a card whose clerk left them alone: a change of the phone, a plate retyped as it
// was, a change of another field of the vehicle. Each plate stays as it was stored.
TEST_P(WldwTest, TwinPlatesOfEarlierBuildsTheClerkLeftAloneStopNoSave)
{
    addPlatesOfEarlierBuilds();
    for (const qint64 partner : {1, 2, 3}) {
        SCOPED_TRACE(partner);
        CardDriver d(system(), 2, 11, 200040, partner);
        ASSERT_TRUE(d.card->RecordTop());
        ASSERT_EQ(d.card->GetID(), partner);
        // Confirms that row 2 is the vehicle expected from the table, 201 for partner 1 and 205
        // for partner 3, since the steps below address the grid by row number.
        ASSERT_EQ(d.grid()->CellValue(2, 8).toLongLong(), 199 + 2 * partner);
        ASSERT_TRUE(d.card->FileEdit());
        d.box(5)->setText(QStringLiteral("0571-9%1").arg(partner));
        ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select 电话号码 from pdmwldw where 往来ID=%1").arg(partner)).toString(),
                  QStringLiteral("0571-9%1").arg(partner));

        // The second save touches the vehicle rows without giving them a new plate. Row 2 gets its
        // own text back and row 3 the same text with a blank in front. Both must count as left
        // alone: 浙a 12345 keeps its inner blank and is not rewritten in the form a newly typed
        // plate would get.
        ASSERT_TRUE(d.card->FileEdit());
        d.grid()->SetCell(2, 1, d.grid()->CellValue(2, 1).toString());
        d.grid()->SetCell(3, 1, QStringLiteral(" ") + d.grid()->CellValue(3, 1).toString());
        d.grid()->SetCell(3, 4, QStringLiteral("红"));
        ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
        // The stored colour proves that row 3 was really written, so the unchanged plates checked
        // at the end are not just the result of skipped rows.
        EXPECT_EQ(scalar(QStringLiteral("select 颜色 from pdmcar where ID=%1").arg(200 + 2 * partner)).toString(),
                  QStringLiteral("红"));
    }
    expectEarlierPlatesAsStored();
}

// A plate the clerk types or changes is compared by its key with every stored one: another
// customer's twin is refused at its row, and a row typed as the twin of another row of the grid is
// refused as the duplicate it is, with the words and the row of every other refusal of a plate.
TEST_P(WldwTest, ATypedPlateIsRefusedForAStoredTwinByItsKey)
{
    addPlatesOfEarlierBuilds();
    struct Case
    {
        qint64 partner;
        int row;  // the row typed: 4 is a new one
        QString plate;
        QString message;
        int sentTo;
    };
    // In the second case the stored plate is 浙B 77777; typing it without its inner blank is a
    // change, so it meets partner 2's 浙B77777. In the fourth, rows 2 and 3 are both twins of row 1
    // and the nearer is named. In the fifth, rows 2 and 3 are old twins and are not held against
    // each other; only the typed row 4 makes row 2 fail. In the last, row 2 fails for its twin in
    // row 4 before row 4 is held against partner 2's plate.
    const QList<Case> cases{
        {3, 4, QStringLiteral("浙b77777"), QStringLiteral("第4行车牌号已存在,请检查!"), 4},
        {1, 2, QStringLiteral("浙B77777"), QStringLiteral("第2行车牌号已存在,请检查!"), 2},
        {2, 1, QStringLiteral("浙A 12345"), QStringLiteral("第1行车牌号已存在,请检查!"), 1},
        {3, 1, QStringLiteral("浙b 20001"), QStringLiteral("第1行车牌号与第2行重复,请检查!"), 2},
        {3, 4, QStringLiteral("浙B2000 1"), QStringLiteral("第2行车牌号与第4行重复,请检查!"), 4},
        {1, 4, QStringLiteral("浙B 77777"), QStringLiteral("第2行车牌号与第4行重复,请检查!"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plate.toStdString());
        CardDriver d(system(), 2, 11, 200040, c.partner);
        ASSERT_TRUE(d.card->RecordTop());
        ASSERT_EQ(d.card->GetID(), c.partner);
        ASSERT_TRUE(d.card->FileEdit());
        // Row 4 is a new vehicle below the three stored ones. The heading takes a row as well, so
        // the grid needs at least five rows before the cell can be set.
        if (d.grid()->Rows() <= c.row)
            d.grid()->setRows(c.row + 1);
        d.grid()->SetCell(c.row, 1, c.plate);
        const int before = int(dialogs().shown().size());
        EXPECT_FALSE(d.card->FileSave());
        ASSERT_EQ(dialogs().shown().size(), before + 1);
        EXPECT_EQ(dialogs().last().text, c.message);
        EXPECT_EQ(d.grid()->Row(), c.sentTo);
        EXPECT_EQ(d.grid()->Col(), 1);
    }
    // Four vehicles from SetUp and six from the earlier builds: no refused save added or dropped
    // one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 10);
    expectEarlierPlatesAsStored();
}

// Two customers each hold a vehicle stored as 浙A10001 (two clerks saved it at one moment, or an
// earlier build stored it so), each in use. A plate the clerk left alone is compared with nothing:
// a phone change saves on both cards and both plates stay as stored; a plate typed as theirs is
// still refused, exactly or by its key.
TEST_P(WldwTest, APlateStoredAlikeForTwoCustomersStopsNeithersSave)
{
    addVehicle(207, 2, QStringLiteral("浙A10001"));
    // Both vehicles are in use, each by an order of its own customer.
    addRepairOrder(1, 1, 101);
    addRepairOrder(2, 2, 207);
    for (const qint64 partner : {1, 2}) {
        SCOPED_TRACE(partner);
        CardDriver d(system(), 2, 11, 200040, partner);
        ASSERT_TRUE(d.card->RecordTop());
        ASSERT_EQ(d.card->GetID(), partner);
        ASSERT_TRUE(d.card->FileEdit());
        d.box(5)->setText(QStringLiteral("0571-9%1").arg(partner));
        ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select 电话号码 from pdmwldw where 往来ID=%1").arg(partner)).toString(),
                  QStringLiteral("0571-9%1").arg(partner));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 车牌号='浙A10001' and ID in (101, 207)")), 2);

    // The first plate matches the stored ones exactly and the second only by its key, 浙a 10001
    // without its blank and case. Both try code C30, which stays free because neither save goes
    // through.
    for (const QString& plate : {QStringLiteral("浙A10001"), QStringLiteral("浙a 10001")}) {
        CardDriver d(system(), 2, 11, 200040);
        ASSERT_TRUE(d.card->FileNew());
        d.fill(QStringLiteral("C30"), QStringLiteral("新客户"), {plate});
        EXPECT_FALSE(d.card->FileSave()) << plate.toStdString();
        EXPECT_EQ(dialogs().last().text, QStringLiteral("第1行车牌号已存在,请检查!"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 公司编号='C30'")), 0);
}

// Two clerks press 新建 at once and are both offered P004; the other's save lands after this card's
// check before its save. The code is asked again under its lock inside the save: the card refuses
// it in words that name P004, nothing of its save stored, and stays as the clerk left it.
TEST_P(WldwTest, ACodeAnotherWorkstationSavedMeanwhileIsNamedAndTheCardKeepsItsTyping)
{
    // P003 ranks above the C codes of SetUp, so the code offered next is P004 and not C20.
    addPartner(4, 11, QStringLiteral("P003"), QStringLiteral("赵敏"));
    SecondWorkstation other(testDb(), programFolder(), adminName());
    CardDriver mine(system(), 2, 11, 200040);
    CardDriver theirs(other.system(), 2, 11, 200040);
    // Both cards have to propose their code before either is saved; a card opened after the
    // other's save would be offered the next one.
    ASSERT_TRUE(mine.card->FileNew());
    ASSERT_TRUE(theirs.card->FileNew());
    ASSERT_EQ(mine.box(1)->Text(), QStringLiteral("P004"));
    ASSERT_EQ(theirs.box(1)->Text(), QStringLiteral("P004"));
    mine.fill(QStringLiteral("P004"), QStringLiteral("孙丽"), {QStringLiteral("浙C30001")});
    mine.box(5)->setText(QStringLiteral("13900000030"));
    theirs.fill(QStringLiteral("P004"), QStringLiteral("周杰"), {QStringLiteral("浙C30002")});
    {
        // The name is checked after the code, both before the save's transaction.
        BeforeStatement meanwhile(*system().Database(), QStringLiteral("公司名称="),
                                  [&theirs] { EXPECT_TRUE(theirs.card->FileSave()); });
        // While this save is about to look up the name, the other card's save runs to its end. The
        // code check of this card has already passed by then, so only the second check inside the
        // save can find P004 taken.
        EXPECT_FALSE(mine.card->FileSave());
        // Without this, a lookup worded differently would never set off the other save, and the
        // test would no longer cover the race. The block ends here so that the later save runs
        // without the hook.
        EXPECT_TRUE(meanwhile.ran());
    }
    EXPECT_EQ(dialogs().last().text, QStringLiteral("客户编号[P004]已经被其他用户使用：本次的修改没有保存，请修改后再试。"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 公司编号='P004'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 公司名称='孙丽'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 车牌号='浙C30001'")), 0);
    // The card is still adding a new partner, so changing the code alone is enough for the next
    // save to store everything typed before.
    EXPECT_EQ(mine.card->state(), CardForm::State::Adding);
    EXPECT_EQ(mine.box(2)->Text(), QStringLiteral("孙丽"));
    EXPECT_EQ(mine.box(5)->Text(), QStringLiteral("13900000030"));
    EXPECT_EQ(mine.grid()->CellValue(1, 1).toString(), QStringLiteral("浙C30001"));

    mine.box(1)->setText(QStringLiteral("P005"));
    ASSERT_TRUE(mine.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 公司编号='P005' and 公司名称='孙丽'")), 1);
}

// The text is typed key by key into the editor, as a clerk would enter it. The refusal clears the
// box, and the second typing depends on that: it starts from an empty box and leaves 1200.5 alone
// in it.
TEST_P(WldwTest, TheOpeningReceivableTakesOnlyAnAmount)
{
    CardDriver d(system(), 2, 11, 200040);
    ASSERT_TRUE(d.card->FileNew());
    d.fill(QStringLiteral("C30"), QStringLiteral("新客户"), {QStringLiteral("浙C1")});
    QTest::keyClicks(d.box(6)->editor(), QStringLiteral("T4"));
    const int before = int(dialogs().shown().size());
    EXPECT_FALSE(d.card->FileSave());
    ASSERT_GT(dialogs().shown().size(), before);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("期初应收输入有误，请重新输入！"));
    EXPECT_EQ(d.box(6)->Text(), QString()) << "the refused text is not kept";

    QTest::keyClicks(d.box(6)->editor(), QStringLiteral("1200.5"));
    ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
}

// The first RecordTop on a card opened for partner 3 shows that partner; the second goes to the
// real first record, 1 of 3. The card then moves in the order of the IDs, not of the codes:
// partner 2 with C19 comes before partner 3 with C18.
TEST_P(WldwTest, ACardOpenedForAPartnerShowsItFirstThenMovesOverTheWholeSet)
{
    CardDriver d(system(), 2, 11, 200040, 3);
    ASSERT_TRUE(d.card->RecordTop());
    EXPECT_TRUE(d.events.errMessages.isEmpty()) << d.events.errMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(d.card->GetID(), 3);
    EXPECT_EQ(d.box(2)->Text(), QStringLiteral("王强"));
    EXPECT_EQ(d.grid()->CellValue(1, 1).toString(), QStringLiteral("浙A10003"));
    ASSERT_TRUE(d.card->RecordTop());
    EXPECT_EQ(d.card->GetID(), 1);
    EXPECT_EQ(d.record(), QStringLiteral("记录：1/3"));
    ASSERT_TRUE(d.card->RecordNext());
    EXPECT_EQ(d.card->GetID(), 2);
    ASSERT_TRUE(d.card->RecordBottom());
    EXPECT_EQ(d.card->GetID(), 3);
    // At the end of the set the call still succeeds and the record does not move, so success alone
    // does not mean that another partner is shown.
    ASSERT_TRUE(d.card->RecordNext());
    EXPECT_EQ(d.card->GetID(), 3) << "next from the last stays on the last; the supplier is outside the set";
}

TEST_P(WldwTest, EditSaveAndCancel)
{
    CardDriver d(system(), 2, 11, 200040, 2);
    ASSERT_TRUE(d.card->RecordTop());
    ASSERT_TRUE(d.card->FileEdit());
    d.box(2)->setText(QStringLiteral("李娜娜"));
    // Row 1 repeats the plate already stored for partner 2 and row 2 adds one, so two vehicles are
    // expected after the save.
    d.setPlates({QStringLiteral("浙A10002"), QStringLiteral("浙A20002")});
    ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select 公司名称 from pdmwldw where 往来ID=2")).toString(), QStringLiteral("李娜娜"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 往来ID=2")), 2);
    // A changed partner is announced with the record-changed message, where a new one is announced
    // with the document message.
    EXPECT_EQ(d.events.sent.last(), (QVariantList{200040, int(FormMessageRecordChanged), QStringLiteral("2")}));

    ASSERT_TRUE(d.card->FileEdit());
    d.box(2)->setText(QStringLiteral("不要了"));
    ASSERT_TRUE(d.card->FileCancel());
    EXPECT_EQ(d.box(2)->Text(), QStringLiteral("李娜娜"));
    EXPECT_EQ(d.card->GetID(), 2);

    // This card was opened without a partner and nothing has been loaded into it, so there is
    // nothing to edit.
    CardDriver empty(system(), 2, 11, 200040);
    EXPECT_FALSE(empty.card->FileEdit());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("没有具体的往来数据，不能编辑! "));
}

TEST_P(WldwTest, EveryFieldOfferedToTheFindDialogCanBeSearched)
{
    CardDriver d(system(), 2, 11, 200040);
    // An empty list of offered fields would let the next check pass without trying a single one.
    EXPECT_FALSE(d.card->property("findFields").toList().isEmpty());
    EXPECT_EQ(failingFindFields(*d.card), QStringList());
}

TEST_P(WldwTest, FindBindsTheTypedValuesAndRefusesForeignFieldText)
{
    CardDriver d(system(), 2, 11, 200040);
    // A search is a list of two lists, and Find takes its conditions from the second. Each
    // condition is a pair of the value and the field text, which carries its operator, as in 公司名称
    // like.
    const QVariant find = QVariantList{QVariantList{}, QVariantList{QVariantList{QStringLiteral("娜"), QStringLiteral("公司名称 like")}}};
    ASSERT_TRUE(d.card->Find(find));
    EXPECT_EQ(d.card->GetID(), 2);

    const QVariant quote = QVariantList{QVariantList{}, QVariantList{QVariantList{QStringLiteral("x' or '1'='1"), QStringLiteral("公司编号=")}}};
    ASSERT_TRUE(d.card->Find(quote));
    // A search that finds nothing is no failure: Find returns true and the card shows no partner,
    // ID 0.
    EXPECT_EQ(d.card->GetID(), 0) << "the quote is part of the value, so nothing matches";

    // The field text, unlike the value, becomes part of the statement. Anything but an offered
    // field is therefore refused with an error message before it can widen the search.
    const QVariant field = QVariantList{QVariantList{}, QVariantList{QVariantList{QStringLiteral("1"), QStringLiteral("1=1 or 往来ID=")}}};
    EXPECT_FALSE(d.card->Find(field));
    EXPECT_EQ(d.events.errMessages.size(), 1);

    // C1 is contained in C17, C19 and C18 but not in S01, so the three customers match, and
    // FindNext walks them by ID.
    const QVariant all = QVariantList{QVariantList{}, QVariantList{QVariantList{QStringLiteral("C1"), QStringLiteral("公司编号 like")}}};
    ASSERT_TRUE(d.card->Find(all));
    EXPECT_EQ(d.card->GetID(), 1);
    ASSERT_TRUE(d.card->FindNext());
    EXPECT_EQ(d.card->GetID(), 2);
    ASSERT_TRUE(d.card->FindNext());
    EXPECT_EQ(d.card->GetID(), 3);
    ASSERT_TRUE(d.card->FindNext());
    EXPECT_EQ(d.card->GetID(), 3) << "after the last match the shown partner stays";
}

TEST_P(WldwTest, AFilterNarrowsWhatTheCardMovesAmongUntilItIsLifted)
{
    CardDriver d(system(), 2, 11, 200040);
    // Here the condition stands in the first of the two lists, the one Filter reads. An empty
    // value takes the condition away again, which the last step uses to get back to the full set.
    const auto filter = [](const QString& value) {
        return QVariant(QVariantList{QVariantList{QVariantList{value, QStringLiteral("公司名称 like")}}, QVariantList{}});
    };
    ASSERT_TRUE(d.card->Filter(filter(QStringLiteral("娜"))));
    EXPECT_EQ(d.card->GetID(), 2);
    ASSERT_TRUE(d.card->RecordTop());
    EXPECT_EQ(d.card->GetID(), 2) << "the only partner the filter lets through";
    EXPECT_EQ(d.record(), QStringLiteral("记录：1/1"));
    ASSERT_TRUE(d.card->Filter(filter(QString())));
    ASSERT_TRUE(d.card->RecordTop());
    EXPECT_EQ(d.card->GetID(), 1);
}

// Being in use has two forms, each with its own order: partner 9 is named on one directly, while
// partner 1 is reached only through vehicle 101.
TEST_P(WldwTest, APartnerInUseIsNotDeleted)
{
    addRepairOrder(1, 9, 0);
    addRepairOrder(2, 0, 101);  // a repair order for partner 1's vehicle, booked to nobody
    for (qint64 partner : {9, 1}) {
        // The supplier needs a card of its own kind and type, 1 and 2, because a customer card
        // does not have partner 9 in its set.
        CardDriver d(system(), partner == 9 ? 1 : 2, partner == 9 ? 2 : 11, 200040, partner);
        ASSERT_TRUE(d.card->RecordTop());
        // With the question answered Yes, the refusal below can only come from the partner being
        // in use and not from a clerk who declined.
        dialogs().answer(DialogService::Yes);
        EXPECT_FALSE(d.card->FileDelete());
        EXPECT_EQ(d.events.errMessages, QStringList{QStringLiteral("不能删除已启用的往来单位!|2|WldwAdd")});
        EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 往来ID=%1").arg(partner)), 1);
    }
}

// Deleting has to clear the partner's prices, salespersons, vehicles and the reminders of those
// vehicles. Reminders are picked by both the form number 200021 and the vehicle, so 502, of
// another form, and 503, of another vehicle, remain.
TEST_P(WldwTest, DeleteTakesEverythingOfThePartnerAndReportsAfterTheCommit)
{
    exec(QStringLiteral("INSERT INTO pubWLPrice (往来ID, 产品ID, 单价) VALUES (2, 5, 10)"));
    exec(QStringLiteral("INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (2, 1)"));
    addReminder(501, 200021, 102);      // the vehicle card's reminder of partner 2's vehicle
    addReminder(502, 500005, 102);      // another program's row that only shares the number
    addReminder(503, 200021, 101);      // partner 1's vehicle
    CardDriver d(system(), 2, 11, 200040, 2);
    ASSERT_TRUE(d.card->RecordTop());
    // Two questions are asked and both need a Yes; the second, at index 1, names the partner.
    dialogs().answer(DialogService::Yes).answer(DialogService::Yes);
    ASSERT_TRUE(d.card->FileDelete());
    EXPECT_EQ(dialogs().shown().at(1).text, QStringLiteral("是否删除当前记录:李娜"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 往来ID=2")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 往来ID=2")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pubWLPrice")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwlxsy")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 杂项ID=501")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=501")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 杂项ID in (502, 503)")), 2);
    // The error channel carries reports of success too. They have the same three parts as a
    // refusal, with 1 in the middle where the refusal to delete a partner in use has 2.
    EXPECT_EQ(d.events.errMessages.first(), QStringLiteral("成功删除往来单价数据,往来ID号=2|1|WldwAdd"));
    EXPECT_EQ(d.events.sent, (QList<QVariantList>{{200040, int(FormMessageRecordDeleted), QStringLiteral("2")}}));
    EXPECT_EQ(d.card->GetID(), 3) << "the next partner is shown";
}

TEST_P(WldwTest, AFailedDeleteLeavesEverythingAndReportsNoSuccess)
{
    exec(QStringLiteral("INSERT INTO pubWLPrice (往来ID, 产品ID, 单价) VALUES (2, 5, 10)"));
    // With this table gone the delete fails part way. The price row stored above then shows
    // whether the steps already done were rolled back.
    exec(QStringLiteral("DROP TABLE pdmwlLx"));
    CardDriver d(system(), 2, 11, 200040, 2);
    ASSERT_TRUE(d.card->RecordTop());
    dialogs().answer(DialogService::Yes).answer(DialogService::Yes);
    EXPECT_FALSE(d.card->FileDelete());
    // Exactly one message: reports of success wait for the commit, so none may have gone out for
    // the steps that were undone.
    ASSERT_EQ(d.events.errMessages.size(), 1);
    EXPECT_TRUE(d.events.errMessages.first().startsWith(QStringLiteral("删除数据时出错：")));
    EXPECT_TRUE(d.events.sent.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pubWLPrice")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 往来ID=2")), 1);
}

TEST_P(WldwTest, VehicleRowsGoAtTheNextSaveUnlessADocumentUsesThem)
{
    addVehicle(104, 1, QStringLiteral("浙A10004"));
    // The order is booked to no partner and only names vehicle 101, so it is the vehicle itself
    // that counts as used.
    addRepairOrder(7, 0, 101);
    addReminder(601, 200021, 104);
    CardDriver d(system(), 2, 11, 200040, 1);
    ASSERT_TRUE(d.card->RecordTop());
    ASSERT_TRUE(d.card->FileEdit());
    QTableView* view = d.grid()->Grid();
    auto removeRow = [&](int row) {
        d.grid()->setRow(row);
        d.grid()->setCol(1);
        QTest::keyClick(view, Qt::Key_Delete);
    };
    ASSERT_EQ(d.grid()->CellValue(1, 8).toString(), QStringLiteral("101"));
    // A vehicle in use is refused as soon as the key is pressed, and its row keeps the plate. An
    // unused one is only emptied in the grid, its row staying in place, until the save deletes it
    // together with its reminder.
    removeRow(1);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("该车辆信息已经被使用，不能删除!"));
    EXPECT_EQ(d.grid()->CellValue(1, 1).toString(), QStringLiteral("浙A10001"));
    removeRow(2);
    EXPECT_EQ(d.grid()->CellValue(2, 1).toString(), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=104")), 1) << "nothing goes before the save";
    ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=104")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 杂项ID=601")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=101")), 1);
}

// A vehicle that an order took after its row was removed stays, and the save with it.
TEST_P(WldwTest, AVehicleAnOrderTookAfterItsRowWasRemovedStays)
{
    addVehicle(104, 1, QStringLiteral("浙A10004"));
    CardDriver d(system(), 2, 11, 200040, 1);
    removeVehicle104(d);
    // The helper's ASSERT lines do not stop this test, so a failure in it has to be picked up
    // here.
    ASSERT_FALSE(HasFatalFailure());
    // The order arrives after the key press has already let the row go. Only a second check of the
    // use, made during the save, can still keep vehicle 104.
    addRepairOrder(8, 0, 104);
    EXPECT_FALSE(d.card->FileSave());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("该车辆信息已经被使用，不能删除!"));
    EXPECT_EQ(dialogs().last().title, QStringLiteral("操作提示"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=104")), 1);
    // The refusal comes in the middle of the save, which must not leave its transaction open on
    // the shared connection.
    EXPECT_FALSE(db().InTransaction());
}

TEST_P(WldwTest, VehiclesRemovedBeforeAFailedSaveGoAtTheNextSave)
{
    addVehicle(104, 1, QStringLiteral("浙A10004"));
    // This index gives the database a reason to refuse a row that the card's own checks let
    // through. The condition leaves out empty frame numbers, so vehicles without one do not
    // collide.
    exec(QStringLiteral("CREATE UNIQUE INDEX gd_test_frame ON pdmcar (车架号) WHERE 车架号<>''"));
    CardDriver d(system(), 2, 11, 200040, 1);
    removeVehicle104(d);
    ASSERT_FALSE(HasFatalFailure());
    // The new plate goes into row 2, the row emptied by the removal, so one save has both to
    // delete vehicle 104 and to insert a new vehicle.
    d.setPlates({QStringLiteral("浙A10001"), QStringLiteral("浙Z99999")});
    d.grid()->SetCell(2, 5, QStringLiteral("LSV0001"));
    // Meanwhile another workstation stores a vehicle of that frame number: the new row is refused.
    exec(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车架号) VALUES (105, 2, '浙Y1', 'LSV0001')"));
    EXPECT_FALSE(d.card->FileSave());
    ASSERT_EQ(d.events.errMessages.size(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=104")), 1) << "rolled back with the save";

    // With the conflicting vehicle gone, the same card is saved again with nothing retyped. The
    // list of removed vehicles therefore has to outlive a failed save and be dropped only after
    // one that succeeds.
    exec(QStringLiteral("DELETE FROM pdmcar WHERE ID=105"));
    ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=104")), 0) << "the removal was kept for this save";
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 往来ID=1 and 车牌号='浙Z99999'")), 1);
}

TEST_P(WldwTest, DataRightsLimitTheCardToTheUsersSalespersonsPartners)
{
    setSetting(QStringLiteral("isxsyglkh"), QStringLiteral("1"));
    // Of this text only the number 5 counts as a salesperson; the rest must neither break the
    // statement nor let more partners in. Partner 2 belongs to salesperson 5, partner 3 to 6 and
    // partner 1 to nobody, so one record is left.
    setMessageText(2012, QStringLiteral("5,x) or (1=1"));
    exec(QStringLiteral("INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (2, 5)"));
    exec(QStringLiteral("INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (3, 6)"));
    CardDriver d(system(), 2, 11, 200040);
    ASSERT_TRUE(d.card->RecordTop());
    EXPECT_EQ(d.card->GetID(), 2);
    ASSERT_TRUE(d.card->RecordNext());
    EXPECT_EQ(d.card->GetID(), 2) << "partners 1 and 3 are outside the user's rights";
    EXPECT_EQ(d.record(), QStringLiteral("记录：1/1"));
}

// With the box ticked, the new partner takes over the shown one's name but not what must be its
// own: the ID is 0, the code is the next free one and the plates are empty. Copied plates would be
// refused at the save as already held by partner 1.
TEST_P(WldwTest, DataReferenceStartsANewPartnerFromTheShownOne)
{
    CardDriver d(system(), 2, 11, 200040, 1);
    ASSERT_TRUE(d.card->RecordTop());
    d.check("chk")->setChecked(true);
    ASSERT_TRUE(d.card->FileNew());
    EXPECT_EQ(d.card->GetID(), 0);
    EXPECT_EQ(d.box(2)->Text(), QStringLiteral("张伟"));
    EXPECT_EQ(d.box(1)->Text(), QStringLiteral("C20"));
    EXPECT_EQ(d.grid()->CellValue(1, 1).toString(), QString());
}

// TEST_P only defines the tests; they run for the database parameters that this instantiation
// supplies.
GD_INSTANTIATE_DB_TEST(WldwTest);
