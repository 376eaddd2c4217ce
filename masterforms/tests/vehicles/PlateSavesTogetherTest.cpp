#include <functional>
#include <memory>

#include "../SecondWorkstation.h"
#include "../partners/CardDriver.h"
#include "BeforeStatement.h"
#include "Car.h"
#include "Dialect.h"
#include "OtherWorkstation.h"
#include "PartnerRecords.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "ValueLock.h"
#include "VehicleFixture.h"
#include "VehiclePlate.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

// Two workstations save one new plate at the same moment: customer cards with a new customer's
// vehicle, a vehicle card with a new vehicle, a customer card giving its customer one more. The
// plate is checked inside each save's transaction, under a lock on its key: of two such saves the
// first stores its vehicle and the second, spelt alike or a twin by the key, is refused in the words
// of its card, nothing of it stored, the card still holding what its clerk typed.

namespace {

constexpr int VehicleCard = 200021;

class PlateSavesTogetherTest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        if (HasFatalFailure())
            return;
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"), QStringLiteral("13900000001"));
        addVehicle(11, QStringLiteral("浙A00011"), 1);
        other = std::make_unique<SecondWorkstation>(testDb(), programFolder(), adminName());
    }

    void TearDown() override
    {
        other.reset();
        VehicleFixture::TearDown();
    }

    // A save on one workstation or the other, ready to run; the card stays open for the checks.
    struct Save
    {
        std::function<bool()> run;
        std::function<bool()> stillTyped;  // the card holds what its clerk typed
        std::shared_ptr<void> card;
    };

    // A new customer of `code` with the one vehicle of the plate.
    Save newCustomer(SystemObject& on, const QString& code, const QString& plate)
    {
        auto d = std::make_shared<CardDriver>(on, PartnerRecords::Customer, 1, 200040);
        EXPECT_TRUE(d->card->FileNew());
        d->fill(code, QStringLiteral("客户") + code, {plate});
        return {[d] { return d->card->FileSave(); },
                [d, plate] { return d->card->state() == CardForm::State::Adding && d->grid()->CellValue(1, 1).toString() == plate; },
                d};
    }

    // 张伟's card given a vehicle of the plate in a new row, below his 浙A00011.
    Save moreForZhangWei(SystemObject& on, const QString& plate)
    {
        auto d = std::make_shared<CardDriver>(on, PartnerRecords::Customer, 1, 200040, 1);
        EXPECT_TRUE(d->card->RecordTop());
        EXPECT_TRUE(d->card->FileEdit());
        d->setPlates({QStringLiteral("浙A00011"), plate});
        return {[d] { return d->card->FileSave(); },
                [d, plate] { return d->card->state() == CardForm::State::Editing && d->grid()->CellValue(2, 1).toString() == plate; },
                d};
    }

    // A new vehicle of 张伟 on the vehicle card.
    Save newVehicle(SystemObject& on, const QString& plate)
    {
        auto card = std::make_shared<Car>();
        EXPECT_TRUE(card->Init(&on, VehicleCard, 0));
        EXPECT_TRUE(card->FileNew());
        card->box(Car::BoxOwner)->setText(QStringLiteral("张伟"));
        card->box(Car::BoxOwner)->setValue(1);
        card->box(Car::BoxPlate)->setText(plate);
        return {[card] { return card->FileSave(); },
                [card, plate] { return card->state() == CardForm::State::Adding && card->box(Car::BoxPlate)->Text() == plate; },
                card};
    }

    // The clerk's save and the other workstation's released together: on the server the other's
    // runs once the clerk's transaction has begun, before it took any lock, so that the two are in
    // their transactions at one moment; on the file database, whose write lock lets one save in at a
    // time, the other's runs first. What the clerk's save answered.
    bool together(const Save& mine, const Save& theirs)
    {
        Database& clerks = *system().Database();
        if (!isPg()) {
            EXPECT_TRUE(theirs.run());
            return mine.run();
        }
        BeforeStatement at(clerks, [&clerks](const QString&) { return clerks.InTransaction(); },
                           [&theirs] { EXPECT_TRUE(theirs.run()); });
        const bool saved = mine.run();
        EXPECT_TRUE(at.ran());
        return saved;
    }

    int vehiclesOf(const QString& plate)
    {
        return count(QStringLiteral("select count(*) from pdmcar where ") + db().dialect().plateKey(QStringLiteral("车牌号"))
                         + QStringLiteral("=:key"),
                     {{QStringLiteral("key"), VehiclePlate::typedKey(plate)}});
    }

    std::unique_ptr<SecondWorkstation> other;
};

TEST_P(PlateSavesTogetherTest, TheSecondOfTwoSavesOfOnePlateIsRefusedAndStoresNothing)
{
    enum Kind { Customer, Vehicle, More };
    struct Round
    {
        Kind mine;
        Kind theirs;
        const char* myPlate;
        const char* theirPlate;
        const char* refusal;
    };
    const Round rounds[] = {
        {Customer, Customer, "浙B10001", "浙B10001", "第1行车牌号已存在,请检查!"},
        {Customer, Customer, "浙B10002", "浙b 10002", "第1行车牌号已存在,请检查!"},
        {Vehicle, Customer, "浙B10003", "浙B10003", "车牌号已存在,请检查!"},
        {Vehicle, Customer, "浙b10004", "浙B 10004", "车牌号已存在,请检查!"},
        {Customer, Vehicle, "浙B 10005", "浙B10005", "第1行车牌号已存在,请检查!"},
        {More, Vehicle, "浙B10006", "浙b10006", "第2行车牌号已存在,请检查!"},
        {Vehicle, Vehicle, "浙B10007", "浙B\u300010007", "车牌号已存在,请检查!"},
    };
    int code = 100;
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.myPlate);
        const auto make = [&](Kind kind, SystemObject& on, const char* plate) {
            const QString typed = QString::fromUtf8(plate);
            ++code;
            return kind == Customer ? newCustomer(on, QStringLiteral("C%1").arg(code), typed)
                   : kind == Vehicle ? newVehicle(on, typed)
                                     : moreForZhangWei(on, typed);
        };
        const Save mine = make(round.mine, system(), round.myPlate);
        const Save theirs = make(round.theirs, other->system(), round.theirPlate);
        const int partners = count(QStringLiteral("select count(*) from pdmwldw"));
        ScriptedDialogs dialogs;
        EXPECT_FALSE(together(mine, theirs));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(round.refusal)});
        EXPECT_EQ(vehiclesOf(QString::fromUtf8(round.myPlate)), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw")), partners + (round.theirs == Customer ? 1 : 0))
            << "nothing of the clerk's save is stored";
        EXPECT_TRUE(mine.stillTyped());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 往来ID=1")), 4) << "浙A00011 and the vehicle cards' three";
}

// On the server the second save waits for the first: another workstation holds the plate's lock with
// its vehicle written and not yet committed (a repair order adding the car, say); the clerk's save
// waits for it and then finds the vehicle. On the file database the other has committed first.
TEST_P(PlateSavesTogetherTest, ASaveWaitsForAnotherWorkstationsSaveOfThePlate)
{
    struct Round
    {
        bool vehicleCard;
        const char* plate;
        const char* refusal;
    };
    const Round rounds[] = {{false, "浙C 20001", "第1行车牌号已存在,请检查!"}, {true, "浙c20002", "车牌号已存在,请检查!"}};
    int id = 500;
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.plate);
        const QString plate = QString::fromUtf8(round.plate);
        const Save mine = round.vehicleCard ? newVehicle(system(), plate) : newCustomer(system(), QStringLiteral("C%1").arg(++id), plate);
        const QString theirs = VehiclePlate::stored(plate).toUpper();
        const qint64 vehicle = ++id;
        const OtherWorkstation::Step addsTheVehicle = [theirs, vehicle](Database& db) {
            if (!ValueLock::lock(db, {ValueLock::plate(theirs)}))
                return db.Errors().Description();
            SqlCommand insert = db.Command(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号) VALUES (:id, 1, :plate)"));
            insert.bind(QStringLiteral("id"), vehicle).bind(QStringLiteral("plate"), theirs);
            return insert.Execute() == 1 ? QString() : db.Errors().Description();
        };
        ScriptedDialogs dialogs;
        EXPECT_FALSE(afterOtherWorkstation(testDb().settings(), isPg(), addsTheVehicle, [&mine] { return mine.run(); }));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(round.refusal)});
        EXPECT_EQ(vehiclesOf(plate), 1);
        EXPECT_TRUE(mine.stillTyped());
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(PlateSavesTogetherTest);
