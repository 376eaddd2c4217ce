#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "Car.h"
#include "ParameterCollection.h"
#include "ScriptedDialogs.h"
#include "VehicleFixture.h"
#include "jqTxt_S.h"

// The vehicle card compares a typed plate with the stored ones by the key of what it would store,
// the same on both backends and on a server database in SQL_ASCII: one typed as a stored plate is
// refused whatever it holds (full-width letters, blanks, the invisible marks a paste brings), and a
// full-width letter of the other case is another plate.
class CarPlateKeyTest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        if (HasFatalFailure())
            return;
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"));
        // As another program or an older build stored them.
        addVehicle(7, QStringLiteral("浙ｃ10001"), 1);
        addVehicle(8, QStringLiteral("浙B\t20002"), 1);
        addVehicle(9, QStringLiteral("浙B77777"), 1);
        addVehicle(10, QStringLiteral("鲁A12345"), 1);
        addVehicle(11, QStringLiteral("皖B6789X"), 1);
    }

    // Text reaches the box as an input method commits it.
    static void type(jqTxt_S* box, const QString& text)
    {
        QLineEdit* editor = box->editor();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
    }
};

TEST_P(CarPlateKeyTest, APlateTypedAsAStoredOneIsRefusedAndAFullWidthLetterOfTheOtherCaseIsNot)
{
    struct Case
    {
        QString plate;
        bool refused;
    };
    const Case cases[] = {
        {QStringLiteral("浙ｃ10001"), true},
        {QStringLiteral("浙B\t20002"), true},
        {QStringLiteral("浙b20002"), true},
        {QStringLiteral("浙B") + QString(19, QLatin1Char(' ')) + QStringLiteral("77777"), true},
        {QStringLiteral("\uFEFF浙B77777"), true},
        {QStringLiteral("浙B\u200B77777"), true},
        {QStringLiteral("浙B\u200C77777"), true},
        {QStringLiteral("浙B\u200D77777"), true},
        {QStringLiteral("浙B7777\u20607"), true},
        {QStringLiteral("\u200E浙B77777"), true},
        {QStringLiteral("浙B77777\u200F"), true},
        {QStringLiteral("鲁A12345"), true},
        {QStringLiteral("鲁a 12345"), true},
        {QStringLiteral("皖B6789X"), true},
        {QStringLiteral("皖b6789x"), true},
        {QStringLiteral("浙Ｃ10001"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plate.toStdString());
        auto card = std::make_unique<Car>();
        ParameterCollection parameters;
        parameters.Add(QStringLiteral("lProgID"), 200023);
        card->setDesignParameters(&parameters);
        ASSERT_TRUE(card->Init(&system(), 200021, 0));
        card->Refresh();
        ASSERT_TRUE(card->FileNew());
        type(card->box(Car::BoxOwner), QStringLiteral("张伟"));
        type(card->box(Car::BoxPlate), c.plate);
        ScriptedDialogs dialogs;
        if (!c.refused) {
            EXPECT_TRUE(card->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 车牌号='浙Ｃ10001'")), 1);
            continue;
        }
        EXPECT_FALSE(card->FileSave());
        EXPECT_EQ(dialogs.last().text, QStringLiteral("车牌号已存在,请检查!"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 6);
}

GD_INSTANTIATE_DB_TEST_WITH_ASCII(CarPlateKeyTest);
