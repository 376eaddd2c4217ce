#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QVariant>
#include <QtPlugin>

class QObject;
class SystemObject;
class PickerParameters;

// The interface of pickers, which the picker service shows for a lookup key.
//
// Events, declared as Qt signals by each picker in this order (FormEvents.h holds the names):
//
//   void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
//                                   // plType: OpenModeNew (innerID 0) or OpenModeEdit
//   void DoSelect();                // Objects, Value and Text hold the choice
//   void DoCancel();
class IPickerUI
{
public:
    virtual ~IPickerUI() = default;

    virtual bool Init(SystemObject* pcSystem, int plProgID, const QString& psHostName) = 0;
    virtual void Clear() = 0;
    virtual bool Refresh() = 0;
    virtual bool IsDirty() = 0;
    virtual void setIsDirty(bool RHS) = 0;
    virtual void DoGetFormStatus() = 0;
    virtual void DoSaveFormStatus() = 0;
    virtual QString Attributes(const QString& psName) = 0;
    virtual PickerParameters* Parameters() = 0;
    virtual void setParameters(PickerParameters* RHS) = 0;
    virtual QVariant Value() = 0;
    virtual void setValue(const QVariant& RHS) = 0;
    virtual QString Text() = 0;
    virtual void setText(const QString& RHS) = 0;
    // The record object (or collection of records) of the last choice or lookup. Validate starts a
    // new one and the picker keeps those it handed out as its children until it ends, so what a
    // caller read before stays as it was; a caller that keeps one longer takes it with setParent.
    // Readers in other libraries go by name (PickerObjects.h).
    virtual QObject* Objects() = 0;
    // Looks psText up without showing the picker. The two by-reference texts receive the code and
    // the name found; the result is False in every case, callers judge by those texts.
    virtual bool Validate(const QString& psSqlString, const QString& psField_Code,
                          const QString& psField_Name, const QString& psText,
                          QString& sReturnField_Code, QString& sReturnField_Name) = 0;
};

Q_DECLARE_INTERFACE(IPickerUI, GARAGEDESK_IID_IPickerUI)
