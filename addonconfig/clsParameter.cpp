/*
 * Adapts the settings window to the add-on interface: Init() keeps the system object that Action()
 * hands to a new frmConfig, Clear() lets go of it, and the registrar makes the class available
 * under its text name.
 */
#include "clsParameter.h"

#include "AddonTitle.h"
#include "ClassRegistrar.h"
#include "SystemObject.h"
#include "frmConfig.h"

#include <QApplication>

clsParameter::clsParameter(QObject* parent) : QObject(parent) {}

clsParameter::~clsParameter() = default;

bool clsParameter::Init(SystemObject* pcSystem)
{
    m_system = pcSystem;
    return true;
}

bool clsParameter::Clear()
{
    m_system = nullptr;
    return false;
}

bool clsParameter::Action(const QString& Text)
{
    Q_UNUSED(Text)
    frmConfig window(QApplication::activeWindow());
    // Returns once the window has closed; an exception from a failed read passes through to the
    // caller of Action().
    window.ux_Program(m_system);
    return true;
}

QString clsParameter::Description()
{
    return AddonTitle::text();
}

QString clsParameter::FriendlyName()
{
    return AddonTitle::text();
}

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    registrar->add<clsParameter>(QStringLiteral("addonconfig.clsParameter"));
}

#include "moc_clsParameter.cpp"
