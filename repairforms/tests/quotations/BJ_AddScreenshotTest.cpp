#include "BJAddFixture.h"

#include <QDir>
#include <QPixmap>

#include "QxLines.h"

// Pictures of the quotation's entry form, one per line tab, for a person to look at: written only
// when GARAGEDESK_SCREENSHOT_DIR names a folder (run under a real display server such as Xvfb).
class BJ_AddScreenshotTest : public BJAddFixture
{
};

TEST_P(BJ_AddScreenshotTest, ANewQuotationWithItsThreeKindsOfLines)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(BJBox::Plate, QStringLiteral("浙A67890"));
    leave(BJBox::Plate);
    type(BJBox::Mileage, QStringLiteral("23500"));
    typeCell(QxLines::Items, 1, 1, QStringLiteral("JX001"));
    typeCell(QxLines::Items, 2, 1, QStringLiteral("JX002"));
    typeCell(QxLines::Parts, 1, 1, QStringLiteral("FD001"));
    typeCell(QxLines::Parts, 1, 5, QStringLiteral("2"));
    typeCell(QxLines::Parts, 2, 1, QStringLiteral("YP001"));
    typeCell(QxLines::Fees, 1, 1, QStringLiteral("ZX002"));
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        QTabBar* bar = form->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kind).center());
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/quotation-new-%1.png").arg(kind)));
    }
    ASSERT_TRUE(form->FileSave());
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/quotation-saved.png")));
}

GD_INSTANTIATE_DB_TEST(BJ_AddScreenshotTest);
