/*
 * Saves a picture of the settings window as a PNG file named after the test parameter, and skips
 * itself unless GD_SHOT_DIR names a folder.
 */
#include "AccountSetFixture.h"
#include "ScriptedDialogs.h"
#include "clsParameter.h"

#include <gtest/gtest.h>

namespace {
class ShotTempTest : public AccountSetFixture
{
};
TEST_P(ShotTempTest, Shot)
{
    const QString dir = qEnvironmentVariable("GD_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP();
    ScriptedDialogs dialogs;
    clsParameter addon;
    addon.Init(&system());
    // Taken in the callback, because the window is closed by the time Action() returns.
    dialogs.onModal([&](QWidget* w) { w->grab().save(dir + QStringLiteral("/addon-") + GetParam() + QStringLiteral(".png")); });
    addon.Action(QString());
}
GD_INSTANTIATE_DB_TEST(ShotTempTest);
} // namespace
