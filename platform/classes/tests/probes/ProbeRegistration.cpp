/*
 * Adds Gadget and Panel to the registrar passed in, each under a "probes." name.
 */
#include "Gadget.h"
#include "Panel.h"

#include <ClassRegistrar.h>

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    registrar->add<Gadget>(QStringLiteral("probes.Gadget"));
    registrar->add<Panel>(QStringLiteral("probes.Panel"));
}
