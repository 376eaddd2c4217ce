/*
 * Lets a test watch and steer an add-on through environment variables and a log file alone,
 * because the object is created by class identifier and the test holds no pointer to it.
 */
#include "AddonProbe.h"

#include "ClassRegistrar.h"
#include "ExtPluginParameter.h"

#include <QFile>

#include <stdexcept>

namespace {

void note(const QString& line)
{
    // Opened and closed for each line, so earlier lines are already in the file when a later call
    // throws.
    QFile log(qEnvironmentVariable("GDTEST_ADDON_LOG"));
    if (!log.fileName().isEmpty() && log.open(QIODevice::Append))
        log.write((line + QLatin1Char('\n')).toUtf8());
}

void maybeThrow(const char* call)
{
    if (qEnvironmentVariable("GDTEST_ADDON_THROW") == QLatin1String(call))
        throw std::runtime_error("probe fault");
}

} // namespace

AddonProbe::AddonProbe(QObject* parent) : QObject(parent)
{
    note(QStringLiteral("created"));
}

bool AddonProbe::Init(SystemObject* pcSystem)
{
    // Comes before the note, so a call that throws leaves no line of its own.
    maybeThrow("Init");
    m_system = pcSystem;
    QStringList parameters;
    // The collection counts from 1.
    for (int i = 1; i <= m_parameters.Count(); ++i)
        parameters.append(m_parameters.Item(i)->Key() + QLatin1Char('=') + m_parameters.Item(i)->Value().toString());
    note(QStringLiteral("Init|") + parameters.join(QLatin1Char(';')));
    return qEnvironmentVariable("GDTEST_ADDON_INIT") != QLatin1String("false");
}

bool AddonProbe::Action(const QString&)
{
    maybeThrow("Action");
    note(QStringLiteral("Action"));
    return true;
}

bool AddonProbe::Clear()
{
    note(QStringLiteral("Clear"));
    m_system = nullptr;
    return false;
}

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    registrar->add<AddonProbe>(QStringLiteral("addonprobe.AddonProbe"));
}
