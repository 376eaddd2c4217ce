#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QVariant>
#include <QtPlugin>

class QWidget;
class SystemObject;
class ParameterCollection;

// The interface of report controls (tool reports, member list, alert and due-date reports).
//
// Events, declared as Qt signals by each report in this order (FormEvents.h holds the names):
//
//   void Message(const QString& psMsg);
//   void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
//   void Detaile(int plCzID, int plID, ParameterCollection* cParameters);
//   void VsMouseDown(int Button, int Shift, float X, float Y);
//   void Property(const QString& psName, const QVariant& psValue, bool pbAutoUpdate); // some reports
//   void RefreshGetGridStatus();    // the result grid was just rebuilt
class IReportUI
{
public:
    virtual ~IReportUI() = default;

    virtual bool Init(SystemObject* pcSystem, int plCzID) = 0;
    virtual bool Clear() = 0;
    virtual bool Find(const QVariant& pvData) = 0;
    virtual bool FindNext() = 0;
    virtual bool Filter(const QVariant& pvData) = 0;
    virtual bool Refresh() = 0;
    virtual bool RecordTop() = 0;
    virtual bool RecordPrevious() = 0;
    virtual bool RecordNext() = 0;
    virtual bool RecordBottom() = 0;
    virtual bool DoPrint(bool pbRealPrint) = 0;
    virtual bool PrintSetup() = 0;
    virtual bool Help() = 0;
    virtual QString ReturnPrintName() = 0;
    // psFile: the form-status file the host names.
    virtual void DoGetFormStatus(const QString& psFile) = 0;
    virtual void DoSaveFormStatus(const QString& psFile) = 0;
    virtual QString Attributes(const QString& psName) = 0;
    // The report's result grid, for the host's own grid functions.
    virtual QWidget* oTable() = 0;
    // The parameters of the Detaile event that opened the report, handed over before
    // DoGetFormStatus. Distinct from IDesignUI::DesignParameters.
    virtual ParameterCollection* Parameters() = 0;
    virtual void setParameters(ParameterCollection* RHS) = 0;
};

Q_DECLARE_INTERFACE(IReportUI, GARAGEDESK_IID_IReportUI)
