#include "DispatchFixture.h"

#include <QDir>
#include <QPixmap>

#include "PGD_Add.h"

// A picture of the dispatch entry form for a person to look at: the demo order's repair item
// handed to two employees, shown one row per employee. Written only when GARAGEDESK_SCREENSHOT_DIR
// names a folder (run under a real display server such as Xvfb).
class PGD_AddScreenshotTest : public DispatchFixture
{
};

TEST_P(PGD_AddScreenshotTest, TheDispatchWithTwoEmployees)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    PGD_Add form;
    ASSERT_TRUE(form.Init(&system(), DispatchProgram, 2));
    form.Refresh();
    form.resize(1000, 560);
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.FileEdit());
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(folder + QStringLiteral("/work-dispatch.png")));
    form.Clear();
}

GD_INSTANTIATE_DB_TEST(PGD_AddScreenshotTest);
