#pragma once

#include "ErrorInfo.h"
#include "ExtPluginParameters.h"
#include "IExtPluginUI.h"

#include <QObject>

// The add-on that the tests run from add-on menu items. It writes one line per call to the file
// GDTEST_ADDON_LOG names ("created", "Init|<parameters>", "Action", "Clear"); GDTEST_ADDON_INIT=false
// makes Init refuse, GDTEST_ADDON_THROW=<call> makes that call throw.
class AddonProbe : public QObject, public IExtPluginUI
{
    Q_OBJECT
    Q_INTERFACES(IExtPluginUI)

public:
    explicit AddonProbe(QObject* parent = nullptr);

    bool Init(SystemObject* pcSystem) override;
    bool Clear() override;
    bool Configure() override { return false; }
    ExtPluginParameters* Parameters() override { return &m_parameters; }
    bool Action(const QString& Text) override;
    bool Help() override { return false; }
    IError* Error() override { return &m_error; }
    QString Description() override { return QStringLiteral("测试插件"); }
    QString FriendlyName() override { return QStringLiteral("测试插件"); }
    QString Author() override { return QStringLiteral("garagedesk"); }

private:
    SystemObject* m_system = nullptr;
    ExtPluginParameters m_parameters;
    ErrorInfo m_error;
};
