#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QtPlugin>

class ToolMenu;

// A form's own tools menu: the editor shows the menu that Tools builds (the caller owns it) and
// calls Action with the key of the item the user chose.
class IFormToolUI
{
public:
    virtual ~IFormToolUI() = default;

    virtual ToolMenu* Tools() = 0;
    virtual bool Action(const QString& psKey) = 0;
};

Q_DECLARE_INTERFACE(IFormToolUI, GARAGEDESK_IID_IFormToolUI)
