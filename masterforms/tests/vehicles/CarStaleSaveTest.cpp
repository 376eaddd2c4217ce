#include <memory>

#include "../SecondWorkstation.h"
#include "../partners/CardDriver.h"
#include "Car.h"
#include "DialogService.h"
#include "PartnerRecords.h"
#include "ScriptedDialogs.h"
#include "VehicleFixture.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

// Two cards on one vehicle, in two windows of one account set or on two workstations: the card
// that saves second loaded the vehicle before the first saved, so its save is refused, nothing of
// it is written, and it offers to read the vehicle again. A vehicle changed through a customer's
// card counts as changed too.

namespace {

constexpr int StaleSaveCardProgram = 200021;
const QString ChangedText = QStringLiteral("该记录在打开后已被其他窗口或其他用户修改，本次修改没有保存。\n是否重新读取该记录？");

class CarStaleSaveTest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        if (HasFatalFailure())
            return;
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"), QStringLiteral("13900000001"));
        addVehicle(5, QStringLiteral("浙A55555"), 1);
    }

    void TearDown() override
    {
        closeCards();
        VehicleFixture::TearDown();
    }

    void closeCards()
    {
        older.reset();
        newer.reset();
        other.reset();
    }

    std::unique_ptr<Car> openCard(SystemObject* run)
    {
        auto card = std::make_unique<Car>();
        EXPECT_TRUE(card->Init(run, StaleSaveCardProgram, 5));
        card->Refresh();
        return card;
    }

    SystemObject* secondSystem(bool ownConnection)
    {
        if (!ownConnection)
            return &system();
        other = std::make_unique<SecondWorkstation>(testDb(), programFolder(), adminName());
        return &other->system();
    }

    QString storedRemark() { return scalar(QStringLiteral("select 备注 from pdmcar where ID=5")).toString(); }

    std::unique_ptr<SecondWorkstation> other;
    std::unique_ptr<Car> older;
    std::unique_ptr<Car> newer;
};

TEST_P(CarStaleSaveTest, TheOlderCardsSaveIsRefusedAndOffersToReload)
{
    for (const bool ownConnection : {false, true}) {
        SCOPED_TRACE(ownConnection ? "two connections" : "one connection");
        ScriptedDialogs dialogs;
        older = openCard(&system());
        newer = openCard(secondSystem(ownConnection));
        ASSERT_EQ(older->GetID(), 5);
        ASSERT_EQ(newer->GetID(), 5);
        ASSERT_TRUE(older->FileEdit());
        ASSERT_TRUE(newer->FileEdit());

        const QString newerRemark = ownConnection ? QStringLiteral("另一台电脑") : QStringLiteral("另一个窗口");
        newer->box(Car::BoxRemark)->setText(newerRemark);
        ASSERT_TRUE(newer->FileSave());
        older->box(Car::BoxRemark)->setText(QStringLiteral("旧卡片"));
        older->box(Car::BoxColour)->setText(QStringLiteral("红"));
        dialogs.answer(DialogService::No);
        EXPECT_FALSE(older->FileSave());
        EXPECT_EQ(dialogs.last().text, ChangedText);
        EXPECT_EQ(storedRemark(), newerRemark);
        EXPECT_NE(scalar(QStringLiteral("select 颜色 from pdmcar where ID=5")).toString(), QStringLiteral("红"));
        EXPECT_EQ(older->state(), CardForm::State::Editing);

        dialogs.answer(DialogService::Yes);
        EXPECT_FALSE(older->FileSave());
        EXPECT_EQ(older->state(), CardForm::State::Editing);
        EXPECT_EQ(older->box(Car::BoxRemark)->Text(), newerRemark);
        older->box(Car::BoxRemark)->setText(QStringLiteral("重新读取后"));
        EXPECT_TRUE(older->FileSave());
        EXPECT_EQ(storedRemark(), QStringLiteral("重新读取后"));
        closeCards();
    }
}

// The vehicle rows a customer's card writes are versioned as the vehicle card's own: a vehicle card
// loaded before such a save does not overwrite it.
TEST_P(CarStaleSaveTest, AVehicleChangedThroughItsOwnersCardCountsAsChanged)
{
    ScriptedDialogs dialogs;
    older = openCard(&system());
    ASSERT_TRUE(older->FileEdit());
    {
        CardDriver owners(system(), PartnerRecords::Customer, 1, 200040, 1);
        ASSERT_TRUE(owners.card->RecordTop());
        ASSERT_EQ(owners.card->GetID(), 1);
        ASSERT_TRUE(owners.card->FileEdit());
        owners.grid()->SetCell(1, 2, QStringLiteral("奥迪"));
        ASSERT_TRUE(owners.card->FileSave()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    }
    older->box(Car::BoxRemark)->setText(QStringLiteral("旧卡片"));
    dialogs.answer(DialogService::No);
    EXPECT_FALSE(older->FileSave());
    EXPECT_EQ(dialogs.last().text, ChangedText);
    EXPECT_EQ(scalar(QStringLiteral("select 车名 from pdmcar where ID=5")).toString(), QStringLiteral("奥迪"));
}

// A vehicle deleted elsewhere since the card showed it is not written back.
TEST_P(CarStaleSaveTest, AVehicleDeletedElsewhereIsNotWrittenBack)
{
    ScriptedDialogs dialogs;
    older = openCard(&system());
    ASSERT_TRUE(older->FileEdit());
    ASSERT_TRUE(exec(QStringLiteral("delete from pdmcar where ID=5")));
    older->box(Car::BoxRemark)->setText(QStringLiteral("旧卡片"));
    EXPECT_FALSE(older->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该记录在打开后已被其他窗口或其他用户删除，本次修改没有保存。"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=5")), 0);
}

} // namespace

GD_INSTANTIATE_DB_TEST(CarStaleSaveTest);
