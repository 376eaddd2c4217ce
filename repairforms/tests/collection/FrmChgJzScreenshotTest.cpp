#include "CollectionFixture.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

// A picture of the payment window for a person to look at: a first collection in cash with a
// member's rates and a prepayment used in part. Written only when GARAGEDESK_SCREENSHOT_DIR names
// a folder.
class FrmChgJzScreenshotTest : public CollectionFixture
{
};

TEST_P(FrmChgJzScreenshotTest, TheWindowWithAPrepayment)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    member(5, 10, 20);
    settlement(1, 1, QStringLiteral("02"), 5);
    balance(QStringLiteral("2203"), QStringLiteral("-100"));
    ScriptedDialogs dialogs;
    collect(dialogs, 1, [&](FrmChgJz& f) {
        f.textBox(9)->setText(QStringLiteral("90"));
        f.show();
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(folder + QStringLiteral("/payment-window.png")));
    });
}

GD_INSTANTIATE_DB_TEST(FrmChgJzScreenshotTest);
