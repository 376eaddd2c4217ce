/*
 * Reads a program's tools from the database, lists them in a menu and runs the chosen one on a
 * document. addTo builds each menu key from the tool's code, and menuCodeOfKey takes the code out
 * again for run(), which loads the entries itself when there are none. run() creates the tool by
 * its class id, then goes through Init, the parameters, Action and Clear in that order. The error
 * text stays empty when there is no reason to show.
 */
#include "ProgramTools.h"

#include "ClassRegistry.h"
#include "Database.h"
#include "FormEvents.h"
#include "IDesignUI.h"
#include "IError.h"
#include "IToolUI.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ToolMenu.h"
#include "ToolParameters.h"
#include "VSFlexGrid.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <QMetaMethod>

#include <memory>

ProgramTools::ProgramTools(SystemObject* system, int progId, QObject* parent)
    : QObject(parent), m_system(system), m_progId(progId)
{
}

bool ProgramTools::load()
{
    // Emptied before anything can fail, so a failed load leaves no tools of an earlier one behind.
    m_entries.clear();
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return fail(QStringLiteral("没有数据库连接"));
    ::Recordset rows = db->Command(QStringLiteral("SELECT menuCode, menuName, progClsID FROM xt_objectstool"
                                                  " WHERE progid = :prog ORDER BY toolorder, autoid"))
                           .bind(QStringLiteral(":prog"), m_progId)
                           .Recordset();
    if (!rows.isValid())
        return fail(db->Errors().Description());
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        Entry entry{rows.Fields(QStringLiteral("menuCode")).toString().trimmed(),
                    rows.Fields(QStringLiteral("menuName")).toString(),
                    rows.Fields(QStringLiteral("progClsID")).toString().trimmed()};
        // A row without a code could not be found by run(), and one without a class id could not
        // be created, so neither is listed.
        if (!entry.menuCode.isEmpty() && !entry.classId.isEmpty())
            m_entries.append(entry);
    }
    m_error.clear();
    return true;
}

void ProgramTools::addTo(ToolMenu& menu) const
{
    if (m_entries.isEmpty())
        return;
    if (menu.Count() > 0)
        menu.AddItem(QStringLiteral("-"), QStringLiteral("%1-").arg(QLatin1String(keyPrefix)));
    for (const Entry& entry : m_entries)
        menu.AddItem(entry.menuName, QLatin1String(keyPrefix) + entry.menuCode);
}

QString ProgramTools::menuCodeOfKey(const QString& key)
{
    const QLatin1String prefix(keyPrefix);
    if (!key.startsWith(prefix))
        return QString();
    // The key "xt_objectstool:A1" gives "A1".
    return key.mid(prefix.size());
}

QWidgetList ProgramTools::gridsOf(QWidget* form)
{
    QWidgetList grids;
    // A null form casts to null too, so a tool run without a form gets no grids.
    auto* design = qobject_cast<IDesignUI*>(form);
    if (!design)
        return grids;
    for (QWidget* control : design->Controls()) {
        if (qobject_cast<VSFlexGrid*>(control) || qobject_cast<jqGrid*>(control))
            grids.append(control);
    }
    return grids;
}

QList<jqTxt_S*> ProgramTools::phoneBoxesOf(QWidget* form)
{
    QList<jqTxt_S*> boxes;
    auto* design = qobject_cast<IDesignUI*>(form);
    if (!design)
        return boxes;
    for (QWidget* control : design->Controls()) {
        auto* box = qobject_cast<jqTxt_S*>(control);
        if (box && box->Caption().contains(QStringLiteral("手机")))
            boxes.append(box);
    }
    return boxes;
}

bool ProgramTools::run(const QString& menuCode, int documentId, QWidget* form)
{
    if (m_entries.isEmpty() && !load())
        return false;
    const Entry* found = nullptr;
    for (const Entry& entry : m_entries) {
        // Case does not matter, and when a code occurs twice the first in tool order wins.
        if (entry.menuCode.compare(menuCode.trimmed(), Qt::CaseInsensitive) == 0) {
            found = &entry;
            break;
        }
    }
    if (!found)
        return fail(QStringLiteral("工具[%1]不存在").arg(menuCode));

    QString error;
    // The tool lives only as long as this call: the pointer destroys it on each way out, and its
    // signal connection goes with it.
    std::unique_ptr<QObject> object(ClassRegistry::instance().create(found->classId, nullptr, &error));
    auto* tool = qobject_cast<IToolUI*>(object.get());
    if (!tool)
        return fail(error.isEmpty() ? QStringLiteral("类[%1]不是工具").arg(found->classId) : error);

    const QMetaMethod signal = findFormEvent(object->metaObject(), FormEvents::SendMessage);
    // The slot is looked up by its signature text, so a change to relayMessage's parameters must
    // be made here as well. Connecting before Init lets messages sent during Init through, and a
    // tool without a matching signal still runs.
    const QMetaMethod slot = metaObject()->method(
        metaObject()->indexOfSlot("relayMessage(int,int,QString,QVariant)"));
    if (signal.isValid() && QMetaObject::checkConnectArgs(signal, slot))
        connect(object.get(), signal, this, slot, Qt::DirectConnection);

    const bool initialised = tool->Init(m_system, m_progId, documentId);
    if (ToolParameters* parameters = tool->Parameters()) {
        for (QWidget* grid : gridsOf(form))
            parameters->Add(grid->objectName(), QVariant::fromValue<QObject*>(grid));
        // A number a form shows in a box of its own (手机号码) comes after the grids, as text under
        // the box's caption: the send tools take it when the grids show no number.
        for (jqTxt_S* box : phoneBoxesOf(form))
            parameters->Add(box->Caption().trimmed(), box->Text());
    }
    // Action is skipped when Init failed, but Clear below still runs. The reason is copied out
    // before Clear, while the tool still holds it.
    const bool done = initialised && tool->Action(QString());
    QString reason;
    if (!done && tool->Error())
        reason = tool->Error()->Description();
    tool->Clear();
    // A tool that refuses (nothing selected, a state that forbids it) has shown why itself and
    // leaves its error holder empty; a second box would only repeat it as a failure. The send
    // tools answer False after a send as well.
    if (!done && reason.isEmpty()) {
        m_error.clear();
        return false;
    }
    if (!done)
        return fail(reason);
    m_error.clear();
    return true;
}

void ProgramTools::relayMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam)
{
    emit toolMessage(hWnd, msg, wParam, lParam);
}

// Answers False so that callers can store the reason and leave in one statement.
bool ProgramTools::fail(const QString& text)
{
    m_error = text;
    return false;
}

#include "moc_ProgramTools.cpp"
