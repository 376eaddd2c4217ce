#pragma once

#include "EditorBase.h"
#include "IMessageUI.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>

// The business form inside a recording editor: it keeps every message it receives.
class RecordingForm : public QWidget, public IMessageUI
{
    Q_OBJECT
    Q_INTERFACES(IMessageUI)

public:
    explicit RecordingForm(QWidget* parent = nullptr) : QWidget(parent) {}
    ParameterCollection* MessageParameters() override { return nullptr; }
    void setMessageParameters(ParameterCollection*) override {}
    int PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam) override;

    QStringList received;      // "hWnd|wMsg|wParam|lParam"
    bool fail = false;         // throws instead of receiving
};

// An editor component for the hosts' tests, registered under every editor class identifier. It
// records each start (which class, which Ux_Init, the arguments and the parameters it was given),
// answers what the test asks, and raises the events the test asks for, during its start or later.
class RecordingEditor : public EditorBase
{
    Q_OBJECT

public:
    struct Start
    {
        QString classId;
        int arity = 0;          // arguments of the Ux_Init that was called
        int progId = 0;
        QVariant id;
        int openMode = -1;
        QString caption;
        QStringList parameters; // "name=value" of the collection given
    };

    RecordingEditor(const QString& classId, QWidget* parent);

    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID, const QVariant& ID, int OpenMode,
                             ParameterCollection* cParameters);
    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID, const QString& Caption, ParameterCollection* cParameters);
    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID, ParameterCollection* cParameters);
    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID);
    void setsParameters(ParameterCollection* parameters) override;
    void Clear() override;

    // Raises an event by its lower-case name with its arguments, as a component does.
    void raise(const QString& name, const QVariantList& arguments);

    // Unsaved changes as the test sets them; queryClose answers mayClose.
    bool isModified() override { return modified; }
    bool queryClose() override;
    bool modified = false;
    bool mayClose = true;

    RecordingForm* recordingForm() const { return m_form; }
    QString classId() const { return m_classId; }
    QStringList sParametersSeen;
    int clears = 0;

    // What the next starts do.
    static bool startResult;
    static std::function<void(RecordingEditor*)> duringStart;
    static QList<Start> starts;
    static QList<QPointer<RecordingEditor>> instances;
    // The editors asked by queryClose, in order: their names, " (hidden)" added when the page
    // was not on show as it asked.
    static QStringList questions;
    static void reset();
    // Registers the recorder under every editor class identifier.
    static void registerEverywhere();

private:
    bool begin(int arity, int progId, const QVariant& id, int openMode, const QString& caption,
               ParameterCollection* parameters);

    QString m_classId;
    RecordingForm* m_form = nullptr;
};
