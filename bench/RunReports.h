#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// What the program told the user during one run of a benchmark's action without the action having
// asked for it: a refusal, an error or a notice is no part of the work measured, and a row that saw
// one measures something else (a save refused after one statement, say). Told are
//   - a dialog that took no answer the action had queued (a message box with nothing queued takes
//     its default button, a modal window with no handler closes at once), and an answer that did
//     not fit its box;
//   - a notice, warning or error a watched form reported through its ErrMessage event (the editor
//     would show it in a box or the status line).
// The dialog service must be scripted (DialogScript). A row calls reset() before it opens its
// action's windows, then begin() after the untimed preparation of each run and end() after the
// run: what a form reported while it was opened or made ready is told with the first run's end.
class RunReports : public QObject
{
    Q_OBJECT

public:
    static RunReports& instance();

    // Every report of the form from now on is told to the run under way.
    static void watch(QObject* form);

    // Forgets what forms reported so far, and the dialogs' answers an earlier row left queued
    // (which would answer a dialog of this row that nothing asked for).
    void reset();
    void begin();
    // What was told without being asked: dialogs since begin(), reports since the last end() or
    // reset(); nothing when all went as asked.
    QString end();

private slots:
    void errMessage(const QString& text, int level, const QString& title);

private:
    RunReports() = default;

    qsizetype m_shownBefore = 0;
    int m_pendingBefore = 0;
    qsizetype m_problemsBefore = 0;
    QStringList m_reported;
};
