#include "EntryFormFixture.h"
#include "QxForm.h"
#include "Qx_Add.h"

#include <QPushButton>
#include <QTest>

#include "ClassRegistry.h"
#include "DialogService.h"
#include "SelCar.h"
#include "VSFlexGrid.h"
#include "frmBY_List.h"

// A new repair order whose plate is typed where older builds stored a plate twice, as typed: 张伟's
// 浙B 77777 (the lower ID) and 李娜's 浙B77777 share one key. The order's plate box looks the plate
// up with the vehicle picker itself, as the program does.

namespace {

constexpr qint64 ZhangCar = 801;
constexpr qint64 LiCar = 802;
const QString VehiclePicker = QStringLiteral("platetwins.SelCar");

class PlateTwinsTest : public EntryFormFixture<Qx_Add>
{
protected:
    PlateTwinsTest() : EntryFormFixture({500005, {QStringLiteral("pdmcpml"), QStringLiteral("pdmwldw")}}) {}

    void SetUp() override
    {
        EntryFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        ClassRegistry::instance().add(VehiclePicker, [](QObject*) -> QObject* { return new SelCar; });
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='%1' WHERE pickername='pdmcar'").arg(VehiclePicker)));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 发动机号, 车架号, 车名, 车型, 往来ID, 行驶里程)"
                                        " VALUES (%1, '浙B 77777', 'ENG-801', 'VIN801', '丰田', '凯美瑞', 1, '1000')")
                             .arg(ZhangCar)));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 发动机号, 车架号, 车名, 车型, 往来ID, 行驶里程)"
                                        " VALUES (%1, '浙B77777', 'ENG-802', 'VIN802', '本田', '雅阁', 2, '2000')")
                             .arg(LiCar)));
        openForm(0, {});
        showAt(1100, 720);
    }

    void TearDown() override
    {
        form.reset();
        ClassRegistry::instance().unregister(VehiclePicker);
        EntryFormFixture::TearDown();
    }

    // Plate, its vehicle's key, owner, owner's key, member number, sender, phone, engine number.
    QString header() const
    {
        return QStringList{box(QxBox::Plate)->Text(), box(QxBox::Plate)->Value().toString(), box(QxBox::Owner)->Text(),
                           box(QxBox::Owner)->Value().toString(), box(QxBox::Member)->Text(), box(QxBox::Sender)->Text(),
                           box(QxBox::Phone)->Text(), box(QxBox::Engine)->Text()}
            .join(QLatin1Char('|'));
    }
};

const QString Zhang = QStringLiteral("浙B 77777|801|张伟|1|HY0001|张伟|13900000001|ENG-801");
const QString Li = QStringLiteral("浙B77777|802|李娜|2||李娜|13900000002|ENG-802");

// Either plate typed as it is stored takes that vehicle and its owner, and the order is saved for
// that owner; on the file database 浙B77777 took 张伟's vehicle, the first stored, without a word.
TEST_P(PlateTwinsTest, APlateTypedAsStoredTakesItsOwnVehicleAndOwner)
{
    const struct
    {
        const char* typed;
        const QString& header;
        qint64 owner;
    } table[] = {{"浙B77777", Li, 2}, {"浙B 77777", Zhang, 1}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        ASSERT_TRUE(form->FileNew());
        type(QxBox::Plate, QString::fromUtf8(row.typed));
        EXPECT_EQ(header(), row.header);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << messages().toStdString();
        ASSERT_TRUE(form->FileSave()) << messages().toStdString();
        const QString saved = QStringLiteral(" FROM qxdj WHERE 单据ID=%1").arg(form->GetID());
        EXPECT_EQ(number(QStringLiteral("SELECT 客户ID") + saved), row.owner);
        EXPECT_EQ(number(QStringLiteral("SELECT 车牌ID") + saved), row.owner == 1 ? ZhangCar : LiCar);
    }
}

// A spelling of neither asks which vehicle is meant, listing both with their owners; the one
// chosen fills the order. Cancelled, no vehicle is taken and none is added: the plate box is
// emptied for the plate to be typed again, and the owner, card and contact of the vehicle shown
// before go. Kept as a vehicle to add, the plate would have made a third car of that key.
TEST_P(PlateTwinsTest, APlateOfNeitherSpellingIsTheClerksChoiceAndACancelTakesNoOwner)
{
    ASSERT_TRUE(form->FileNew());
    QStringList owners;
    dialogs.onModal([&](QWidget* window) {
        auto* picker = window->findChild<SelCar*>();
        ASSERT_TRUE(picker);
        VSFlexGrid* grid = picker->grid();
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            owners << grid->TextMatrix(row, 9);
        grid->setRow(grid->FixedRows() + 1);
        picker->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    type(QxBox::Plate, QStringLiteral("浙b77777"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("车牌号[浙b77777]对应多辆车，请选择"));
    EXPECT_EQ(owners, (QStringList{QStringLiteral("张伟"), QStringLiteral("李娜")}));
    EXPECT_EQ(header(), Li);

    type(QxBox::Plate, QStringLiteral("浙b 77777"));  // nothing queued: the window is closed
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(header(), QStringLiteral("|0||0||||"));
    EXPECT_FALSE(box(QxBox::Owner)->Locked()) << "the owner is the clerk's to give";
    EXPECT_EQ(dialogs.messageTexts(), QStringList());
    const qint64 vehiclesBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcar")).toLongLong();
    form->FileSave();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("请输入车牌号码!")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcar")).toLongLong(), vehiclesBefore);
}

// 李娜's 浙B77777 typed on a new order while the picker does not offer it (李娜 stopped): the clerk
// is told that the vehicle of that plate cannot be chosen here, naming no owner; the box takes no
// vehicle and no owner, and the order is saved neither on 张伟, whose 浙B 77777 it filled in
// without a word, nor with the plate as a vehicle to add. With 李娜 active again, her vehicle is
// taken as ever.
TEST_P(PlateTwinsTest, APlateStoredOnAVehicleThePickerDoesNotOfferFillsInNoOther)
{
    const QString told = QStringLiteral("车牌号[浙B77777]的车辆不能在这里选择");
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmwldw SET 是否停用=1 WHERE 往来ID=2")));
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙B77777"));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{told});
    EXPECT_EQ(box(QxBox::Plate)->Value().toLongLong(), 0);
    EXPECT_EQ(header().section(QLatin1Char('|'), 2), QStringLiteral("|0||||")) << "no owner, card or contact";
    const qint64 vehiclesBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcar")).toLongLong();
    const qint64 ordersBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM qxdj")).toLongLong();
    EXPECT_FALSE(form->FileSave());
    EXPECT_TRUE(dialogs.messageTexts().contains(told));
    for (const QString& owner : {QStringLiteral("李娜"), QStringLiteral("张伟")})
        EXPECT_FALSE(messages().contains(owner)) << messages().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcar")).toLongLong(), vehiclesBefore);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM qxdj")).toLongLong(), ordersBefore);

    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmwldw SET 是否停用=0 WHERE 往来ID=2")));
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙B77777"));
    EXPECT_EQ(header(), Li);
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT 客户ID FROM qxdj WHERE 单据ID=%1").arg(form->GetID())), 2);
}

GD_INSTANTIATE_DB_TEST(PlateTwinsTest);

} // namespace

// While the clerk chooses, the order's boxes lose the focus to the window without the clerk leaving
// them: the due maintenance is offered once the vehicle is chosen, for that vehicle, where it came
// up over the choice for the vehicle shown before.
TEST_P(PlateTwinsTest, TheMaintenanceOfferWaitsForTheChosenVehicle)
{
    ASSERT_TRUE(exec(QStringLiteral(
        "INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 上次汽修明细ID, 预计保养日期, 实际保养日期,"
        " 汽修明细ID, 汽修ID, sign) VALUES (901, %1, 1, '2025-01-10 00:00:00', '900', 0, '2026-03-10 00:00:00',"
        " '1900-01-01 00:00:00', 0, 0, 0), (902, %2, 1, '2025-01-10 00:00:00', '900', 0, '2026-03-10 00:00:00',"
        " '1900-01-01 00:00:00', 0, 0, 0)")
                         .arg(ZhangCar)
                         .arg(LiCar)));
    ASSERT_TRUE(form->FileNew());
    QStringList offers;
    const auto offer = [&](QWidget* window) {
        auto* due = qobject_cast<frmBY_List*>(window);
        ASSERT_TRUE(due);
        offers << box(QxBox::Plate)->Value().toString();
        QTest::mouseClick(due->command(1), Qt::LeftButton);
    };
    dialogs.onModal(offer);
    type(QxBox::Plate, QStringLiteral("浙B 77777"));
    leave(QxBox::Plate);
    ASSERT_EQ(offers, QStringList{QString::number(ZhangCar)});

    bool choosing = false;
    dialogs.onModal([&](QWidget* window) {
        auto* picker = window->findChild<SelCar*>();
        ASSERT_TRUE(picker);
        choosing = true;
        leave(QxBox::Owner);
        leave(QxBox::Mileage);
        choosing = false;
        picker->grid()->setRow(picker->grid()->FixedRows() + 1);
        picker->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    dialogs.onModal([&](QWidget* window) {
        EXPECT_FALSE(choosing) << "offered over the choice";
        offer(window);
    });
    type(QxBox::Plate, QStringLiteral("浙b77777"));
    leave(QxBox::Plate);
    EXPECT_EQ(offers, (QStringList{QString::number(ZhangCar), QString::number(LiCar)}));
    EXPECT_EQ(header(), Li);
}
