/*
 * Records a Run as one log line, then throws, fails or succeeds as the environment says.
 */
#include "ProbePlugin.h"

#include <QFile>

#include <stdexcept>

ProbePlugin::ProbePlugin(const QString& name, int style, QObject* parent) : QObject(parent), m_info(name, style)
{
}

bool ProbePlugin::Run(const QString&)
{
    const QString name = m_info.Name();
    QStringList parameters;
    // Items count from 1, so the last index is Count() itself.
    for (int i = 1; i <= m_parameters.Count(); ++i) {
        const Parameter item = m_parameters.Item(i);
        parameters.append(item.Name() + QLatin1Char('=') + item.Value().toString());
    }
    QFile log(qEnvironmentVariable("GDTEST_PLUGIN_LOG"));
    if (!log.fileName().isEmpty() && log.open(QIODevice::Append)) {
        // With parameters a=1 and b=2 and a system object set, StartProbe writes
        // "StartProbe|system|a=1;b=2".
        const QString line = name + QLatin1Char('|') + (m_system ? QStringLiteral("system") : QStringLiteral("nosystem"))
                             + QLatin1Char('|') + parameters.join(QLatin1Char(';')) + QLatin1Char('\n');
        log.write(line.toUtf8());
    }
    // Checked after the logging, so a Run that throws or fails still leaves its line.
    if (qEnvironmentVariable("GDTEST_PLUGIN_THROW") == name)
        throw std::runtime_error("probe fault");
    if (qEnvironmentVariable("GDTEST_PLUGIN_FAIL") == name) {
        m_error.set(name + QStringLiteral("不允许"));
        return false;
    }
    return true;
}
