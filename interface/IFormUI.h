#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QVariant>
#include <QtPlugin>

class SystemObject;
class CheckParameters;

// The document commands through which an editor drives a document, card or list form. Results are
// True when the form did the work and False when it did nothing or failed.
//
// Events. A form is a QWidget and declares, as Qt signals, the events of its own event set, with
// these names and this argument order (FormEvents.h holds the names; a form declares only those it
// has). By-pointer arguments are by-reference arguments of the event: connect them directly.
//
//   void Message(const QString& psMsg);                      // status text; empty clears it
//   void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle); // plLevel: LogLevel
//   void SystemRebuild(const QString& psSystem, ParameterCollection* cParameters);
//   void FormRefreshed(ParameterCollection* cParameters);    // may be null
//   void Property(const QString& psName, const QVariant& psValue, bool pbAutoUpdate);
//   void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam); // FormMessage.h
//   void filenew(int plCzID, ParameterCollection* cParameters);
//   void fileedit(int plCzID, int plID, ParameterCollection* cParameters);
//   void Detaile(int plCzID, int plID, ParameterCollection* cParameters);
//   void UnLoad(bool* pbReturn);                             // true asks the host to close the form
//   void Command(const QString& commandName, const QVariant& commandParam, int ProgID, bool* Cancel);
//   void VsMouseDown(int Button, int Shift, float x, float Y);
//   void VsMouseDown(int Button, int Shift, float x, float Y, QWidget* VS); // lists that pass their grid
//
// Command's commandParam is text for most commands ("check", "uncheck", "find", "filter",
// "preview", "print", "tool", "onpopuptool") and the grid as a QObject* for the grid menu's
// commands ("copycell", "showvslist", "saveasxls", "Render"). VsMouseDown's values are only
// reported, so they travel by value.
class IFormUI
{
public:
    virtual ~IFormUI() = default;

    virtual bool Init(SystemObject* pcSystem, int plCzID, int plID) = 0;
    virtual bool Clear() = 0;
    virtual bool FileNew() = 0;
    virtual bool FileNewNext() = 0;
    virtual bool FileEdit() = 0;
    virtual bool FileDelete() = 0;
    virtual bool FileSave() = 0;
    virtual bool FileCancel() = 0;
    // pvData: null, or the criteria of the editor's find or filter dialog (a three-level list).
    virtual bool Find(const QVariant& pvData) = 0;
    virtual bool FindNext() = 0;
    virtual bool Filter(const QVariant& pvData) = 0;
    virtual bool Refresh() = 0;
    virtual bool RecordTop() = 0;
    virtual bool RecordPrevious() = 0;
    virtual bool RecordNext() = 0;
    virtual bool RecordBottom() = 0;
    virtual bool Check(CheckParameters* objCheckParameters) = 0;
    virtual bool UnCheck(CheckParameters* objCheckParameters) = 0;
    virtual bool DoPrint(bool pbRealPrint) = 0;
    virtual bool PrintSetup() = 0;
    virtual bool Help() = 0;
    virtual bool DoSetStatus(const QString& psStatusName, bool pbStatus) = 0;
    virtual int GetID() = 0;
    virtual bool CheckStatus(const QString& psStatusName) = 0;
    virtual QString ReturnPrintName() = 0;
    virtual bool IsDirty() = 0;
    virtual void DoGetFormStatus() = 0;
    virtual void DoSaveFormStatus() = 0;
    virtual QString Attributes(const QString& psName) = 0;
};

Q_DECLARE_INTERFACE(IFormUI, GARAGEDESK_IID_IFormUI)
