/*
 * Collects the mobile numbers from the tool's parameters, reads one channel's class identifier
 * from the settings and passes both to sendThrough, stopping with a message when no channel is
 * named.
 */
#include "clsFormSend.h"

#include "AppSettings.h"
#include "PhoneNumbers.h"
#include "SystemObject.h"
#include "TextNotifyClasses.h"

TEXTNOTIFY_CLASS(clsFormSend);

clsFormSend::clsFormSend(QObject* parent) : SendTool(parent) {}

bool clsFormSend::Action(const QString&)
{
    beginAction();
    const QString mobiles = PhoneNumbers::fromParameters(Parameters(), true);
    const QVariant setting = system() && system()->AppSettings()
                                 ? system()->AppSettings()->Item(QStringLiteral("settings.sms"))
                                 : QVariant();
    // Null also stands for a missing system or settings object. A setting of blanks only is not
    // null, and gets the other message after trimming.
    if (setting.isNull()) {
        tell(QStringLiteral("短息接口不存在，请联系供应商！"));
        return false;
    }
    const QString classId = setting.toString().trimmed();
    if (classId.isEmpty()) {
        tell(QStringLiteral("未配置短息接口参数！"));
        return false;
    }
    // The form's document belongs to no channel program: channels read their settings row alike.
    sendThrough(classId, 0, mobiles);
    return false;
}

#include "moc_clsFormSend.cpp"
