/*
 * Provides a plug-in library with two probes that differ only in name and style number; what they
 * do when run comes from ProbePlugin.
 */
#include "ProbePlugin.h"

#include "ClassRegistrar.h"

class LoginOpenProbe : public ProbePlugin
{
public:
    explicit LoginOpenProbe(QObject* parent = nullptr) : ProbePlugin(QStringLiteral("LoginOpenProbe"), 301, parent) {}
};

class LoginCheckProbe : public ProbePlugin
{
public:
    explicit LoginCheckProbe(QObject* parent = nullptr) : ProbePlugin(QStringLiteral("LoginCheckProbe"), 302, parent) {}
};

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    // The part after the dot repeats the name given to the constructor.
    registrar->add<LoginOpenProbe>(QStringLiteral("loginprobe.LoginOpenProbe"));
    registrar->add<LoginCheckProbe>(QStringLiteral("loginprobe.LoginCheckProbe"));
}
