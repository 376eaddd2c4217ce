#pragma once

#include "ErrorInfo.h"
#include "ParameterCollection.h"
#include "PluginInfo.h"
#include "_IPlugUI.h"

#include <QObject>

// A run-point plug-in for the tests. What it does is steered by the environment:
// GDTEST_PLUGIN_LOG names a file that gets one line per Run ("name|system|key=value;..."),
// GDTEST_PLUGIN_FAIL names a plug-in whose Run fails with "<name>不允许", and GDTEST_PLUGIN_THROW
// one whose Run throws.
class ProbePlugin : public QObject, public _IPlugUI
{
    Q_OBJECT
    Q_INTERFACES(_IPlugUI)

public:
    ProbePlugin(const QString& name, int style, QObject* parent);

    QString Name() override { return m_info.Name(); }
    bool Run(const QString& Text) override;
    void setSystem(SystemObject* RHS) override { m_system = RHS; }
    void Clear() override { m_system = nullptr; }
    ParameterCollection* Parameters() override { return &m_parameters; }
    IError* Error() override { return &m_error; }
    PluginInfo* Info() override { return &m_info; }
    bool Configure() override { return false; }
    QString Description() override { return m_info.Name(); }

private:
    SystemObject* m_system = nullptr;
    ParameterCollection m_parameters;
    ErrorInfo m_error;
    PluginInfo m_info;
};
