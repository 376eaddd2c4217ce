#include "JsAddFixture.h"

#include <QDir>
#include <QPixmap>

#include "QxLines.h"

// Pictures of the settlement's entry form built from the demo's audited repair order, one per line
// tab, for a person to look at: written only when GARAGEDESK_SCREENSHOT_DIR names a folder.
class Js_AddScreenshotTest : public JsAddFixture
{
};

TEST_P(Js_AddScreenshotTest, ASettlementOfTheAuditedDemoOrder)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    open(0, AuditedOrder);
    ASSERT_TRUE(form->FileNew());
    show();
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        QTabBar* bar = form->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kind).center());
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/settlement-new-%1.png").arg(kind)));
    }
    ASSERT_TRUE(form->FileSave());
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/settlement-saved.png")));
}

GD_INSTANTIATE_DB_TEST(Js_AddScreenshotTest);
