#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "../PlateTwins.h"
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
        int id = 6;
        for (const QString& plate : PlateTwins::stored())
            addVehicle(++id, plate, 1);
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
    for (const PlateTwins::Typed& c : PlateTwins::typed()) {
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
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 7);
}

GD_INSTANTIATE_DB_TEST_WITH_ASCII(CarPlateKeyTest);
