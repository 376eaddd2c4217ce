#include "QxAddFixture.h"

#include <QDir>
#include <QPixmap>

#include "QxLines.h"

// Pictures of the repair order's entry form, one per line tab, for a person to look at: written
// only when GARAGEDESK_SCREENSHOT_DIR names a folder (run under a real display server such as Xvfb).
class Qx_AddScreenshotTest : public QxAddFixture
{
};

TEST_P(Qx_AddScreenshotTest, TheOrderWithItsThreeKindsOfLines)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    // The audited order as it is shown, then the filled one being edited, each of its tabs.
    open(2);
    show();
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/repair-order-audited.png")));
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        QTabBar* bar = form->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kind).center());
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/repair-order-%1.png").arg(kind)));
    }
}

GD_INSTANTIATE_DB_TEST(Qx_AddScreenshotTest);
