/*
 * Implements the journalled calls of the probe plug-ins and registers their classes. A call first
 * notes its line, and because ProbeJournal::note throws when that line equals the throw switch, a
 * faulting call gets no further. The configuring calls then set the error object from the error
 * switch, and the add-on's Init takes its answer from the init switch.
 */
#include "PluginProbes.h"

#include "ClassRegistrar.h"
#include "ProbeJournal.h"

namespace {

void reportProbeError(IError& error)
{
    // Cleared even when the switch is empty, so an error from an earlier call is not reported
    // again.
    error.Clear();
    const QString text = ProbeJournal::setting(ProbeJournal::errorSwitch);
    if (!text.isEmpty())
        error.Add(1, text, QString(), QString(), QString());
}

} // namespace

ProbePluginBase::ProbePluginBase(const QString& name, const QString& kind, int style, QObject* parent)
    : QObject(parent), m_name(name), m_info(kind, style)
{
}

QString ProbePluginBase::journalName(const char* member) const
{
    // metaObject() is virtual, so a call made through the base still names the concrete class, as
    // in "RunPointPlugin.Configure".
    return QString::fromLatin1(metaObject()->className()) + QLatin1Char('.') + QLatin1String(member);
}

void ProbePluginBase::setSystem(SystemObject*)
{
    ProbeJournal::note(journalName("System"));
}

void ProbePluginBase::Clear()
{
    ProbeJournal::note(journalName("Clear"));
}

bool ProbePluginBase::Configure()
{
    ProbeJournal::note(journalName("Configure"));
    reportProbeError(m_error);
    return true;
}

bool PrintFunction::Init(SystemObject*, const QVariant& pvArg1, const QVariant& pvArg2)
{
    // toInt() gives 0 for an argument that holds no number, so two empty variants are noted as
    // "PrintFunction.Init(0,0)".
    ProbeJournal::note(QStringLiteral("PrintFunction.Init(%1,%2)").arg(pvArg1.toInt()).arg(pvArg2.toInt()));
    return true;
}

bool ProbeChannel::Init(SystemObject*, int plProgID)
{
    ProbeJournal::note(QStringLiteral("ProbeChannel.Init(%1)").arg(plProgID));
    return true;
}

bool ProbeChannel::Clear()
{
    ProbeJournal::note(QStringLiteral("ProbeChannel.Clear"));
    return true;
}

bool ProbeChannel::Setting()
{
    ProbeJournal::note(QStringLiteral("ProbeChannel.Setting"));
    reportProbeError(m_error);
    // False even when no error text is set: the caller has to look at Error() to tell a failure.
    return false;
}

bool ProbeAddon::Init(SystemObject*)
{
    ProbeJournal::note(QStringLiteral("ProbeAddon.Init"));
    // Only the exact text "false" refuses; an unset or empty switch lets Init succeed.
    return ProbeJournal::setting(ProbeJournal::initSwitch) != QLatin1String("false");
}

bool ProbeAddon::Clear()
{
    ProbeJournal::note(QStringLiteral("ProbeAddon.Clear"));
    return true;
}

bool ProbeAddon::Configure()
{
    ProbeJournal::note(QStringLiteral("ProbeAddon.Configure"));
    reportProbeError(m_error);
    return true;
}

bool ProbeAddon::Action(const QString&)
{
    ProbeJournal::note(QStringLiteral("ProbeAddon.Action"));
    return true;
}

// PluginFolderFixture::placeProbes builds the same identifiers from "pluginprobes." and the class
// name, so a class added or renamed here has to change there too.
GARAGEDESK_REGISTER_CLASSES(registrar)
{
    registrar->add<RunPointPlugin>(QStringLiteral("pluginprobes.RunPointPlugin"));
    registrar->add<SilentPlugin>(QStringLiteral("pluginprobes.SilentPlugin"));
    registrar->add<PrintFunction>(QStringLiteral("pluginprobes.PrintFunction"));
    registrar->add<PluginAndFunction>(QStringLiteral("pluginprobes.PluginAndFunction"));
    registrar->add<ProbeChannel>(QStringLiteral("pluginprobes.ProbeChannel"));
    registrar->add<ProbeAddon>(QStringLiteral("pluginprobes.ProbeAddon"));
}
