#include <memory>

#include "Car.h"
#include "ScriptedDialogs.h"
#include "VehicleFixture.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

// Plates that builds comparing them as typed stored, twins by their key (浙B 77777 and 浙B77777 of
// two customers, 浙B 20001 and 浙B20001 of one), each vehicle in use. The vehicle card compares by
// the key only a plate its clerk typed or changed; one left alone refuses no change of the
// vehicle's other fields and is written back as it was stored.

namespace {

constexpr int StoredPlateCardProgram = 200021;

struct VehicleEarlierPlate
{
    int id;
    int owner;
    const char* plate;
};
constexpr VehicleEarlierPlate VehicleEarlierPlates[] = {{201, 1, "浙B 77777"}, {202, 1, "浙A12345"}, {203, 2, "浙B77777"},
                                          {204, 2, "浙a 12345"}, {205, 3, "浙B 20001"}, {206, 3, "浙B20001"}};

class CarStoredPlateTest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        if (HasFatalFailure())
            return;
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"), QStringLiteral("13900000001"));
        addPartner(2, QStringLiteral("C002"), QStringLiteral("李娜"), QStringLiteral("13900000002"));
        addPartner(3, QStringLiteral("C003"), QStringLiteral("王强"), QStringLiteral("13900000003"));
        for (const VehicleEarlierPlate& p : VehicleEarlierPlates) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名, 颜色) VALUES (%1, %2, '%3', '大众', '白色')")
                                 .arg(p.id)
                                 .arg(p.owner)
                                 .arg(QString::fromUtf8(p.plate))));
            if (p.id % 2 == 1)
                ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, 客户ID, 车牌ID) VALUES (%1, %2, %1)").arg(p.id).arg(p.owner)));
            else
                ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, sign) VALUES (%1, %1, 1)").arg(p.id)));
        }
    }

    Car& open(int vehicleId)
    {
        card = std::make_unique<Car>();
        EXPECT_TRUE(card->Init(&system(), StoredPlateCardProgram, vehicleId));
        card->Refresh();
        return *card;
    }

    // Text reaches a box as an input method commits it.
    void type(int index, const QString& text)
    {
        QLineEdit* editor = card->box(index)->editor();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
    }

    QString stored(const char* column, int id)
    {
        return scalar(QStringLiteral("select %1 from pdmcar where ID=%2").arg(QString::fromUtf8(column)).arg(id)).toString();
    }

    void expectPlatesAsStored()
    {
        for (const VehicleEarlierPlate& p : VehicleEarlierPlates)
            EXPECT_EQ(stored("车牌号", p.id), QString::fromUtf8(p.plate));
    }

    std::unique_ptr<Car> card;
};

// Each vehicle's colour and remark change, its plate left alone or retyped as it was; the plate
// stays as it was stored.
TEST_P(CarStoredPlateTest, AChangeOfAnotherFieldIsSavedAndThePlateKeptAsStored)
{
    for (const VehicleEarlierPlate& p : VehicleEarlierPlates) {
        SCOPED_TRACE(p.plate);
        Car& form = open(p.id);
        ASSERT_EQ(form.GetID(), p.id);
        ASSERT_TRUE(form.FileEdit());
        type(Car::BoxColour, QStringLiteral("红色"));
        ScriptedDialogs dialogs;
        ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored("颜色", p.id), QStringLiteral("红色"));

        ASSERT_TRUE(form.FileEdit());
        type(Car::BoxPlate, QString::fromUtf8(p.plate) + QStringLiteral(" "));
        type(Car::BoxRemark, QStringLiteral("换过轮胎"));
        ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored("备注", p.id), QStringLiteral("换过轮胎"));
    }
    expectPlatesAsStored();
}

// A plate the clerk changes is compared by its key with every other vehicle's: taking the blank out
// of 浙B 77777 meets 李娜's 浙B77777, and a new vehicle typed as a stored twin is refused too.
TEST_P(CarStoredPlateTest, AChangedOrNewPlateIsRefusedForAStoredTwinByItsKey)
{
    struct Case
    {
        int vehicle;  // 0: a new one of 张伟
        const char* plate;
    };
    for (const Case& c : {Case{201, "浙B77777"}, Case{203, "浙b 77777"}, Case{202, "浙a12345"}, Case{205, "浙B20001"},
                          Case{206, "浙b 20001"}, Case{0, "浙B 20001"}, Case{0, "浙A 12345"}}) {
        SCOPED_TRACE(c.plate);
        Car& form = open(c.vehicle > 0 ? c.vehicle : 201);
        if (c.vehicle > 0) {
            ASSERT_TRUE(form.FileEdit());
        } else {
            ASSERT_TRUE(form.FileNew());
            type(Car::BoxOwner, QStringLiteral("张伟"));
        }
        type(Car::BoxPlate, QString::fromUtf8(c.plate));
        type(Car::BoxColour, QStringLiteral("红色"));
        ScriptedDialogs dialogs;
        EXPECT_FALSE(form.FileSave());
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("车牌号已存在,请检查!")});
        EXPECT_TRUE(form.box(Car::BoxPlate)->isEnabled()) << "the card stays in edit mode";
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 6);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 颜色='红色'")), 0);
    expectPlatesAsStored();
}

// Two customers' vehicles stored alike to the character (two clerks saved the plate at one moment,
// or an earlier build stored it so), each in use: a change of either's colour saves, the plates
// kept as stored, and a plate typed as theirs is still refused.
TEST_P(CarStoredPlateTest, APlateStoredAlikeForTwoVehiclesStopsNeithersSave)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名) VALUES (207, 1, '浙A10001', '大众')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名) VALUES (208, 2, '浙A10001', '大众')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, 客户ID, 车牌ID) VALUES (207, 1, 207)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, 客户ID, 车牌ID) VALUES (208, 2, 208)")));
    ScriptedDialogs dialogs;
    for (const int id : {207, 208}) {
        SCOPED_TRACE(id);
        Car& form = open(id);
        ASSERT_TRUE(form.FileEdit());
        type(Car::BoxColour, QStringLiteral("红色"));
        EXPECT_TRUE(form.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored("颜色", id), QStringLiteral("红色"));
        EXPECT_EQ(stored("车牌号", id), QStringLiteral("浙A10001"));
    }
    for (const char* plate : {"浙A10001", "浙a 10001"}) {
        Car& form = open(201);
        ASSERT_TRUE(form.FileNew());
        type(Car::BoxOwner, QStringLiteral("张伟"));
        type(Car::BoxPlate, QString::fromUtf8(plate));
        EXPECT_FALSE(form.FileSave()) << plate;
        EXPECT_EQ(dialogs.last().text, QStringLiteral("车牌号已存在,请检查!"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 8);
}

} // namespace

GD_INSTANTIATE_DB_TEST(CarStoredPlateTest);
