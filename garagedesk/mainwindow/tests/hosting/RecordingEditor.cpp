/*
 * Implements an editor that records how its host starts, questions and clears it, and that raises
 * events on request. The Ux_Init overloads all lead to begin, which stores a Start, attaches a
 * form, runs the test's hook and returns the preset result. The records sit in static members
 * shared by all instances, and reset empties them between cases. registerEverywhere enters the
 * class in ClassRegistry under the editor identifiers, so creation by identifier yields recorders.
 */
#include "RecordingEditor.h"

#include "ClassRegistry.h"
#include "ParameterCollection.h"

#include <stdexcept>

bool RecordingEditor::startResult = true;
std::function<void(RecordingEditor*)> RecordingEditor::duringStart;
QList<RecordingEditor::Start> RecordingEditor::starts;
QList<QPointer<RecordingEditor>> RecordingEditor::instances;
QStringList RecordingEditor::questions;

int RecordingForm::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    // Thrown before the append, so a failed message leaves no entry in received.
    if (fail)
        throw std::runtime_error("form fault");
    // The two texts go in with one arg call, so a percent sign inside wParam is not taken for the
    // next placeholder. Values 1, 2, a and 5 give "1|2|a|5".
    received.append(QStringLiteral("%1|%2|%3|%4").arg(hWnd).arg(wMsg).arg(wParam, lParam.toString()));
    return 0;
}

RecordingEditor::RecordingEditor(const QString& classId, QWidget* parent) : EditorBase(parent), m_classId(classId)
{
    // Entered at construction, before any start, so an editor whose start fails is listed too.
    instances.append(this);
}

void RecordingEditor::reset()
{
    startResult = true;
    // Dropping the hook keeps a later start from calling a lambda whose captured locals are gone.
    duringStart = {};
    starts.clear();
    // This only forgets the editors; it deletes none of them.
    instances.clear();
    questions.clear();
}

void RecordingEditor::registerEverywhere()
{
    for (const char* id : {"vqEdit.oedit", "vqEdit.oReport", "vqEdit.oeditrpt", "vqReportCtl.oEditRpt", "vqEdit.oquery",
                           "vqEdit.oalert"}) {
        const QString classId = QString::fromLatin1(id);
        // The identifier is captured by value because the factory outlives this loop.
        ClassRegistry::instance().add(classId, [classId](QObject* parent) -> QObject* {
            return new RecordingEditor(classId, qobject_cast<QWidget*>(parent));
        });
    }
}

bool RecordingEditor::begin(int arity, int progId, const QVariant& id, int openMode, const QString& caption,
                            ParameterCollection* parameters)
{
    Start start{m_classId, arity, progId, id, openMode, caption, {}};
    if (parameters) {
        // The collection counts from 1.
        for (int i = 1; i <= parameters->Count(); ++i)
            start.parameters.append(parameters->Item(i).Name() + QLatin1Char('=') + parameters->Item(i).Value().toString());
    }
    starts.append(start);
    // An editor started twice keeps its first form.
    if (!m_form) {
        m_form = new RecordingForm(this);
        attachForm(m_form);
    }
    // The start is recorded and the form attached by now, so the hook may raise events, even
    // unload, while the host is still waiting for Ux_Init. The result is read after the hook.
    if (duringStart)
        duringStart(this);
    return startResult;
}

bool RecordingEditor::Ux_Init(SystemObject*, int ProgID, const QVariant& ID, int OpenMode, ParameterCollection* cParameters)
{
    return begin(5, ProgID, ID, OpenMode, QString(), cParameters);
}

bool RecordingEditor::Ux_Init(SystemObject*, int ProgID, const QString& Caption, ParameterCollection* cParameters)
{
    // A null id and mode -1 mark what this overload was not given.
    return begin(4, ProgID, QVariant(), -1, Caption, cParameters);
}

bool RecordingEditor::Ux_Init(SystemObject*, int ProgID, ParameterCollection* cParameters)
{
    return begin(3, ProgID, QVariant(), -1, QString(), cParameters);
}

bool RecordingEditor::Ux_Init(SystemObject*, int ProgID)
{
    return begin(2, ProgID, QVariant(), -1, QString(), nullptr);
}

void RecordingEditor::setsParameters(ParameterCollection* parameters)
{
    EditorBase::setsParameters(parameters);
    // Entries are appended, so repeated calls add up; a null collection adds nothing.
    for (int i = 1; parameters && i <= parameters->Count(); ++i)
        sParametersSeen.append(parameters->Item(i).Name() + QLatin1Char('=') + parameters->Item(i).Value().toString());
}

bool RecordingEditor::queryClose()
{
    // isVisible is false as well when a parent is hidden, so a page behind another tab gives
    // "edit2 (hidden)".
    questions.append(objectName() + (isVisible() ? QString() : QStringLiteral(" (hidden)")));
    return mayClose;
}

void RecordingEditor::Clear()
{
    ++clears;
}

void RecordingEditor::raise(const QString& name, const QVariantList& a)
{
    // Missing arguments come out of value() as a null variant, which turns into 0, false, an empty
    // text or a null collection.
    auto collection = [](const QVariant& value) { return qobject_cast<ParameterCollection*>(value.value<QObject*>()); };
    // Names are compared case-sensitively, and one that matches no branch raises nothing.
    if (name == QLatin1String("message"))
        emit message(a.value(0).toString());
    else if (name == QLatin1String("errmessage"))
        emit errmessage(a.value(0).toString(), a.value(1).toInt(), a.value(2).toString());
    else if (name == QLatin1String("unload"))
        emit unload(a.value(0).toBool());
    else if (name == QLatin1String("detaile"))
        emit detaile(a.value(0).toInt(), a.value(1), collection(a.value(2)));
    else if (name == QLatin1String("detailes"))
        emit detailes(a.value(0).toInt(), a.value(1));
    else if (name == QLatin1String("detailerpt"))
        emit detailerpt(a.value(0).toInt(), collection(a.value(1)));
    else if (name == QLatin1String("filenew"))
        emit filenew(a.value(0).toInt(), collection(a.value(1)));
    else if (name == QLatin1String("fileedit"))
        emit fileedit(a.value(0).toInt(), a.value(1), collection(a.value(2)));
    else if (name == QLatin1String("editform"))
        emit editform(a.value(0).toInt(), a.value(1), collection(a.value(2)), a.value(3).toInt());
    else if (name == QLatin1String("sendmessage"))
        emit sendmessage(a.value(0).toInt(), a.value(1).toInt(), a.value(2).toString(), a.value(3));
}
