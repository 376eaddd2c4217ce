#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <span>

#include "CardForm.h"
#include "DocumentBoxes.h"
#include "DocumentModel.h"
#include "IMessageUI.h"

class QHBoxLayout;

class QLabel;

// The entry form of a business document: the card's lifecycle (CardForm) with what every document
// adds to it, driven by its DocumentModel.
//   - Init keeps the id to load; Refresh loads that document (and afterwards reloads the one
//     shown); navigation moves among the documents of the own program, by key. A change of state
//     (DoSetStatus "change", as after an audit run) reads the document shown again.
//   - A new document previews its number and takes the work date and the user as date and maker.
//   - A save runs in one transaction: the header row locked, then the state read again (a document
//     audited, voided or settled since it was shown is refused) and, with a version column, the
//     version compared (a document saved elsewhere since it was shown is refused, with the offer to
//     read it again), the master rows that its header and the lines it adds or changes name
//     checked and held to the commit (DocumentModel::headerMasters, lineMasters; one that is gone
//     refuses the save, naming it; what a new document takes from a stored one as it stands is
//     not the clerk's: takenAsTheyStand), the documents it hangs on locked and their state tested
//     (DocumentModel::parent), the number taken from the numbering service for a new
//     document (so a failed save gives it back with the rest), the number tested against the other
//     documents of the program, then the header, the removed lines and the lines.
//   - A delete is refused for a document in such a state or with rows that hang on it; otherwise,
//     after one question, its number is given back and its rows deleted in one transaction, the
//     header row locked and the refusals asked again inside it.
//   - Every save and delete is told to the open forms as 1025 with the own program and the action
//     (1 new, 2 saved, 3 deleted); a void (6) or un-void (7) of the document shown shows or hides
//     the void mark.
//   - A document without a header of its own (DocumentModel::ownHeader) hangs on its host's
//     header: the same save and delete under the host's lock and state, but no number, marks,
//     audit or navigation, and a delete that removes its lines and leaves the form empty.
// Refusals use the information icon and the title "操作提示"; the state marks "已审核" and "作废"
// follow the document's smark.
class DocumentForm : public CardForm, public IMessageUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI)

public:
    ~DocumentForm() override;

    // IFormUI
    bool Init(SystemObject* pcSystem, int plCzID, int plID) override;
    bool Clear() override;
    bool FileNew() override;
    bool FileEdit() override;
    bool FileSave() override;
    bool FileDelete() override;
    bool Find(const QVariant& pvData) override;
    bool FindNext() override;
    bool Filter(const QVariant& pvData) override;
    bool Refresh() override;
    bool RecordTop() override;
    bool RecordPrevious() override;
    bool RecordNext() override;
    bool RecordBottom() override;
    bool Check(CheckParameters* objCheckParameters) override;
    bool UnCheck(CheckParameters* objCheckParameters) override;
    bool DoPrint(bool pbRealPrint) override;
    bool DoSetStatus(const QString& psStatusName, bool pbStatus) override;
    bool CheckStatus(const QString& psStatusName) override;
    QString ReturnPrintName() override { return m_printName; }
    QString Attributes(const QString& psName) override;

    // IDesignUI
    void setDesignParameters(ParameterCollection* RHS) override;

    // IMessageUI
    ParameterCollection* MessageParameters() override { return nullptr; }
    void setMessageParameters(ParameterCollection*) override {}
    int PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam) override;

    bool auditedMarkShown() const { return m_auditedShown; }
    bool voidMarkShown() const { return m_voidShown; }

    static QString operationTitle() { return QStringLiteral("操作提示"); }

protected:
    DocumentForm(const DocumentModel& model, QWidget* parent);

    // The labels "已审核" and "作废" over the header.
    void setStateMarks(QLabel* audited, QLabel* voided);
    // The form's title (lbl_Caption) and its record position (lblRecord), added to the row.
    void addTitleRow(QHBoxLayout* row, const QString& caption);
    // The title row shows the program's name in the menu where the menu names it, so that a
    // sister program reads as its own.
    void showMenuTitle();
    const DocumentModel& document() const { return m_document; }
    int fetchPriceMode() const { return m_program.fetchPrice; }
    int sisterProgram(const QString& key) const { return m_program.sisters.value(key); }
    // The document the form was opened for (Init's id; 0 or less: none), until the form leaves it
    // (DocumentModel::givenDocumentKept).
    qint64 givenDocument() const { return m_given; }
    // The print-data file of the program where its family prints (DocumentModel::printFolder), its
    // folder made; false with the reason.
    bool printFileName(QString* path, QString* error) const;
    // The documents shown carry a number they never took (a copy keeps its source's): deleting one
    // gives no number back, which would hand out the source's number again.
    void setNumberBorrowed(bool borrowed) { m_numberBorrowed = borrowed; }
    // The signed-in user's work date (today when none is set) and name.
    QDate workDate() const;
    QString userName() const;
    // The date a date box holds; invalid for an empty box or text that is no date.
    static QDate dateOf(const jqTxt_S* box);

    // --- the header boxes of a family's table ---------------------------------------------------
    // Made in the table's order, each named jqTxt(index) under its caption (the table names them
    // all), hidden when Hidden; the list holds them by index (`count` places, none where the table
    // has no box).
    QList<jqTxt_S*> makeBoxes(std::span<const DocumentBox> boxes, int count, int captionWidth = 1100);
    // Declared as fields, in the table's order (a box `made` lacks is passed over): a box with a
    // column shows it, keeps the id behind it, is saved where the table says and picked by the
    // table's picker; a picked, dictionary or own look-up box judges its text when it is left and
    // names itself when it fails; a date box has the date help. `adjust` gives a field what the
    // table cannot (a picker that asks the form) before it is declared.
    using BoxAdjust = std::function<void(const DocumentBox& info, Field& field)>;
    void declareBoxes(std::span<const DocumentBox> boxes, const QList<jqTxt_S*>& made, const BoxAdjust& adjust = {});
    // A red, framed mark over the header ("已审核", "作废"), hidden until the state shows it.
    QLabel* stateMark(const QString& text, const QString& name);

    // --- what a document family adds -----------------------------------------------------------
    // Init, after the program row was read; false ends Init.
    virtual bool initDocument() { return true; }
    // After the boxes of a shown document are filled: its lines; false after a failure, which has
    // been reported.
    virtual bool showDocument(const Recordset& rs) = 0;
    virtual void clearDocument() {}
    // A new document's own step, once its number, dates and maker are in.
    virtual void documentStarted() {}
    virtual void documentEditable(bool /*on*/) {}
    // Whether the form shows the documents of every state, rather than those of the one state that
    // a display choice picks.
    virtual bool showsEveryState() const { return true; }
    // The family's own consent to an audit (Check), asked after the state's and before the period
    // test; a refusal is told.
    virtual bool canAudit() { return true; }
    // The period the last audit's period test found for the document shown (0: none was run).
    int auditPeriod() const { return m_auditPeriod; }
    // The setting period as it stood when the form started, where the model's audit holds the
    // document against it (AuditPeriodGate::PeriodAtStart); 0 otherwise.
    int periodAtStart() const { return m_periodAtStart; }
    // Inside the save's transaction, after the state and number tests: the header (and the rows
    // it needs first) under the number given. False leaves the database's text to be shown, or
    // a refusal given with refuseSave. A document without a header of its own names its host in
    // claimedRecord (the row the save locks) and writes to it in saveRecord instead. By default
    // the declared record (writeDeclaredRecord), a new one with the model's state (addKindValues).
    virtual bool writeHeader(qint64 id, bool isNew, const QString& number);
    // The ids of the documents this one hangs on (DocumentModel::parent) as the form holds them:
    // by default the value of the model's parentBox, when it holds one. Asked inside the save's
    // transaction; false leaves the database's text to be shown.
    virtual bool parentIds(QList<qint64>* ids);
    // Inside the same transaction, after the removed lines went: the lines and what follows them.
    // False with the reason. By default the lines of the grids declared with their table
    // (writeDeclaredLines).
    virtual bool writeDocumentLines(qint64 id, QString* error);

    // The id of the master row a header box names (DocumentModel::headerMasters): by default the
    // id the box holds; 0 for none (a name typed for the save to add to the master data).
    virtual qint64 namedMasterId(const jqTxt_S* box) const;
    // What a refusal calls a master row that a line names through the rows it is written as, not
    // through a cell (DocumentModel::lineMasters, SavedLines::rowsOfLine); by default its id.
    virtual QString namedLineRow(const jqGrid* grid, int row, MasterUse::Master master, qint64 id) const;
    // What the form has just filled from a stored document as that one holds it (a settlement from
    // its order, an order from its quotation, a dispatch from its order, a claim from settlement
    // lines, a requisition from its order's lines, a return from a requisition's): the whole
    // document, or only `grid`'s line `row`. The master rows it names that come with the source
    // (DocumentMaster::fromSource) are the source's, whose stored use keeps them from a delete,
    // and one gone before ("（已删除）") stays as the source holds it: the save holds and checks
    // only what the clerk adds or changes beyond them, as for a stored document being edited.
    void takenAsTheyStand(const jqGrid* grid = nullptr, int row = -1);
    // A new document's lines are being replaced by another source's: what the earlier source
    // brought is the clerk's to check again should it stay (takenAsTheyStand of the whole document
    // starts over by itself).
    void sourceReplaced();

    // CardForm
    bool initCard() override;
    // The documents of the own program.
    SqlCondition recordSet() const override;
    void showRecord(const Recordset& rs) override;
    void clearRecord() override;
    void newStarted(bool copied) override;
    // What the document names as the edit begins it (nothing is typed while it is only shown), for
    // the save to tell what the clerk added or changed; a family that overrides this calls it.
    void editStarted() override;
    void setEditableMore(bool on) override;
    bool canEdit() override;
    bool canRemoveLine(qint64 lineId) override;
    // The state read again under the header's lock.
    bool recordLocked(qint64 id) override;
    bool writeRecord(qint64 id, bool isNew) override;
    void addKindValues(RowValues& values, bool isNew) override;
    bool writeLines(qint64 id, bool isNew, QString* error) override;
    // The master rows the header and the lines added or changed name, checked and held (MasterUse::
    // hold); one that is gone refuses the save, naming it.
    bool holdNamedRows(bool isNew, QString* error) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    void announceChange(Change change, qint64 id) override;
    // A statement the database refused is reported under the family's title.
    void saveFailed(const SaveFailure& failure) override;

private:
    // The state as the form knows it: read from the database, the void mark counting as a void.
    bool currentState(qint64 id, DocumentState* state, QString* error);
    // Whether the editor may audit (Check) or cancel the audit (UnCheck); a refusal is told.
    bool auditAllowed(DocumentWork work);
    // The model's period test of the date box before an audit; true where the model asks none.
    bool auditPeriodPasses();
    // The parents locked and their state tested inside the save's transaction; false with the
    // refusal given, or the database's text standing.
    bool parentsAllow();
    // Locks the header row of a delete; false with the refusal (the document is gone) or the reason.
    bool lockHeader(qint64 id, QString* refusal, QString* error);
    // Why the document may not be deleted now (empty: it may); false when that could not be read.
    bool deleteRefusal(qint64 id, QString* refusal, QString* error);
    // Inside the delete's transaction: the number of the document given back under the date it was taken with.
    bool releaseNumber(qint64 id);
    bool numberIsFree(qint64 id, const QString& number, bool* free);
    void showMarks(bool audited, bool voided);
    // DoSetStatus("change"): the document shown, read again.
    bool showChangedDocument();
    void forgetGivenDocument();
    // What the stored document names (editStarted).
    void rememberNamedRows();
    // The master ids named now by the boxes and lines (all, or `only`'s line `onlyRow` and no
    // box), those that come with a source alone when `fromSourceOnly`, to those the save takes
    // as they stand.
    void keepNamedRows(bool fromSourceOnly, const jqGrid* only, int onlyRow);
    // A declared box whose saved column names a master row (DocumentModel::headerMasters).
    void keepMasterBox(int index, const char* savedColumn);

    DocumentModel m_document;
    DocumentProgram m_program;
    qint64 m_toLoad = 0;
    qint64 m_given = 0;
    QLabel* m_auditedMark = nullptr;
    QLabel* m_voidMark = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_recordLabel = nullptr;
    int m_opener = 0;        // "lProgID": the program that opened the form
    bool m_changed = false;  // a save or delete committed during this opening
    bool m_auditedShown = false;
    bool m_voidShown = false;
    bool m_numberBorrowed = false;
    int m_periodAtStart = 0;  // the setting period as it stood at Init (AuditPeriodGate::PeriodAtStart)
    int m_auditPeriod = 0;
    QString m_printName;
    QString m_auditDateColumn;  // the audit date box's column when showRecord writes it alone
    struct MasterBox
    {
        int box;
        MasterUse::Master master;
        bool fromSource;
    };
    QList<MasterBox> m_masterBoxes;
    // The master rows the document shown names: by box, and by master, line id and row id.
    QHash<int, qint64> m_shownBoxIds;
    struct ShownLine
    {
        int master;
        qint64 line;
        qint64 id;
        friend bool operator==(const ShownLine&, const ShownLine&) = default;
        friend size_t qHash(const ShownLine& shown, size_t seed = 0) { return qHashMulti(seed, shown.master, shown.line, shown.id); }
    };
    QSet<ShownLine> m_shownLineIds;
};
