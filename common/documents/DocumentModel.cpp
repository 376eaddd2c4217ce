/*
 * Answers what a document's stored state and its program's settings allow, keeping nothing between
 * calls. readDocumentState fetches mark and sign, and documentRefusal holds them against the
 * model's rules to find the text that forbids a piece of work. lockParents asks the same of the
 * parent rows, but lets the database judge the condition. In the functions that query, false means
 * that the database failed and `error` says why; a refusal or a missing document comes back
 * through the other results.
 */
#include "DocumentModel.h"

#include <algorithm>

#include "CommandLine.h"
#include "Database.h"
#include "Dialect.h"
#include "DocumentPeriod.h"
#include "ProgramRecord.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

// For SignHas one shared bit is enough: bits 6 match a sign of 4. Bits of 0 match nothing.
bool DocumentStateRule::matches(const DocumentState& state) const
{
    switch (test) {
    case MarkIs:
        return state.mark == mark;
    case MarkIsNot:
        return state.mark != mark;
    case SignHas:
        return (state.sign & bits) != 0;
    }
    return false;
}

bool readDocumentState(Database& db, const DocumentModel& model, qint64 id, DocumentState* state, QString* error)
{
    *state = DocumentState();
    // Tables and columns come from the model, written in the code; the id is bound.
    // A document without a sign column (a stock document) has its state in smark alone.
    const QString sign = model.signColumn.isEmpty() ? QStringLiteral("0") : model.signColumn;
    Recordset rs = db.Command(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = :id")
                                  .arg(model.markColumn, sign, model.headerTable, model.keyColumn))
                       .bind(QStringLiteral("id"), id)
                       .Recordset();
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    // A missing document also returns true, with `found` left false, so a caller has to look at
    // both.
    if (rs.Eof())
        return true;
    state->found = true;
    state->mark = ValueConverter::ToText(rs.Fields(0)).trimmed();
    state->sign = ValueConverter::ToLong(rs.Fields(1));
    return true;
}

// Row locks last no longer than the transaction they are taken in, so the answer holds for a
// following save only within the same one.
bool lockParents(Database& db, const DocumentParentRule& rule, QList<qint64> ids, bool* allowed, QString* error)
{
    *allowed = true;
    // Sorting gives callers with overlapping parents one common order, which lowers the risk of
    // deadlock. Dropping duplicates matters for the count at the end: 7, 7, 9 must expect two
    // rows, not three.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.isEmpty() || rule.table.isEmpty())
        return true;
    QStringList names;
    for (int i = 0; i < ids.size(); ++i)
        names << QStringLiteral(":p%1").arg(i);
    // Table, key and state come from the model, written in the code; the ids are bound.
    SqlCommand read = db.Command(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4) ORDER BY %1")
                                     .arg(rule.keyColumn, db.dialect().iif(rule.allowed, QStringLiteral("1"), QStringLiteral("0")),
                                          rule.table, names.join(QLatin1Char(',')))
                                 + db.dialect().forUpdate());
    for (int i = 0; i < ids.size(); ++i)
        read.bind(names.at(i), ids.at(i));
    const Recordset rs = read.Recordset();
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    // Column 1 is the 1 or 0 the database worked out from the rule's condition. With ids 7 and 9
    // and only 7 found in the allowed state, the sum is 1 against 2, and the whole set is refused.
    int inState = 0;
    for (int i = 0; i < rs.RecordCount(); ++i)
        inState += ValueConverter::ToLong(rs.value(i, 1)) == 1 ? 1 : 0;
    // A parent that is gone is in no state.
    *allowed = inState == ids.size();
    return true;
}

// The order of the rules counts: the first that matches and has a text for this work wins. A
// matching rule with an empty text does not end the search, so a later one can still refuse. An
// empty result means that no rule objects.
QString documentRefusal(const DocumentModel& model, const DocumentState& state, DocumentWork work)
{
    for (const DocumentStateRule& rule : model.stateRules) {
        if (!rule.matches(state))
            continue;
        const QString& text = work == DocumentWork::Edit     ? rule.editRefusal
                              : work == DocumentWork::Delete ? rule.deleteRefusal
                              : work == DocumentWork::Check  ? rule.checkRefusal
                                                             : rule.uncheckRefusal;
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

bool readDocumentProgram(Database& db, int progId, const QList<SisterProgram>& sisters, DocumentProgram* program,
                         QString* error)
{
    *program = DocumentProgram();
    program->fetchPrice = ValueConverter::ToLong(db.Command(QStringLiteral("SELECT fetchPrice FROM xt_objects"
                                                                           " WHERE ProgID = :prog"))
                                                     .bind(QStringLiteral("prog"), progId)
                                                     .Scalar());
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    CommandLine options;
    // Without sisters to look up, the program's record is not loaded at all.
    if (!sisters.isEmpty()) {
        ProgramRecord record(&db);
        if (record.Load(progId)) {
            options.Parse(record.CommandLine());
        } else if (!db.Errors().isEmpty()) {
            // A program without a row of its own works with the defaults; a failed read does not.
            *error = record.lastError();
            return false;
        }
    }
    program->sisters = sisterPrograms(options, sisters);
    return true;
}

// A key that is absent or given as 0 falls back to the default: 0 with a default of 30 yields 30.
// If two sisters share a key, the later one replaces the earlier.
QHash<QString, int> sisterPrograms(const CommandLine& options, const QList<SisterProgram>& sisters)
{
    QHash<QString, int> programs;
    for (const SisterProgram& sister : sisters) {
        const int given = options.Exists(sister.key) ? ValueConverter::ToLong(options.Item(sister.key).Value()) : 0;
        programs.insert(sister.key, given != 0 ? given : sister.defaultProgram);
    }
    return programs;
}

// `date` matters for ClosingDay only, where the closing day decides which period it falls in;
// CurrentPeriod takes the period from the settings whatever the date.
int documentPeriod(const SystemObject* system, PeriodSource source, const QDate& date)
{
    switch (source) {
    case PeriodSource::None:
        return 0;
    case PeriodSource::ClosingDay:
        return dfGetDayKJ(date, closingDayOf(system));
    case PeriodSource::CurrentPeriod:
        return settingPeriodOf(system);
    }
    return 0;
}
