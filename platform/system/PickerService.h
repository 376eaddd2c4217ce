#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class IPickerUI;
class QDialog;
class ParameterCollection;
class PickerParameters;
class QWidget;
class SystemObject;

// The lookup service behind SystemObject::Picker(name): it creates the picker class that the
// name is registered for (xt_pickers, by class identifier), shows it modally through the dialog
// service and hands the choice back to the form that asked. A name without a picker answers
// Prepare with false, which the forms take as "no lookup here".
class PickerService : public QObject
{
    Q_OBJECT

public:
    PickerService(SystemObject* system, const QString& name, QObject* parent = nullptr);
    // A service of the class given, whatever the name is registered for.
    PickerService(SystemObject* system, const QString& name, const QString& classId, QObject* parent = nullptr);
    ~PickerService() override;

    QString name() const { return m_name; }
    // The class the name is registered for, once a Prepare has read it.
    QString classId() const { return m_classId; }

    // Makes the picker ready for the program that asks; false when the name has no picker or
    // the picker cannot be created (lastError() says why). The first Prepare reads the class the
    // name is registered for: a read the database refused is told to the clerk in the data
    // layer's words and read again at the next Prepare.
    Q_INVOKABLE bool Prepare(int progId);
    // The picker's parameters of the next lookup; null before a successful Prepare.
    PickerParameters* Parameters() const;
    // Shows the picker. On a choice text and value receive the chosen record's display text and
    // key and the result is true; on a cancel they are left as they were.
    bool Show(const QVariant& a, const QVariant& b, QString& text, QVariant& value, int mode = 0,
              const QString& extra = QString());
    // Looks typed text up without showing the picker; code and name receive what was found
    // (empty texts, or "0" and an empty name, when nothing was). The result is the picker's.
    bool ValidateText(const QString& text, const QString& text2, const QString& text3, const QString& current,
                      QString& code, QString& name);
    // The record object (or collection) of the last choice or look-up; null after a cancel. It
    // stays the picker's (IPickerUI::Objects): a form that keeps it after Clear or a Prepare for
    // another program, which end the picker, takes it with setParent.
    QObject* Selection() const { return m_selection; }
    // What the picker says of the text the last ValidateText did not find, for the box to show
    // under its own error text (a picker's `notFoundNote`, called by name); empty after a look-up
    // that found it, and from pickers that say nothing.
    QString notFoundNote() const { return m_notFoundNote; }
    // Whether the picker refuses the text the last ValidateText looked up although it knows it (a
    // stopped employee, a picker's `typedRefused`): a box that keeps unmatched text as typed
    // refuses it then.
    bool typedRefused() const { return m_typedRefused; }

    IPickerUI* picker() const { return m_picker; }
    // Shows a picker's widget modally in a window of its own under `title`, until the picker
    // signals DoSelect (accepted) or DoCancel, or Esc closes it; the widget then leaves the window,
    // hidden, its list kept for the next lookup. The window's QDialog result.
    static int showPickerWindow(QWidget* picker, const QString& title);
    // How many picker windows came up so far: a form whose lookup of typed text brought one up (a
    // choice among several records the text names) knows the clerk was asked.
    static quint64 windowsShown();
    // Esc closes the picker window as 取消 does, whichever of its controls holds the focus (a
    // search box would otherwise take it to clear its text, a grid to end an edit). A popup of
    // its own (a menu, a list) still closes first.
    static void closeOnEscape(QDialog* dialog);
    QString lastError() const { return m_error; }
    // Discards the picker (Clear, then deleted); the next Prepare creates a new one.
    void Clear();

signals:
    // A picker's request to open a record of a program (relayed from the picker's EditForm).
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);

private slots:
    void relayEditForm(int progId, const QVariant& innerId, ParameterCollection* parameters, int type);

private:
    bool readClassId();

    SystemObject* m_system = nullptr;
    QString m_name;
    QString m_classId;
    bool m_classIdRead = false;
    QPointer<QObject> m_object;
    IPickerUI* m_picker = nullptr;
    int m_progId = 0;
    QPointer<QObject> m_selection;
    QString m_notFoundNote;
    bool m_typedRefused = false;
    QString m_error;
};
