/*
 * Signs in to an account set, loads the demonstration data into it, then opens two forms in turn
 * and saves what each one draws as a PNG. No picture is compared with a reference; the checks
 * cover only the steps that lead to a written file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "GJJY_S.h"
#include "RPT_EQ_DZD.h"
#include "SchemaBuilder.h"
#include "ScriptedDialogs.h"
#include "VSFlexGrid.h"
#include "jqTxt_S.h"

// Pictures of the demonstration lending document and of the detail ledger of its wrench for a
// person to look at: written only when GARAGEDESK_SCREENSHOT_DIR names a folder.
namespace {

class ToolScreenshotTest : public AccountSetFixture
{
};

TEST_P(ToolScreenshotTest, TheDemoLendingAndItsDetailLedger)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    // The file names carry no backend, so a second backend's run would overwrite the first one's
    // pictures; the sqlite run alone goes on.
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    ScriptedDialogs dialogs;
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    system().AppInfo()->setAppPath(programFolder().path());
    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.applyDemo()) << builder.lastError().toStdString();

    GJJY_S lending;
    ASSERT_TRUE(lending.Init(&system(), 320020, 1));
    lending.Refresh();
    lending.resize(1100, 560);
    lending.show();
    // Lets pending show and layout events run before the grab.
    QApplication::processEvents();
    // A failed save is recorded without ending the test, so the ledger is still drawn.
    EXPECT_TRUE(lending.grab().save(folder + QStringLiteral("/tool-lending.png")));

    RPT_EQ_DZD ledger;
    ASSERT_TRUE(ledger.Init(&system(), 320023));
    ledger.DoGetFormStatus(QString());
    // Value and text are both set by hand, before Refresh, as no picker runs here.
    ledger.filterBox(RPT_EQ_DZD::BoxProduct)->setValue(60);
    ledger.filterBox(RPT_EQ_DZD::BoxProduct)->setText(QStringLiteral("GJ001 扭力扳手 40-200N·m"));
    ASSERT_TRUE(ledger.Refresh());
    ledger.resize(1100, 480);
    ledger.show();
    QApplication::processEvents();
    EXPECT_TRUE(ledger.grab().save(folder + QStringLiteral("/tool-detail-ledger.png")));
}

GD_INSTANTIATE_DB_TEST(ToolScreenshotTest);

} // namespace
