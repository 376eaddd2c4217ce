#include "MainWindowStartup.h"

#include "Button2.h"
#include "ClassRegistry.h"
#include "EditorClasses.h"
#include "bMain.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "frmPluginRun.h"
#include "oalert.h"

#include <stdexcept>

namespace {

QWidget* openMainWindow()
{
    auto* window = new frmMain(gSystem, gSecurity);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->Form_Load())
        return window;
    // A window that could not load is of no use hidden: the start-up reports it and ends the run,
    // with the reason when the load has not shown it already.
    const QString reason = window->loadFailureShown() ? QString() : window->loadFailure();
    delete window;
    if (!reason.isEmpty())
        throw std::runtime_error((QStringLiteral("主窗体加载失败：") + reason).toStdString());
    return nullptr;
}

void openAlertWindow(QWidget* mainWindow)
{
    auto* main = qobject_cast<frmMain*>(mainWindow);
    if (!main)
        return;
    Button2* alertButton = main->controls().ImgBtn.value(5);
    // Most days there is no report to alert the user to: then the window is not made at all, and
    // nothing of it reaches the log, since nothing failed. A list that cannot be read is left to
    // the window to report.
    QString error;
    const bool anything = !oalert::loadAlertPrograms(gSystem, &error).isEmpty() || !error.isEmpty();
    bool opened = false;
    frmEdit* alert = nullptr;
    if (anything) {
        alert = new frmEdit(gSystem, main);
        alert->setQuietStartFailure(true);
        opened = alert->Ux_Init(0, QStringLiteral("预警"), 220, QVariant::fromValue<short>(0), nullptr, 0);
    }
    if (alertButton) {
        alertButton->setValue(opened);
        alertButton->setEnabled(opened);
    }
    if (opened)
        alert->bringForward();
}

} // namespace

void installMainWindow()
{
    registerEditorClasses(ClassRegistry::instance());
    StartupWindows& windows = startupWindows();
    windows.openMainWindow = openMainWindow;
    windows.openAlertWindow = openAlertWindow;
    installPluginRunWindow();
}

void installPluginRunWindow()
{
    frmMain::setPluginRunWindow([](int progId, const QString& caption, QWidget* owner) {
        frmPluginRun::showFor(gSystem, progId, caption, owner);
    });
}
