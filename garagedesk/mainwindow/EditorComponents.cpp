/*
 * Picks, starts and listens to the editors that a tab or a separate window hosts, without needing
 * their concrete classes. classIdFor turns a program type into a class identifier; the host
 * creates the object, attaches connectEvents and then calls start, in that order if it is to hear
 * what the editor reports while starting. Calls into an editor go by method name through Qt's
 * meta-object system, so argument types have to fit the signature the editor declares. After a
 * failed start, the collected errmessage events become the reason that is logged or shown. Nothing
 * is kept between calls.
 */
#include "EditorComponents.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "ParameterCollection.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "TextNumber.h"

#include <QMetaObject>

#include <exception>

// One type can lead to different classes by host: 103 gives vqReportCtl.oEditRpt in a tab but
// vqEdit.oquery in a window. The types listed here and the cases in start have to stay in step,
// since a type known only here would be created and then refused there.
QString EditorComponents::classIdFor(int progType, Host host)
{
    switch (progType) {
    case 100:
    case 105:
        return QStringLiteral("vqEdit.oedit");
    case 101:
        return QStringLiteral("vqEdit.oReport");
    case 102:
        return QStringLiteral("vqEdit.oeditrpt");
    case 103:
        return host == Host::Tab ? QStringLiteral("vqReportCtl.oEditRpt") : QStringLiteral("vqEdit.oquery");
    case 220:
        return QStringLiteral("vqEdit.oalert");
    default:
        return QString();
    }
}

// False has two meanings, told apart by *error. If Ux_Init threw or no matching one was found,
// *error holds a text; if it ran and answered false, *error is left as it was and the reason has
// to come from the errmessage events, through startReason.
bool EditorComponents::start(QObject* editor, int progType, Host host, const StartArguments& a, QString* error)
{
    bool result = false;
    bool invoked = false;
    try {
        switch (progType) {
        case 100:
        case 105:
            // The direct connection runs the call at once, which the returned bool needs. Qt finds
            // the method by its name and argument type names, so changing a Q_ARG type, such as
            // QVariant for the id, makes it look for a different Ux_Init.
            invoked = QMetaObject::invokeMethod(editor, "Ux_Init", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                                                Q_ARG(SystemObject*, a.system), Q_ARG(int, a.progId),
                                                Q_ARG(QVariant, a.id), Q_ARG(int, a.openMode),
                                                Q_ARG(ParameterCollection*, a.parameters));
            break;
        case 101:
        case 103:
            invoked = QMetaObject::invokeMethod(editor, "Ux_Init", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                                                Q_ARG(SystemObject*, a.system), Q_ARG(int, a.progId),
                                                Q_ARG(QString, a.caption), Q_ARG(ParameterCollection*, a.parameters));
            break;
        case 102:
            invoked = QMetaObject::invokeMethod(editor, "Ux_Init", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                                                Q_ARG(SystemObject*, a.system), Q_ARG(int, a.progId),
                                                Q_ARG(ParameterCollection*, a.parameters));
            break;
        case 220:
            // Type 220 is the one case where the host changes the argument list: a tab passes the
            // parameters as a third argument, a window stops after the program number.
            if (host == Host::Tab)
                invoked = QMetaObject::invokeMethod(editor, "Ux_Init", Qt::DirectConnection,
                                                    Q_RETURN_ARG(bool, result), Q_ARG(SystemObject*, a.system),
                                                    Q_ARG(int, a.progId), Q_ARG(ParameterCollection*, a.parameters));
            else
                invoked = QMetaObject::invokeMethod(editor, "Ux_Init", Qt::DirectConnection,
                                                    Q_RETURN_ARG(bool, result), Q_ARG(SystemObject*, a.system),
                                                    Q_ARG(int, a.progId));
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    // A type without a case above also ends here, because invoked was never set.
    if (!invoked) {
        if (error)
            *error = QStringLiteral("组件不支持Ux_Init");
        return false;
    }
    return result;
}

void EditorComponents::connectEvents(QObject* editor, QObject* context, EventHandler handler)
{
    // An object that is not an EditorBase gets no connections and no error; its events simply
    // never reach the handler.
    auto* base = qobject_cast<EditorBase*>(editor);
    if (!base)
        return;
    // Each event is handed over with its sender, so that a host acts on the editor that raised it.
    auto send = [editor, handler](const char* name, const QVariantList& arguments) {
        handler(editor, QString::fromLatin1(name), arguments);
    };
    // The collection travels as a plain QObject pointer inside the QVariant, and a receiver has to
    // cast it back, as collectionOf in the event relay does. A null collection stays null on the
    // way.
    auto collection = [](ParameterCollection* parameters) { return QVariant::fromValue<QObject*>(parameters); };
    // Using context as receiver ends the connection when either the editor or the host object is
    // destroyed, so the handler is not called for a host that is gone.
    QObject::connect(base, &EditorBase::message, context, [send](const QString& text) { send("message", {text}); });
    QObject::connect(base, &EditorBase::errmessage, context, [send](const QString& text, int level, const QString& title) {
        send("errmessage", {text, level, title});
    });
    QObject::connect(base, &EditorBase::unload, context, [send](bool flag) { send("unload", {flag}); });
    QObject::connect(base, &EditorBase::detaile, context,
                     [send, collection](int progId, const QVariant& id, ParameterCollection* parameters) {
                         send("detaile", {progId, id, collection(parameters)});
                     });
    QObject::connect(base, &EditorBase::detailes, context,
                     [send](int progId, const QVariant& id) { send("detailes", {progId, id}); });
    QObject::connect(base, &EditorBase::detailerpt, context, [send, collection](int progId, ParameterCollection* parameters) {
        send("detailerpt", {progId, collection(parameters)});
    });
    QObject::connect(base, &EditorBase::filenew, context, [send, collection](int progId, ParameterCollection* parameters) {
        send("filenew", {progId, collection(parameters)});
    });
    QObject::connect(base, &EditorBase::fileedit, context,
                     [send, collection](int progId, const QVariant& id, ParameterCollection* parameters) {
                         send("fileedit", {progId, id, collection(parameters)});
                     });
    QObject::connect(base, &EditorBase::editform, context,
                     [send, collection](int progId, const QVariant& id, ParameterCollection* parameters, int mode) {
                         send("editform", {progId, id, collection(parameters), mode});
                     });
    QObject::connect(base, &EditorBase::sendmessage, context,
                     [send](int hWnd, int msg, const QString& wParam, const QVariant& lParam) {
                         send("sendmessage", {hWnd, msg, wParam, lParam});
                     });
}

void EditorComponents::clear(QObject* editor)
{
    if (!editor)
        return;
    // Clear runs while an editor is being taken down, so an exception from it must not stop the
    // caller's remaining steps.
    try {
        QMetaObject::invokeMethod(editor, "Clear", Qt::DirectConnection);
    } catch (...) {
    }
}

bool EditorComponents::isModified(QObject* editor)
{
    bool modified = false;
    // Looking the method up first keeps Qt from warning about editors that lack it; the preset
    // false is then the answer.
    if (editor && editor->metaObject()->indexOfMethod("isModified()") >= 0)
        QMetaObject::invokeMethod(editor, "isModified", Qt::DirectConnection, Q_RETURN_ARG(bool, modified));
    return modified;
}

bool EditorComponents::queryClose(QObject* editor)
{
    // The preset is true here, the reverse of isModified: an editor that is missing or has no such
    // call must not block closing.
    bool mayClose = true;
    if (editor && editor->metaObject()->indexOfMethod("queryClose()") >= 0)
        QMetaObject::invokeMethod(editor, "queryClose", Qt::DirectConnection, Q_RETURN_ARG(bool, mayClose));
    return mayClose;
}

namespace {

QString startFailureText(int progId)
{
    // For program 4711 the text ends in <4711>.
    return QStringLiteral("初始化控件Init()时出错<") + QString::number(progId) + QLatin1Char('>');
}

} // namespace

QString EditorComponents::startReason(const QList<QVariantList>& errmessages)
{
    // The empty list is tested first because last() needs an element. An errmessage without
    // arguments is harmless, as value(0) then yields an invalid QVariant.
    return errmessages.isEmpty() ? QString() : TextNumber::text(errmessages.last().value(0));
}

void EditorComponents::logStartFailure(int progId, const QString& reason)
{
    StartupHooks::Log(startFailureText(progId), LogLevelInformation);
    if (!reason.isEmpty())
        StartupHooks::Log(reason, LogLevelInformation);
}

void EditorComponents::reportStartFailure(int progId, const QString& reason)
{
    logStartFailure(progId, reason);
    const QString text = startFailureText(progId);
    // The reason goes on a second line below the general text; without one the box shows the
    // general text alone.
    DialogService::MsgBox(reason.isEmpty() ? text : text + QStringLiteral("\r\n") + reason, DialogService::Exclamation,
                          QStringLiteral("提示："));
}
