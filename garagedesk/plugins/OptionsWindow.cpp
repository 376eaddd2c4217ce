/*
 * Writes the action record before frmParameter is built, so the entry precedes whatever the window
 * itself does.
 */
#include "OptionsWindow.h"

#include "StartupHooks.h"
#include "frmParameter.h"

void showOptionsWindow(QWidget* owner, SystemObject* system, int progId, const QString& caption)
{
    StartupHooks::LogAction(QStringLiteral("点击进入[") + caption + QStringLiteral("]"), progId);
    frmParameter options(system, owner);
    options.Ux_Init(progId, caption);
}
