/*
 * Gathers what a benchmark run said that nobody asked for, from two sources: messages pushed by
 * watched forms into m_reported, and the dialogs and problems kept by the shared DialogScript.
 * begin() only notes how long the script's lists are and how many answers are queued; end()
 * compares those marks with the present state, so the two must be called as a pair around each
 * run.
 */
#include "RunReports.h"

#include "DialogScript.h"
#include "DialogService.h"
#include "FormEvents.h"
#include "LogLevel.h"
#include "ShownDialog.h"

#include <QMetaMethod>

#include <algorithm>
#include <utility>

namespace {

QString reportOfDialog(const ShownDialog& dialog)
{
    switch (dialog.kind) {
    case ShownDialog::MessageBox:
        return dialog.text;
    case ShownDialog::InputBox:
        return QStringLiteral("input box \"%1\"").arg(dialog.text);
    case ShownDialog::ModalWindow:
        return QStringLiteral("window %1").arg(dialog.windowName);
    }
    return dialog.text;
}

} // namespace

RunReports& RunReports::instance()
{
    // Never deleted, so connected forms can still report while statics are being destroyed.
    static RunReports* reports = new RunReports;
    return *reports;
}

void RunReports::watch(QObject* form)
{
    const QMetaMethod signal = findFormEvent(form->metaObject(), FormEvents::ErrMessage);
    if (!signal.isValid())
        return;
    RunReports& reports = instance();
    const QMetaObject* own = reports.metaObject();
    // A signature that does not match gives index -1 and an invalid method; the connect then fails
    // and ends the program.
    const QMetaMethod slot = own->method(own->indexOfSlot("errMessage(QString,int,QString)"));
    // The direct connection stores a report before the form's emit returns. Watching a form twice
    // would store each report twice.
    if (!QObject::connect(form, signal, &reports, slot, Qt::DirectConnection))
        qFatal("the reports of %s cannot be watched", form->metaObject()->className());
}

void RunReports::reset()
{
    m_reported.clear();
    DialogService::script().clear();
}

void RunReports::begin()
{
    const DialogScript& script = DialogService::script();
    if (!script.isEnabled())
        qFatal("the dialogs of a watched run must be scripted");
    m_shownBefore = script.shown().size();
    m_pendingBefore = script.pendingAnswers();
    m_problemsBefore = script.problems().size();
}

QString RunReports::end()
{
    const DialogScript& script = DialogService::script();
    QStringList told = std::exchange(m_reported, {});
    // The dialogs take the answers queued for them in order: those past the answers the run took
    // took none.
    const QList<ShownDialog>& shown = script.shown();
    // With 3 answers queued before and 1 after, 2 were taken; if 5 dialogs had been shown before
    // and 8 now, only the one at index 7 is told. The bound at 0 covers answers queued during the
    // run.
    const int answered = std::max(0, m_pendingBefore - script.pendingAnswers());
    for (qsizetype i = std::min(shown.size(), m_shownBefore) + answered; i < shown.size(); ++i)
        told << reportOfDialog(shown.at(i));
    const QStringList& problems = script.problems();
    for (qsizetype i = std::min(problems.size(), m_problemsBefore); i < problems.size(); ++i)
        told << problems.at(i);
    return told.join(QStringLiteral(" / "));
}

void RunReports::errMessage(const QString& text, int level, const QString& title)
{
    // Messages of other levels are dropped.
    if (level == LogLevelNotice || level == LogLevelWarning || level == LogLevelError)
        m_reported << title + text;
}

#include "moc_RunReports.cpp"
