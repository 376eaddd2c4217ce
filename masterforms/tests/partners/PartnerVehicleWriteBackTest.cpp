#include "CardDriver.h"

#include "AppInfo.h"
#include "Car.h"
#include "Database.h"
#include "DialogService.h"
#include "GridCellTyping.h"
#include "OtherWorkstation.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <memory>
#include <vector>

// The customer card of 张伟 is open in 修改 while another workstation stores the vehicle's mileage
// reading by an order or changes its 车型 on the vehicle card. The card's save writes a vehicle
// only where its clerk changed a cell of it, and then only those fields, each where the row still
// holds what the card read; the same field changed on both refuses the save, naming the vehicle,
// the field and what the other stored, with nothing stored and the clerk's typing kept.

namespace {

enum Col { PlateCol = 1, MakeCol, ModelCol, ColourCol, FrameCol, EngineCol, MileageCol };
constexpr int PhoneBox = 5;
constexpr int VehicleCardProgram = 200021;
constexpr qint64 TheVehicle = 101;

// An order's reading as the repair order's save stores it (QxVehicle::writeReading; the repair
// forms are not linked here): the vehicle's row locked on the server, then the reading written
// while no later order of the vehicle holds one.
QString storeReading(Database& db)
{
    if (db.Command(QStringLiteral("UPDATE qxdj SET 公里数 = '58600' WHERE 单据ID = 2001")).Execute() != 1)
        return QStringLiteral("the order: ") + db.Errors().Description();
    const QString lock = db.dialect().forUpdate();
    if (!lock.isEmpty()) {
        db.Command(QStringLiteral("select ID from pdmcar where ID=:id") + lock).bind(QStringLiteral("id"), TheVehicle).Scalar();
        if (!db.Errors().isEmpty())
            return db.Errors().Description();
    }
    if (db.Command(QStringLiteral("update pdmcar set 行驶里程=:mileage where ID=:id and (行驶里程 is null or 行驶里程<>:same)"
                                  " and not exists (select 1 from qxdj later inner join qxdj this on this.单据ID=:order"
                                  " where later.车牌ID=:car and later.单据ID<>this.单据ID and later.公里数<>''"
                                  " and later.smark<>'20' and (later.送修日期>this.送修日期"
                                  " or (later.送修日期=this.送修日期 and later.单据ID>this.单据ID)))"))
            .bind(QStringLiteral("mileage"), QStringLiteral("58600"))
            .bind(QStringLiteral("same"), QStringLiteral("58600"))
            .bind(QStringLiteral("id"), TheVehicle)
            .bind(QStringLiteral("order"), 2001)
            .bind(QStringLiteral("car"), TheVehicle)
            .Execute()
        != 1)
        return QStringLiteral("the reading: ") + db.Errors().Description();
    return QString();
}

class PartnerVehicleWriteBackTest : public PartnerFixture
{
protected:
    void SetUp() override
    {
        PartnerFixture::SetUp();
        if (HasFatalFailure())
            return;
        addType(11, QStringLiteral("个人客户"), QStringLiteral("0101"), 2);
        exec(QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='01'"));
        addPartner(1, 11, QStringLiteral("C17"), QStringLiteral("张伟"));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名, 车型, 颜色, 车架号, 发动机号, 行驶里程)"
                                        " VALUES (101, 1, '浙A10001', '大众', '帕萨特C', '白', 'LSVAA4182E2100001', 'E100', '57900')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, 车牌ID, 客户ID, 送修日期, 公里数, smark)"
                                        " VALUES (2001, 101, 1, '2025-03-05 09:00:00', '', '01')")));
        openCard();
    }

    // The card as the customer list opens it for 张伟, in 修改.
    void openCard()
    {
        card = std::make_unique<CardDriver>(system(), 2, 11, 200040, 1);
        ASSERT_TRUE(card->card->RecordTop());
        ASSERT_EQ(card->card->GetID(), 1);
        card->card->show();
        ASSERT_TRUE(card->card->FileEdit());
    }

    void TearDown() override
    {
        card.reset();
        PartnerFixture::TearDown();
    }

    // The vehicle card of 浙A10001 on another workstation: 车型 changed and saved.
    void changeModelOnVehicleCard(const QString& model = QStringLiteral("帕萨特E"))
    {
        std::unique_ptr<Database> otherDb = testDb().openAnother();
        SystemObject otherSystem;
        ASSERT_TRUE(otherSystem.Init(otherDb.get(), programFolder().configFile(), programFolder().path()));
        otherSystem.AppInfo()->setUserName(adminName());
        Car vehicleCard;
        ASSERT_TRUE(vehicleCard.Init(&otherSystem, VehicleCardProgram, int(TheVehicle)));
        vehicleCard.Refresh();
        ASSERT_TRUE(vehicleCard.FileEdit());
        vehicleCard.box(Car::BoxModel)->setText(model);
        ASSERT_TRUE(vehicleCard.FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    }

    void typePhone() { card->box(PhoneBox)->setText(QStringLiteral("13900000001")); }
    void typeCell(int col, const QString& text) { typeIntoCell(*card->grid(), 1, col, text); }
    QString cell(int col) const { return card->grid()->CellValue(1, col).toString(); }

    QString stored(const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM pdmcar WHERE ID = 101").arg(QString::fromUtf8(column))).toString();
    }
    qint64 version() { return count(QStringLiteral("SELECT rowver FROM pdmcar WHERE ID = 101")); }
    QString phone() { return scalar(QStringLiteral("SELECT 电话号码 FROM pdmwldw WHERE 往来ID = 1")).toString(); }

    // The card's save once the vehicle card elsewhere saved `model` as 车型 (none: not opened),
    // while an order elsewhere stores its reading (`reading`): the order's statements on the server
    // held until the save waits on the vehicle's row (`waits`), else committed before it.
    bool saveWhile(const char* model, bool reading, bool waits)
    {
        if (model)
            changeModelOnVehicleCard(QString::fromUtf8(model));
        if (!reading)
            return card->card->FileSave();
        return afterOtherWorkstation(testDb().settings(), waits && isPg(), storeReading,
                                     [this] { return card->card->FileSave(); });
    }

    std::unique_ptr<CardDriver> card;
};

// A phone change while an order stored a reading and the vehicle card changed 车型: both stay, the
// vehicle's version with them, and the save writes no vehicle row at all.
TEST_P(PartnerVehicleWriteBackTest, APhoneChangeKeepsWhatOtherWorkstationsStoredOfTheVehicle)
{
    changeModelOnVehicleCard();
    afterOtherWorkstation(testDb().settings(), false, storeReading, [] { return true; });
    const qint64 versionBefore = version();
    card->box(PhoneBox)->setText(QStringLiteral("13900000002"));
    // What of the save writes or locks a vehicle row: nothing.
    QStringList vehicleWrites;
    db().setStatementTrace([&vehicleWrites](const QString& text, const QVariantList&) {
        const QString statement = text.trimmed().toLower();
        if (statement.contains(QStringLiteral("pdmcar"))
            && (!statement.startsWith(QStringLiteral("select")) || statement.contains(QStringLiteral(" for "))))
            vehicleWrites << text;
    });
    const bool saved = card->card->FileSave();
    db().setStatementTrace({});
    ASSERT_TRUE(saved) << dialogs().texts().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(phone(), QStringLiteral("13900000002"));
    EXPECT_EQ(stored("车型"), QStringLiteral("帕萨特E"));
    EXPECT_EQ(stored("行驶里程"), QStringLiteral("58600"));
    EXPECT_EQ(version(), versionBefore) << "an open vehicle card is not refused for a phone";
    EXPECT_EQ(vehicleWrites, QStringList());
    EXPECT_EQ(cell(ModelCol), QStringLiteral("帕萨特E")) << "read back after the save";
}

// 颜色 changed on the card while an order stores a reading: the colour is written (raising the
// version the vehicle card refuses its older copy by), the reading kept. On the server the save
// waits on the order's lock of the vehicle and checks the row again after it.
TEST_P(PartnerVehicleWriteBackTest, AColourChangeIsWrittenAndAReadingStoredMeanwhileKept)
{
    typePhone();
    typeCell(ColourCol, QStringLiteral("红"));
    const qint64 versionBefore = version();
    ASSERT_TRUE(saveWhile(nullptr, true, true)) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored("颜色"), QStringLiteral("红"));
    EXPECT_EQ(stored("行驶里程"), QStringLiteral("58600"));
    EXPECT_EQ(stored("车型"), QStringLiteral("帕萨特C"));
    EXPECT_EQ(version(), versionBefore + 1);
    EXPECT_EQ(phone(), QStringLiteral("13900000001"));
}

// A field the vehicle card shows raises the vehicle's version when the customer card writes it; the
// mileage and the engine number, which it neither shows nor writes, are written without. A mileage
// typed on the card is the clerk's correction and is written.
TEST_P(PartnerVehicleWriteBackTest, OnlyWhatTheVehicleCardShowsRaisesTheVehiclesVersion)
{
    const struct
    {
        int col;
        const char* column;
        const char* typed;
        int raised;
    } cases[] = {{ColourCol, "颜色", "银", 1}, {FrameCol, "车架号", "VIN-CARD", 1}, {MileageCol, "行驶里程", "58000", 0},
                 {EngineCol, "发动机号", "E200", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        ASSERT_TRUE(card->card->FileEdit());
        const qint64 versionBefore = version();
        typeCell(c.col, QString::fromUtf8(c.typed));
        ASSERT_TRUE(card->card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(c.column), QString::fromUtf8(c.typed));
        EXPECT_EQ(version(), versionBefore + c.raised);
    }
}

// The same field changed on the card and elsewhere: the save is refused naming the plate, the
// field and what the other workstation stored there (which the clerk's value, kept, writes over at
// the next save); nothing of it is stored (the phone neither), the clerk's typing stays; the yes
// reads the vehicle as it stands with the clerk's cells kept, which the next save writes.
TEST_P(PartnerVehicleWriteBackTest, TheSameFieldChangedElsewhereRefusesTheSave)
{
    // A cell the clerk types, and what the other workstation stores in its column meanwhile.
    struct Typed
    {
        int col;
        const char* column;
        const char* typed;
        const char* theirs;
    };
    const Typed model{ModelCol, "车型", "帕萨特D", "帕萨特E"};
    const Typed mileage{MileageCol, "行驶里程", "58000", "58600"};
    const struct
    {
        const char* name;
        const char* model;  // saved on the vehicle card elsewhere; none: not opened
        bool reading;       // an order elsewhere stores its reading
        std::vector<Typed> cells;
        const char* words;
    } cases[] = {
        {"车型 on the vehicle card", "帕萨特E", false, {model},
         "车辆「浙A10001」的车型已被其他窗口或其他用户修改为「帕萨特E」，本次修改没有保存。\n"
         "是否重新读取该车辆的资料？您修改过的车型保留不变，再次保存时写入。"},
        {"a reading by an order", nullptr, true, {mileage},
         "车辆「浙A10001」的行驶里程已被其他窗口或其他用户修改为「58600」，本次修改没有保存。\n"
         "是否重新读取该车辆的资料？您修改过的行驶里程保留不变，再次保存时写入。"},
        {"车型 on the vehicle card and a reading by an order", "帕萨特E", true, {model, mileage},
         "车辆「浙A10001」的车型（现为「帕萨特E」）、行驶里程（现为「58600」）已被其他窗口或其他用户修改，本次修改没有保存。\n"
         "是否重新读取该车辆的资料？您修改过的车型、行驶里程保留不变，再次保存时写入。"},
        {"车型 emptied on the vehicle card", "", false, {{ModelCol, "车型", "帕萨特D", ""}},
         "车辆「浙A10001」的车型已被其他窗口或其他用户修改为空，本次修改没有保存。\n"
         "是否重新读取该车辆的资料？您修改过的车型保留不变，再次保存时写入。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车型 = '帕萨特C', 颜色 = '白', 行驶里程 = '57900' WHERE ID = 101")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET 公里数 = '' WHERE 单据ID = 2001")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmwldw SET 电话号码 = '0571-1' WHERE 往来ID = 1")));
        openCard();
        typePhone();
        for (const Typed& t : c.cells)
            typeCell(t.col, QString::fromUtf8(t.typed));

        // A 车型 the vehicle card committed refuses the save's write before it could wait on the
        // order's reading: that one commits first.
        dialogs().answer(DialogService::No);
        EXPECT_FALSE(saveWhile(c.model, c.reading, !c.model));
        EXPECT_EQ(dialogs().last().text, QString::fromUtf8(c.words));
        for (const Typed& t : c.cells) {
            EXPECT_EQ(stored(t.column), QString::fromUtf8(t.theirs));
            EXPECT_EQ(cell(t.col), QString::fromUtf8(t.typed));
        }
        EXPECT_EQ(phone(), QStringLiteral("0571-1")) << "nothing of the save is stored";
        EXPECT_EQ(card->box(PhoneBox)->Text(), QStringLiteral("13900000001"));
        EXPECT_EQ(card->card->state(), CardForm::State::Editing);

        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 颜色 = '黑' WHERE ID = 101")));  // yet another change, of another field
        dialogs().answer(DialogService::Yes);
        EXPECT_FALSE(card->card->FileSave());
        for (const Typed& t : c.cells)
            EXPECT_EQ(cell(t.col), QString::fromUtf8(t.typed));
        EXPECT_EQ(cell(ColourCol), QStringLiteral("黑")) << "the cells the clerk left read as they stand";

        const qsizetype asked = dialogs().shown().size();
        ASSERT_TRUE(card->card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(dialogs().shown().size(), asked);
        for (const Typed& t : c.cells)
            EXPECT_EQ(stored(t.column), QString::fromUtf8(t.typed));
        EXPECT_EQ(stored("颜色"), QStringLiteral("黑"));
        EXPECT_EQ(phone(), QStringLiteral("13900000001"));
    }
}

// A vehicle given to another customer meanwhile is not written from this customer's card: the
// save's write finds the vehicle another's (on the server after its wait for the other
// workstation's change), and the words name the owner it has now. Its plate, which the clerk left
// alone, is no twin of the vehicle's own.
TEST_P(PartnerVehicleWriteBackTest, AVehicleGivenToAnotherOwnerMeanwhileIsNotWritten)
{
    addPartner(2, 11, QStringLiteral("C19"), QStringLiteral("李娜"));
    typeCell(ColourCol, QStringLiteral("红"));
    const OtherWorkstation::Step giveAway = [](Database& db) {
        return db.Command(QStringLiteral("UPDATE pdmcar SET 往来ID = 2, rowver = rowver + 1 WHERE ID = 101")).Execute() == 1
                   ? QString()
                   : db.Errors().Description();
    };
    dialogs().answer(DialogService::No);
    EXPECT_FALSE(afterOtherWorkstation(testDb().settings(), isPg(), giveAway, [this] { return card->card->FileSave(); }));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("车辆「浙A10001」的车主已被其他窗口或其他用户修改为「李娜」，本次修改没有保存。\n"
                                                    "是否重新读取该车辆的资料？您修改过的颜色保留不变，再次保存时写入。"));
    EXPECT_EQ(stored("颜色"), QStringLiteral("白"));
}

} // namespace

GD_INSTANTIATE_DB_TEST(PartnerVehicleWriteBackTest);
