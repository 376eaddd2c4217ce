#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

#include "ParameterCollection.h"
#include "ProgramRecord.h"
#include "SystemObject.h"
#include "UserRights.h"

class QVBoxLayout;

// What every editor component shares: the host's calls by name (Ux_Init is declared by each editor
// class with the arguments of its program type), the business form it hosts, and the events raised
// to the host.
//
// Events go to the host as Qt signals named in lower case with their arguments by position:
//   message(text)                         errmessage(text, log level, title)
//   unload(flag)                          detaile(program, record id, collection)
//   detailes(program, record id)          detailerpt(program, collection)
//   filenew(program, collection)          fileedit(program, record id, collection)
//   editform(program, record id, collection, open mode)
//   sendmessage(hWnd, message number, wParam text, lParam)
// The record id is a QVariant: an integer for ordinary documents, text where a program keys its
// records by code.
//
// attachForm() wires a hosted form's own events (FormEvents.h, found by name without regard to case)
// to the relays below; an editor class overrides the on... hooks where it answers an event itself.
//
// The editor classes register their class identifiers through registerEditorClasses() (EditorClasses.h),
// which the program calls once at start.
class EditorBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(ParameterCollection* sParameters READ sParameters WRITE setsParameters)
    Q_PROPERTY(QObject* extendcontrol READ extendcontrol)

public:
    explicit EditorBase(QWidget* parent = nullptr);
    ~EditorBase() override;

    // Releases the hosted form (its Clear first) and every reference to the run's objects. Safe to
    // call twice; the host calls it before it removes the control.
    Q_INVOKABLE virtual void Clear();

    ParameterCollection* sParameters() const { return m_sParameters; }
    // The host's collection after a start (for example the one "sID" of a record keyed by text);
    // the editor does not take ownership.
    Q_INVOKABLE virtual void setsParameters(ParameterCollection* parameters);

    // The business form inside the component; null before a successful start and after Clear.
    QObject* extendcontrol() const { return m_form; }

    // Forwards to the hosted form's IMessageUI::PostMessage; 0 when the form has none.
    Q_INVOKABLE int IMessageUI_PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam);

    // Whether the page holds changes that closing it now would lose.
    Q_INVOKABLE virtual bool isModified() { return false; }
    // Asked before the page goes without its own 关闭 (the host window closes, the program ends):
    // settles unsaved changes with the user. False when the page has to stay. Raises no unload.
    Q_INVOKABLE virtual bool queryClose() { return true; }

    SystemObject* system() const { return m_system; }
    int progId() const { return m_progId; }
    const ProgramRecord& program() const { return m_program; }
    UserRights rights() const { return m_rights; }
    // The option of the program's command line (progCommandLine: "key=value" pairs separated by
    // blanks or semicolons); empty when not given.
    QString programOption(const QString& key) const;

    // Shows or prints a print-data file that a form wrote (ReturnPrintName). The preview window
    // lives beside the report editors; whoever builds it installs it here once at start.
    using PrintFileHandler = std::function<bool(QWidget* owner, const QString& path, bool preview)>;
    static void setPrintFileHandler(PrintFileHandler handler);

signals:
    void message(const QString& text);
    void errmessage(const QString& text, int level, const QString& title);
    void unload(bool flag);
    void detaile(int progId, const QVariant& recordId, ParameterCollection* parameters);
    void detailes(int progId, const QVariant& recordId);
    void detailerpt(int progId, ParameterCollection* parameters);
    void filenew(int progId, ParameterCollection* parameters);
    void fileedit(int progId, const QVariant& recordId, ParameterCollection* parameters);
    void editform(int progId, const QVariant& recordId, ParameterCollection* parameters, int openMode);
    void sendmessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);

protected:
    // Keeps the run's objects and reads the program's record and the user's rights on it. False,
    // with the reason raised as errmessage, when the program is unknown or the user may not open it.
    bool beginStart(SystemObject* system, int progId);
    // Creates the class by identifier through the ClassRegistry as a child of this component;
    // null with the reason in *error.
    QWidget* createWidget(const QString& classId, QString* error);
    // Puts the form into the component's layout and connects its events (see the hooks below).
    void attachForm(QWidget* form);
    // Connects a picker service's EditForm (and any other object's EditForm signal) to onEditForm.
    void relayEditForm(QObject* source);
    QWidget* form() const { return m_form; }
    QVBoxLayout* mainLayout() const { return m_layout; }

    // Reports a failure to the host (errmessage with level 8 and the title "错误："), and returns false.
    bool fail(const QString& text);
    // Hands a print-data file to the installed handler; false (reported) when there is none.
    bool presentPrintFile(const QString& path, bool preview);

    // Hooks of the hosted form's events. The defaults relay to the host under the lower-case name.
    virtual void onFormMessage(const QString& text);
    virtual void onFormErrMessage(const QString& text, int level, const QString& title);
    virtual void onFormUnLoad(bool* pbReturn);
    virtual void onFormDetaile(int progId, int recordId, ParameterCollection* parameters);
    virtual void onFormFileNew(int progId, ParameterCollection* parameters);
    virtual void onFormFileEdit(int progId, int recordId, ParameterCollection* parameters);
    virtual void onFormSendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);
    virtual void onEditForm(int progId, const QVariant& recordId, ParameterCollection* parameters, int type);
    // Events the editor answers itself; the defaults do nothing.
    virtual void onFormCommand(const QString& commandName, const QVariant& commandParam, int progId, bool* cancel);
    virtual void onFormProperty(const QString& name, const QVariant& value, bool autoUpdate);
    virtual void onFormRefreshed(ParameterCollection* parameters);
    // A mouse button went down on a form's grid: button and shift as the grid codes them, x and y
    // in twips of the grid. Only forms that pass their grid along are heard.
    virtual void onFormVsMouseDown(int button, int shift, float x, float y, QWidget* grid);

private slots:
    void relayMessage(const QString& text);
    void relayErrMessage(const QString& text, int level, const QString& title);
    void relayUnLoad(bool* pbReturn);
    void relayDetaile(int progId, int recordId, ParameterCollection* parameters);
    void relayFileNew(int progId, ParameterCollection* parameters);
    void relayFileEdit(int progId, int recordId, ParameterCollection* parameters);
    void relaySendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);
    void relayEditFormEvent(int progId, const QVariant& recordId, ParameterCollection* parameters, int type);
    void relayCommand(const QString& commandName, const QVariant& commandParam, int progId, bool* cancel);
    void relayProperty(const QString& name, const QVariant& value, bool autoUpdate);
    void relayFormRefreshed(ParameterCollection* parameters);
    void relayVsMouseDown(int button, int shift, float x, float y, QWidget* grid);
    void relayPicker(PickerService* picker);

private:
    void connectEvent(QObject* source, const char* event, const char* slotSignature);
    void connectPickers();

    QPointer<SystemObject> m_system;
    int m_progId = 0;
    ProgramRecord m_program;
    UserRights m_rights;
    QPointer<QWidget> m_form;
    QPointer<ParameterCollection> m_sParameters;
    QVBoxLayout* m_layout = nullptr;
};
