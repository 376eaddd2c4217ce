#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class ParameterCollection;
class SystemObject;
class QWidget;

// The editor components the hosts create by program type, how they are started through their
// Ux_Init, and how their events reach a host.
class EditorComponents
{
public:
    enum class Host { Tab, Window };

    // The class identifier of the component of a program type; empty when the type has none.
    static QString classIdFor(int progType, Host host);

    // What a host hands a component's Ux_Init; each type takes the arguments it needs.
    struct StartArguments
    {
        SystemObject* system = nullptr;
        int progId = 0;
        QVariant id = 0;
        int openMode = 0;
        QString caption;
        ParameterCollection* parameters = nullptr;
    };
    // Calls Ux_Init with the arguments of the program type. True when it answered True; a call
    // that cannot be made is false with the reason in *error.
    static bool start(QObject* editor, int progType, Host host, const StartArguments& arguments, QString* error);

    // Hands every event the editor raises to the handler as its name and arguments by position.
    using EventHandler = std::function<void(QObject* sender, const QString& name, const QVariantList& arguments)>;
    static void connectEvents(QObject* editor, QObject* context, EventHandler handler);

    // Clear on the editor, if it has one; failures stay inside.
    static void clear(QObject* editor);

    // Whether the editor's page holds unsaved changes; false for an editor that cannot tell.
    static bool isModified(QObject* editor);
    // Lets the editor settle its unsaved changes with the user before its host goes (its own
    // question, the one its 关闭 asks). False when it has to stay; an editor without the call may go.
    static bool queryClose(QObject* editor);

    // An editor that did not start: the log record both hosts write, and a message that tells the
    // user, with the editor's own reason when it gave one.
    static void reportStartFailure(int progId, const QString& reason);
    // The log records alone, for a host whose failing editor is no fault to show (the alert window
    // that the start-up opens when there may be nothing to alert).
    static void logStartFailure(int progId, const QString& reason);
    // The reason an editor gave for not starting: the text of the last errmessage it raised.
    static QString startReason(const QList<QVariantList>& errmessages);
};
