#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

// The probe plug-ins and the tests meet through properties of the application object, which both
// sides of the library boundary share: the probes append what was called to the journal and read
// how to behave from the switches.
namespace ProbeJournal {

inline constexpr const char* journalName = "gdtestPluginJournal";
// The error text a probe reports after Configure or Setting.
inline constexpr const char* errorSwitch = "gdtestProbeError";
// "<Class>.<member>" that throws.
inline constexpr const char* throwSwitch = "gdtestProbeThrow";
// "false" makes the add-on's Init refuse.
inline constexpr const char* initSwitch = "gdtestProbeInit";

inline void clear()
{
    QCoreApplication::instance()->setProperty(journalName, QStringList());
    QCoreApplication::instance()->setProperty(errorSwitch, QString());
    QCoreApplication::instance()->setProperty(throwSwitch, QString());
    QCoreApplication::instance()->setProperty(initSwitch, QString());
}

inline QStringList lines()
{
    return QCoreApplication::instance()->property(journalName).toStringList();
}

inline QString setting(const char* name)
{
    return QCoreApplication::instance()->property(name).toString();
}

inline void set(const char* name, const QString& value)
{
    QCoreApplication::instance()->setProperty(name, value);
}

inline void note(const QString& line)
{
    QStringList all = lines();
    all.append(line);
    QCoreApplication::instance()->setProperty(journalName, all);
    if (setting(throwSwitch) == line)
        throw std::runtime_error("probe fault");
}

} // namespace ProbeJournal
