/*
 * Checks that the demonstration data fits the programs that show it. The fixture applies the demo
 * set on top of the vehicle fixture, then the tests follow menu rows to program records and
 * classes, open the card in the editor, and count what the list and the reminder report load. With
 * a folder named in the environment, two of the tests also save pictures of the windows.
 */
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <memory>

#include "Car.h"
#include "Car_Yj.h"
#include "ClassRegistry.h"
#include "IDesignUI.h"
#include "IFormUI.h"
#include "IMessageUI.h"
#include "IPickerUI.h"
#include "IReportUI.h"
#include "ProgramRecord.h"
#include "SchemaBuilder.h"
#include "VSFlexGrid.h"
#include "VehicleFixture.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "oedit.h"

namespace {

// The demonstration account set: its vehicle programs open from their menu rows and show the
// demonstration vehicles.
class DemoProgramsTest : public VehicleFixture
{
protected:
    // applyDemo() works on the database that the base SetUp has prepared, so it has to come second
    // and is skipped if that failed. On failure the builder's own error text goes into the test
    // output.
    void SetUp() override
    {
        VehicleFixture::SetUp();
        if (HasFatalFailure())
            return;
        SchemaBuilder builder(db());
        ASSERT_TRUE(builder.applyDemo()) << builder.lastError().toStdString();
    }
};

// Follows the chain a menu click depends on: menu code to program number, program record to class
// name, class name to an object from the registry, and that object to the interface its host casts
// it to. A break at one link fails here with the menu code in the trace.
TEST_P(DemoProgramsTest, EveryVehicleMenuProgramIsServedByItsClass)
{
    struct Expected { const char* menu; int program; const char* interfaceName; };
    const Expected programs[] = {
        {"010101", 200023, "IFormUI"}, {"010102", 200021, "IFormUI"}, {"010103", 200022, "IReportUI"}};
    for (const Expected& expected : programs) {
        SCOPED_TRACE(expected.menu);
        EXPECT_EQ(scalar(QStringLiteral("select progID from xt_menu where menucode=:m and parent='0101'"),
                         {{QStringLiteral("m"), QString::fromLatin1(expected.menu)}}).toInt(), expected.program);
        ProgramRecord program(&db());
        ASSERT_TRUE(program.Load(expected.program));
        // The registry hands over a plain QObject that the caller owns, so each form is deleted at
        // the end of its pass.
        std::unique_ptr<QObject> form(ClassRegistry::instance().create(program.ClassName()));
        ASSERT_TRUE(form) << program.ClassName().toStdString();
        EXPECT_TRUE(qobject_cast<IDesignUI*>(form.get()));
        if (QLatin1String(expected.interfaceName) == QLatin1String("IReportUI"))
            EXPECT_TRUE(qobject_cast<IReportUI*>(form.get()));
        else
            EXPECT_TRUE(qobject_cast<IFormUI*>(form.get()));
    }
    // The registry also serves record classes without a window. The property is looked up by name,
    // so its spelling is part of what callers rely on.
    std::unique_ptr<QObject> record(ClassRegistry::instance().create(QStringLiteral("masterforms.clsWldw")));
    EXPECT_TRUE(record && record->property("l往来ID").isValid());
}

TEST_P(DemoProgramsTest, TheEditorOpensTheCardOnADemoVehicle)
{
    oedit editor;
    editor.resize(900, 640);
    // The third argument is the record to open, here vehicle 1, which GetID() confirms below. The
    // list in the next test passes 0 because it shows no single record.
    ASSERT_TRUE(editor.Ux_Init(&system(), 200021, 1, 0, nullptr));
    auto* card = editor.findChild<Car*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetID(), 1);
    EXPECT_EQ(card->box(Car::BoxPlate)->Text(), QStringLiteral("浙A12345"));
    EXPECT_EQ(card->box(Car::BoxOwner)->Text(), QStringLiteral("张伟"));
    EXPECT_EQ(card->reminderGrid()->CellValue(1, 1).toString(), QStringLiteral("年检"));

    // Looked at under Xvfb: GARAGEDESK_SHOTS names the folder the picture goes to.
    editor.show();
    const QPixmap shot = editor.grab();
    EXPECT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("GARAGEDESK_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        // The test parameter is part of the file name, so runs against different databases do not
        // overwrite each other's picture.
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/vehicle-card-%1.png").arg(GetParam())));
    }
}

// Loads the list through the editor window but the report directly, so Init and Refresh are called
// here by hand. In both grids the fixed rows are subtracted first, so that the counts of 4
// vehicles and 3 reminders do not include the header.
TEST_P(DemoProgramsTest, TheListAndTheReportShowTheDemoVehicles)
{
    oedit list;
    list.resize(1000, 560);
    ASSERT_TRUE(list.Ux_Init(&system(), 200023, 0, 0, nullptr));
    auto* grid = list.findChild<VSFlexGrid*>(QStringLiteral("Vs"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Rows() - grid->FixedRows(), 4);

    Car_Yj report;
    report.resize(1000, 480);
    ASSERT_TRUE(report.Init(&system(), 200022));
    ASSERT_TRUE(report.Refresh());
    // The overdue demo reminders (the one of 2030 and the one without a date are not due).
    EXPECT_EQ(report.grid()->Rows() - report.grid()->FixedRows(), 3);

    const QString folder = qEnvironmentVariable("GARAGEDESK_SHOTS");
    if (!folder.isEmpty()) {
        list.show();
        report.show();
        EXPECT_TRUE(list.grab().save(folder + QStringLiteral("/vehicle-list-%1.png").arg(GetParam())));
        EXPECT_TRUE(report.grab().save(folder + QStringLiteral("/vehicle-reminders-%1.png").arg(GetParam())));
    }
}

GD_INSTANTIATE_DB_TEST(DemoProgramsTest);

} // namespace
