#pragma once

#include "InterfaceIds.h"

#include <QWidgetList>
#include <QtPlugin>

class ParameterCollection;

// The design side that every form, picker, report and panel carries: its controls and the start
// parameters the editor hands over before Init ("backcolor" and the keys of the event that opened
// the form).
//
// The parameter property is DesignParameters here, not Parameters: reports, pickers and panels
// implement this interface beside one whose Parameters means something else (IReportUI's kept
// collection, IPickerUI's PickerParameters, IPropUI's PanelParameters), and one C++ class cannot
// carry two members of the same name and signature with different behaviour.
class IDesignUI
{
public:
    virtual ~IDesignUI() = default;

    virtual QWidgetList Controls() = 0;
    virtual ParameterCollection* DesignParameters() = 0;
    virtual void setDesignParameters(ParameterCollection* RHS) = 0;
};

Q_DECLARE_INTERFACE(IDesignUI, GARAGEDESK_IID_IDesignUI)
