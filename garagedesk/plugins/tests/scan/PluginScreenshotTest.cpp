#include "PluginFolderFixture.h"

#include "frmPluginManager.h"
#include "frmPluginRun.h"
#include "frmPluginSMS.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTreeWidget>

// Pictures of the plug-in manager, the channel manager and the add-on runner over the probe
// plug-ins for a person to look at: written only when GARAGEDESK_SCREENSHOT_DIR names a folder
// (run under a real display server such as Xvfb).
namespace {

class PluginScreenshotTest : public PluginFolderFixture
{
protected:
    void shoot(QWidget& window, const QString& file)
    {
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QDir(m_shots).filePath(file)));
        window.hide();
    }

    QString m_shots;
};

TEST_F(PluginScreenshotTest, TheThreeWindows)
{
    m_shots = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (m_shots.isEmpty())
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(m_shots);
    placeProbes();
    writeConfig("<plugins><plugin active=\"true\"><friendlyname>时间校对</friendlyname></plugin></plugins>"
                "<messages><message active=\"加载\"><friendlyname>测试通道</friendlyname></message></messages>");
    frmPluginManager manager(&m_system);
    shoot(manager, QStringLiteral("plugin-manager.png"));
    frmPluginSMS channels(&m_system);
    shoot(channels, QStringLiteral("channel-manager.png"));
    frmPluginRun runner(&m_system);
    runner.Ux_Init(100027, QStringLiteral("外接程序"));
    shoot(runner, QStringLiteral("addon-runner.png"));
}

} // namespace
