#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include "DialogService.h"
#include "MasterUse.h"

class CommandLine;
class Database;
class SystemObject;

// What a business document is, apart from its controls: its tables and keys, its number and date,
// the state columns and what each state refuses, the boxes the entry form fills when a document
// begins, its sister programs and its print data. An entry form is DocumentForm plus one of these;
// a family that differs from another says so here, not in code of its own.

// The state of one stored document: smark and the state bits of sign.
struct DocumentState
{
    bool found = false;
    QString mark;
    qint64 sign = 0;
};

// One state that refuses work on the document, with the text each refusal shows; an empty text
// lets that work through.
struct DocumentStateRule
{
    enum Test { MarkIs, MarkIsNot, SignHas };

    Test test = MarkIs;
    QString mark;        // MarkIs, MarkIsNot: the smark compared
    qint64 bits = 0;     // SignHas: any of these bits set
    QString editRefusal;     // editing, saving, removing stored lines
    QString deleteRefusal;
    QString checkRefusal;    // asked before an audit
    QString uncheckRefusal;  // asked before an audit is cancelled

    bool matches(const DocumentState& state) const;
};

// Rows of other documents that hang on this one and so keep it from being deleted: a statement
// that names the document as :id and the own program as :prog; a first value above 0 refuses.
struct DocumentUseRule
{
    QString sql;
    QString refusal;
};

// The documents this one hangs on, and the state they must be in while it is saved: a settlement
// on an audited, unsettled repair order; a claim on audited settlements. The save locks their
// header rows inside its transaction, after its own, and tests the state under those locks; a
// parent's own audit, cancel, settle or delete locks its row before it looks for the documents
// hanging on it. So whichever of the two comes second sees what the first did.
struct DocumentParentRule
{
    QString table;      // the parents' header rows; empty: the document hangs on none
    QString keyColumn;
    QString allowed;    // the state, a condition on the parent's columns written in the code
    QString refusal;    // told when a parent is not in that state, or is gone
};

// A column of the header or of the lines that holds the id of a master row (a part, a customer,
// a vehicle, an employee, a warehouse or department). A save holds the rows its header and the
// lines it adds or changes name, after checking that they are still there (DocumentForm). A line's
// row is called by `noun` when it is gone ("第2行的物品"); a header box by its caption.
struct DocumentMaster
{
    QString column;  // as the header's boxes or the lines' cells are saved to it
    MasterUse::Master master;
    QString noun{};
    // The row comes with what the document takes from a stored one (a settlement its order's parts,
    // vehicle and customer), which names it already: the save takes it as that one holds it
    // (DocumentForm::takenAsTheyStand). Not so what the form or the clerk puts beside the taken
    // lines (a line's warehouse, the employees dispatched).
    bool fromSource = false;
};

// A program the document works with, named by an option of the own program's command line.
struct SisterProgram
{
    QString key;
    int defaultProgram = 0;
};

// Where the accounting period of a document comes from.
enum class PeriodSource {
    None,
    ClosingDay,     // the document date under the closing day (setting jzdate), dfGetDayKJ
    CurrentPeriod,  // the account set's current period (setting period)
};

// Whether an audit from the entry form first passes the period test on the document's date
// (auditPeriodAllowed), and which current period it is held against: the setting period as the
// audit finds it, or as it stood when the form started.
enum class AuditPeriodGate { None, CurrentPeriod, PeriodAtStart };

using PrintWriter = bool (*)(SystemObject* system, int documentId, const QString& fileName);

// The print-data file of a program: <program folder>/temp/selfPrint/n<program>.txt, or
// <program folder>/selfPrint/<program>.txt.
enum class PrintFolder { TempNumbered, Program };

struct DocumentModel
{
    QString headerTable;     // the header row, keyed by keyColumn
    QString keyColumn;
    QString select;          // the documents with every column the form shows (the card's record source)
    QString countTable;      // what the record position counts (CardForm::Model::countTable); empty: select
    QString formTitle;       // names the form in its failures and titles its reports
    QString layoutName;      // the layout file is <layoutName><program number>
    QString lineTable;       // its lines, keyed by lineKeyColumn, pointing back by lineOwnerColumn; empty: none
    QString lineKeyColumn;
    QString lineOwnerColumn; // the lines' column that names their header; empty: keyColumn
    // The header's version column (empty: none): a save is refused when the document changed
    // since it was shown, in another window or on another workstation.
    QString versionColumn;
    QString programColumn = QStringLiteral("progid");  // the program that wrote the document
    QString numberColumn;    // unique among the documents of one program
    QString dateColumn;      // the document date
    // The date the number was taken under: the making date, which a new document gets from the
    // work date that the save takes its number with. A document dated later (an appointment next
    // week) gives its number back under the day it was numbered, not under its own date.
    QString numberDateColumn = QStringLiteral("制单日期");
    QString markColumn = QStringLiteral("smark");
    QString signColumn = QStringLiteral("sign");  // empty: the state is the mark alone
    QString filledMark = QStringLiteral("01");
    // The status a new document is written with (empty column: none); a new document is also
    // written with its program, sign 0 and the filled mark.
    QString statusColumn = QStringLiteral("status");
    QString filledStatus = QStringLiteral("填单");
    QString auditedMark = QStringLiteral("02");
    QString voidMark;        // empty: the document cannot be voided
    QList<DocumentStateRule> stateRules;  // in the order they are asked
    QList<DocumentUseRule> useRules;
    DocumentParentRule parent;
    // The box whose value is the id of the one parent (DocumentForm::parentIds); -1: none.
    int parentBox = -1;
    QList<SisterProgram> sisters;
    // The master rows the document names: through the header's saved boxes, and through the
    // saved cells of its lines.
    QList<DocumentMaster> headerMasters;
    QList<DocumentMaster> lineMasters;
    PeriodSource periodSource = PeriodSource::None;
    AuditPeriodGate auditPeriodGate = AuditPeriodGate::None;

    // The boxes (indexes of the jqTxt array) a new document fills: its number, its date, the
    // making date and maker, and
    // the box that takes the focus once a number is shown; the boxes no one types into.
    int numberBox = -1;
    int dateBox = -1;
    int makeDateBox = -1;
    int makerBox = -1;
    int firstInputBox = -1;
    int auditDateBox = -1;   // shown empty for no audit date
    QList<int> lockedBoxes;

    // A document without a number of its own (a follow-up visit): none is previewed, taken,
    // tested or given back.
    bool numbered = true;
    // Whether the entry form starts documents; false where they come only from elsewhere (the
    // audit that plans a follow-up visit) and the form fills in and deletes what is there.
    bool insertable = true;
    // The question a delete asks before it goes ahead.
    QString deleteQuestion = QStringLiteral("是否删除当前记录");
    // The status text of a save that went through.
    QString savedText = QStringLiteral("保存数据成功!");
    // The refusal of an edit with no document shown, and its title.
    QString noDocumentToEdit = QStringLiteral("没有具体的单据可以修改!");
    QString noDocumentTitle = QStringLiteral("操作提示");
    // How a delete tells that the numbering service would not take the number back: the text
    // before the service's reason, the icon and the title of its box (an empty title: the
    // program's); no text: the delete stops without a word.
    QString releaseRefusal = QStringLiteral("保存单据编号时错误！");
    int releaseRefusalIcon = DialogService::Exclamation;
    QString releaseRefusalTitle = QStringLiteral("提示:");
    // The title a statement of a save that the database refused is reported under.
    QString statementFailureTitle = QStringLiteral("错误:");
    QString emptyNumberText;      // a document kept without a number
    QString duplicateNumberText;  // a number another document of the program holds
    bool findable = false;        // the editor's find and filter work on the documents
    PrintWriter printWriter = nullptr;

    // A document without a header row of its own (the work dispatch): its lines hang on the header
    // of another document, which headerTable and keyColumn name, and that document's id is its
    // id. It has no number, state marks, audit or navigation of its own. A save and a delete lock
    // the host's header row and ask the host's state (stateRules, useRules, the version column);
    // a delete removes the lines only; a shown document is "1/1".
    bool ownHeader = true;
    // Whether Clear tells the program that opened the form ("lProgID") to reload (1025, action 0)
    // once a save or delete committed during the opening.
    bool tellsOpenerOnClose = false;
    // Whether a save and a delete are told to the open forms (1025); a stock document tells none.
    bool announcesChanges = true;
    // The documents a form moves among, by the accounting period (the column named): opened
    // without a document, those of the current period (setting period) and of the befmonth
    // periods before it; opened for a document, that document alone (for how long:
    // givenDocumentKept). Empty: every document of the program.
    QString periodWindowColumn;
    // The record label of a document shown reads "记录：1/1" rather than its position among the
    // documents: always (shownAlone), or once a save has read it back (savedShownAlone).
    bool shownAlone = false;
    bool savedShownAlone = false;
    // Opened for one document, the form moves among that document alone until it is first
    // cleared (by its first load or a new document), then among the period window. Kept: it stays
    // on that document for as long as it is open.
    bool givenDocumentKept = false;
    // Refresh, and the reload after an audit run, show the last document of the set rather than
    // the one shown.
    bool refreshShowsLast = false;
    // Where its print data go (documentPrintFile).
    PrintFolder printFolder = PrintFolder::TempNumbered;
};

// The state of a document; false (why in *error) when it could not be read.
bool readDocumentState(Database& db, const DocumentModel& model, qint64 id, DocumentState* state, QString* error);

// Inside the caller's transaction: the parents' rows of `ids` locked (FOR UPDATE on the server;
// the file database's write lock already keeps other writers out), in key order, and whether each
// of them is there and in the rule's state (*allowed). No ids: allowed. False when the rows could
// not be read (why in *error).
bool lockParents(Database& db, const DocumentParentRule& rule, QList<qint64> ids, bool* allowed, QString* error);

enum class DocumentWork { Edit, Delete, Check, UnCheck };
// The refusal of the first rule the state meets for the work; empty when none refuses.
QString documentRefusal(const DocumentModel& model, const DocumentState& state, DocumentWork work);

// What the own program row gives a document form: the price-fetch mode (fetchPrice; 0 when it is
// empty or no number) and the sister programs (an option that is missing or 0 gives the default).
struct DocumentProgram
{
    int fetchPrice = 0;
    QHash<QString, int> sisters;
};
bool readDocumentProgram(Database& db, int progId, const QList<SisterProgram>& sisters, DocumentProgram* program,
                         QString* error);
// The sister programs by key as the options name them; a missing option or 0 gives the default.
QHash<QString, int> sisterPrograms(const CommandLine& options, const QList<SisterProgram>& sisters);

// The accounting period YYYYMM of a document dated `date`; 0 without a source.
int documentPeriod(const SystemObject* system, PeriodSource source, const QDate& date);
