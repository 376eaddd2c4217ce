#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "ConnectionSettings.h"

class Database;
class FullDisk;
class RecordingHost;
class ScriptedDialogs;

// The database goes away under `db` at each writing moment of `work` in turn (the first, a middle
// and the last statement it runs inside a transaction, counted in a run of it that is rolled back;
// see StatementCount), and is there again from the statement after it (see LostAtStatement;
// `disk` null: the connection is the server's). After each run the tables, as another connection
// sees them, must hold what they held before it, and what the clerk read in it (`told`) must say
// once, in the program's words, that the change was not saved, with no driver's words beside them.
// Every failure is a test failure, traced with the statement's position.
void expectNothingStaysAtEachMoment(Database& db, const ConnectionSettings& settings, FullDisk* disk,
                                    const std::function<void()>& work, const std::function<QStringList()>& told);

// As above, for work that answers whether it was done (a form's save, an audit run) and tells the
// clerk in boxes (`dialogs`) and in the messages of a form that `host` watches (cleared before each
// run): it is never done.
void expectNothingStaysAtEachMoment(Database& db, const ConnectionSettings& settings, FullDisk* disk,
                                    const ScriptedDialogs& dialogs, const std::function<bool()>& work,
                                    RecordingHost* host = nullptr);

// The database goes away at the first statement `work` runs after its last one inside a
// transaction, the work stored by then (a test failure where it runs none), and is there again
// from the statement after it.
void loseRightAfterTheCommit(Database& db, const ConnectionSettings& settings, FullDisk* disk,
                             const std::function<void()>& work);
