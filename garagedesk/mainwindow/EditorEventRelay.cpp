/*
 * Receives editor events as a name with positional arguments and carries them out on the window
 * that hosts the editor. dispatch handles status texts, log records, removal and broadcasts
 * directly, and passes the opening events to openProgram. That one tests the user's right, reads
 * the program's menu record, derives id, parameters and open mode from the event, and starts a new
 * frmEdit. Failures thrown on the way come back to dispatch, which ends the wait notice and
 * reports them. No state is kept between events.
 */
#include "EditorEventRelay.h"

#include "Database.h"
#include "DialogService.h"
#include "EditorEventHost.h"
#include "LogLevel.h"
#include "MessageBroadcast.h"
#include "ParameterCollection.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "TextNumber.h"
#include "frmEdit.h"

#include <QCoreApplication>

#include <exception>

namespace {

// Written in lower case because dispatch compares them with the lowered event name. A name added
// here also needs a branch in openProgram, whose final else treats whatever is left as editform.
const QStringList& openingEvents()
{
    static const QStringList events{QStringLiteral("detaile"),  QStringLiteral("detailes"),
                                    QStringLiteral("detailerpt"), QStringLiteral("filenew"),
                                    QStringLiteral("fileedit"), QStringLiteral("editform")};
    return events;
}

// A failed read of the rights counts as a refusal, with its own error box. The user has been told
// in both refusing cases, so callers just return.
bool mayOpen(SystemObject* system, int progId)
{
    UserRights rights;
    QString error;
    if (!system->readRights(progId, &rights, &error)) {
        DialogService::MsgBox(error, DialogService::Critical, QStringLiteral("错误："));
        return false;
    }
    if (rights.HasRight(1))
        return true;
    DialogService::MsgBox(QStringLiteral("当前菜单没有操作权限！"), DialogService::Information, QStringLiteral("提示："));
    return false;
}

ParameterCollection* collectionOf(const QVariant& value)
{
    // Gives null for a missing argument or for an object of another class, so an event sent
    // without a collection opens its program with none.
    return qobject_cast<ParameterCollection*>(value.value<QObject*>());
}

} // namespace

void EditorEventRelay::dispatch(EditorEventHost& host, QObject* sender, const QString& name, const QVariantList& arguments)
{
    const QString event = name.toLower();
    // value() returns an invalid QVariant past the end of the list, so an event with too few
    // arguments does not read out of bounds.
    auto argument = [&arguments](int position) { return arguments.value(position); };
    try {
        if (event == QLatin1String("message")) {
            host.showStatusText(sender, TextNumber::text(argument(0)));
        } else if (event == QLatin1String("errmessage")) {
            const QString text = TextNumber::text(argument(0));
            const int level = TextNumber::int32Of(argument(1));
            const QString title = TextNumber::text(argument(2));
            StartupHooks::Log(text, level, title);
            // The log writer shows warnings and errors; a form's notice is a refusal of what the
            // clerk just did (an empty warehouse, a grid without lines), which must not pass unseen;
            // a form may report it from inside its transaction, so it comes up once that ended.
            if (level == LogLevelNotice && !text.isEmpty())
                DialogService::tellAfterTransactions(text, DialogService::Information,
                                                     title.isEmpty() ? QStringLiteral("提示：") : title);
        } else if (event == QLatin1String("unload")) {
            host.editorUnload(sender, argument(0).toBool());
        } else if (openingEvents().contains(event)) {
            openProgram(host, event, arguments);
        } else if (event == QLatin1String("sendmessage")) {
            MessageBroadcast::post(TextNumber::int32Of(argument(0)), TextNumber::int32Of(argument(1)),
                                   TextNumber::text(argument(2)), argument(3));
        }
    } catch (const std::exception& e) {
        // The exception may have come after showWait, so the notice is taken down before a message
        // box could appear over it.
        host.hideWait();
        const QString text = QStringLiteral("objectEvent Error:") + QString::fromUtf8(e.what());
        if (host.isMainHost())
            DialogService::MsgBox(text, DialogService::Exclamation);
        else
            StartupHooks::Log(text, LogLevelError);
    }
}

void EditorEventRelay::openProgram(EditorEventHost& host, const QString& event, const QVariantList& arguments)
{
    SystemObject* system = host.hostSystem();
    const bool mainHost = host.isMainHost();
    // The first argument of every opening event is the program number.
    const int requested = TextNumber::int32Of(arguments.value(0));
    // In a separate window the record openings test the right on the program the row names.
    const bool rightsAfterQuery = !mainHost && (event == QLatin1String("detaile") || event == QLatin1String("detailes")
                                                || event == QLatin1String("detailerpt"));
    // The other openings are tested before the query, so a refused user causes no read of the menu
    // record.
    if (!rightsAfterQuery && !mayOpen(system, requested))
        return;

    // Several menu entries may share a program; the first by menucode supplies the caption. The
    // left join keeps a menu entry that has no xt_objects row, so an empty result means that the
    // menu entry itself is missing.
    Recordset row = system->Database()
                        ->Command(QStringLiteral("select xt_objects.progtype,xt_objects.progID,xt_menu.menuname,"
                                                 "xt_menu.systemcode FROM xt_menu left JOIN xt_objects ON "
                                                 "xt_menu.ProgID=xt_objects.ProgID where xt_menu.progID=:prog "
                                                 "order by xt_menu.menucode"))
                        .bind(QStringLiteral(":prog"), requested)
                        .Recordset();
    if (!row.isValid())
        throw std::runtime_error(system->Database()->Errors().Description().toStdString());
    // Bof and Eof both true mean an empty result.
    if (row.Bof() && row.Eof()) {
        row.Close();
        DialogService::MsgBox(QStringLiteral("当前菜单不存在！"), DialogService::Information, QStringLiteral("提示："));
        return;
    }
    const int rowProgId = TextNumber::int32Of(TextNumber::text(row.Fields(QStringLiteral("progID"))));
    const int progType = TextNumber::int32Of(TextNumber::text(row.Fields(QStringLiteral("progtype"))));
    const QString caption = TextNumber::text(row.Fields(QStringLiteral("menuname")));
    // This is the test put off above, now on the progID from the row instead of the requested
    // number.
    if (rightsAfterQuery && !mayOpen(system, rowProgId))
        return;

    int progId = rowProgId;
    // These defaults stand for whatever an event does not set: detailerpt keeps id 0 and open mode
    // 0, detailes has no parameters. A fileedit with program 12 and id 7 gives id 7, its
    // collection and open mode 2.
    QVariant id = 0;
    ParameterCollection* parameters = nullptr;
    int openMode = 0;
    QString wait = QStringLiteral("正在加载表单，请等候...");
    if (event == QLatin1String("detaile")) {
        id = TextNumber::of(arguments.value(1));
        parameters = collectionOf(arguments.value(2));
        openMode = 3;
    } else if (event == QLatin1String("detailes")) {
        id = arguments.value(1);
    } else if (event == QLatin1String("detailerpt")) {
        parameters = collectionOf(arguments.value(1));
        wait = QStringLiteral("正在加载报表数据，请等候...");
    } else if (event == QLatin1String("filenew")) {
        parameters = collectionOf(arguments.value(1));
        openMode = 1;
    } else if (event == QLatin1String("fileedit")) {
        id = TextNumber::of(arguments.value(1));
        parameters = collectionOf(arguments.value(2));
        openMode = 2;
    } else {  // editform: a picker's choice of program and mode
        // Here the requested number replaces the row's progID, while type and caption still come
        // from the row.
        progId = requested;
        id = TextNumber::of(arguments.value(1));
        parameters = collectionOf(arguments.value(2));
        openMode = TextNumber::int32Of(arguments.value(3));
    }

    // Placed after the tests, so the notice never stands behind a refusal box. A separate window
    // handles its pending events instead, except for the three record openings.
    if (mainHost)
        host.showWait(wait);
    else if (!rightsAfterQuery)
        QCoreApplication::processEvents();
    auto* window = new frmEdit(system, host.ownerWindow());
    if (window->Ux_Init(progId, caption, progType, id, parameters, openMode))
        window->bringForward();
    row.Close();
    host.hideWait();
    if (event == QLatin1String("filenew"))
        host.afterFileNew();
}
