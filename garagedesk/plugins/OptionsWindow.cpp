#include "OptionsWindow.h"

#include "DialogService.h"
#include "StartupHooks.h"

// Until the options window is built in, the entry says so rather than do nothing.
void showOptionsWindow(QWidget*, SystemObject*, int progId, const QString& caption)
{
    StartupHooks::LogAction(QStringLiteral("点击进入[") + caption + QStringLiteral("]"), progId);
    DialogService::MsgBox(QStringLiteral("该菜单功能未完成！"), DialogService::Exclamation, QStringLiteral("提示："));
}
