#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QtPlugin>

class SystemObject;
class PanelParameters;

// The interface of property panels shown beside a document. The host puts the values the panel
// needs into the items of Parameters (or sets a PanelParameters of its own) and calls Refresh.
//
// Event, declared as a Qt signal by each panel:
//
//   void VsMouseDown(int Button, int Shift, float X, float Y);
class IPropUI
{
public:
    virtual ~IPropUI() = default;

    virtual PanelParameters* Parameters() = 0;
    virtual void setParameters(PanelParameters* RHS) = 0;
    virtual void Refresh() = 0;
    virtual bool Init(SystemObject* pcSystem, int plProgID, const QString& psCommnadLine) = 0;
    virtual bool Clear() = 0;
};

Q_DECLARE_INTERFACE(IPropUI, GARAGEDESK_IID_IPropUI)
