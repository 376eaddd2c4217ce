/*
 * Provides a plug-in library with two probes, styles 100 and 101, whose Run is inherited from
 * ProbePlugin.
 */
#include "ProbePlugin.h"

#include "ClassRegistrar.h"

class StartProbe : public ProbePlugin
{
public:
    // Run compares this name with GDTEST_PLUGIN_FAIL and GDTEST_PLUGIN_THROW, in exact letter
    // case.
    explicit StartProbe(QObject* parent = nullptr) : ProbePlugin(QStringLiteral("StartProbe"), 100, parent) {}
};

class LoadedProbe : public ProbePlugin
{
public:
    explicit LoadedProbe(QObject* parent = nullptr) : ProbePlugin(QStringLiteral("LoadedProbe"), 101, parent) {}
};

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    registrar->add<StartProbe>(QStringLiteral("startprobe.StartProbe"));
    registrar->add<LoadedProbe>(QStringLiteral("startprobe.LoadedProbe"));
}
