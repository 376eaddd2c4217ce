#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include "CardFormPosition.h"
#include "CardFormSave.h"
#include "CardSender.h"
#include "Database.h"
#include "IDesignUI.h"
#include "IFormUI.h"
#include "MasterUse.h"
#include "PickerField.h"
#include "RecordHelper.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "ValueLock.h"

class QCheckBox;
class QLabel;
class Recordset;
class RowValues;
class jqGrid;
class jqTxt_S;

// The card of one record of the master data: it shows one row at a time, moves among the rows of
// its set, finds and filters, starts a new record (or a copy of the one shown), edits, saves and
// deletes, and tells the open lists of every record it added, changed or deleted. The lifecycle
// is the same on every card, so it lives here once; a card says what differs:
//   - its Model (table, key, record source, titles) and its Fields (box and column);
//   - the set it moves among (recordSet), and the hooks for validation (canSave), writing inside
//     the save's transaction (writeRecord, writeLines), after the commit (saveCommitted), the
//     in-use test (inUse) and the delete (deleteRecord).
//
// States: a card is Viewing (read-only; it moves, finds and filters), Adding (a new record,
// GetID 0) or Editing (the record shown). New is allowed in every state; Edit needs a record and
// the card's consent (canEdit); Save only while Adding or Editing; moving, finding, filtering and
// deleting only while Viewing, so that nothing the user typed is overwritten by another record.
//
// Find and Filter work alike on every card: the editor's criteria become bound conditions, the
// filter is kept and narrows what navigation and find move among until an empty filter lifts it.
class CardForm : public QWidget, public IFormUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI)

public:
    enum class State { Viewing, Adding, Editing };

    // What a card of a family is, apart from its controls.
    struct Model
    {
        QString table{};         // where new records go; new ids are taken for it and keyColumn
        QString keyColumn{};     // the record's id
        QString select{};        // the rows the card moves among, with every column it shows and finds
        // The table whose rows the position "n/m" counts, in place of select (empty: select). Only
        // where select adds columns to it by left joins on unique keys, so that it holds one row
        // for each of the table's rows, and recordSet names only the table's columns; while a
        // filter is set the card counts select.
        QString countTable{};
        QString formTitle{};     // names the failures ("<formTitle>-->FindData::") and titles the delete's events
        QString libraryTitle{};  // the control library's title, for its messages and failures
        QString layoutName{};    // the layout file is <layoutName><program number>
        QString noRecordToEdit = QStringLiteral("没有具体的往来数据，不能编辑! ");
        QString noRecordTitle{};  // titles that refusal; empty: the library's title
        QString inUseText = QStringLiteral("不能删除已启用的往来单位!");
        // The master data the record is (none: only the card's own inUse): a delete is refused
        // while rows point at it, with inUseText, or when that is empty with words naming what
        // uses it (MasterUse).
        std::optional<MasterUse::Master> master{};
        bool statusMessages = true;       // "正在新建单据中..." and "正在修改单据中..." while a record is entered
        bool tellsLists = true;           // SendMessage of every record added, changed and deleted
        bool confirmDeleteByName = true;  // the delete asks a second time, naming the record
        // The version column of the table's rows (empty: none). A record changed since it was shown,
        // by another window or workstation, is not overwritten: the save is refused with
        // changedText, which asks whether to read the record again.
        QString versionColumn{};
        QString changedText = recordChangedText() + QStringLiteral("\n是否重新读取该记录？");
        QString goneText = QStringLiteral("该记录在打开后已被其他窗口或其他用户删除，本次修改没有保存。");
        QString staleTitle = QStringLiteral("提示：");  // titles those two refusals
        // What a lookup box says of text it does not know, after its trimmed caption.
        QString lookupErrorText = QStringLiteral("输入有误,请重新输入！");
    };

    // A box or check box of the card and the columns it shows. A check box is checked when its
    // column is not 0. A box looked up in the dictionary, by its picker or by the card is made a
    // lookup box that judges typed text by its event, with the error "<caption>" + lookupErrorText.
    struct Field
    {
        enum Need { Optional, Text, TextAndValue };
        enum Lookup { SystemLookup, Dictionary, OwnLookup };

        Field(QWidget* control, const QString& column = QString(), const QString& valueColumn = QString(),
              Need need = Optional, Lookup lookup = SystemLookup, const QString& dictionaryKind = QString())
            : control(control), column(column), valueColumn(valueColumn), need(need), lookup(lookup),
              dictionaryKind(dictionaryKind)
        {
        }

        QWidget* control;
        QString column;         // shown as the text; empty: the box shows no column
        QString valueColumn;    // kept as the box's value (the id behind a looked-up name)
        Need need;              // required: a trimmed text, or also a value above 0
        Lookup lookup;          // typed text through the SystemObject, the dictionary, or the card itself
        QString dictionaryKind; // the kind ("Lx") of a dictionary box
        // The card's showRecord writes the text itself (an amount it formats or sums): a record
        // shown leaves the box to it rather than writing the column's raw text first.
        bool shownByForm = false;

        // Where a declared save writes the control (none by default): the record's column, how
        // the control is read, and on which saves.
        SavedColumn saved{};
        Field& savedAs(const QString& savedColumn, SavedColumn::Kind kind, SavedColumn::When when = SavedColumn::Always)
        {
            saved.column = savedColumn;
            saved.kind = kind;
            saved.when = when;
            return *this;
        }
        // Another column that keeps the box's text ("table.column"): the row a card writes itself,
        // or one a later posting copies the text to. The box takes no more than the shortest.
        Field& keptIn(const QString& tableColumn)
        {
            saved.keptIn.append(tableColumn);
            return *this;
        }

        // The box's picker: its help request picks, typed text is looked up, and the other boxes
        // it names are filled from the record. Unset: the lookup above.
        PickerField picker{};

        // The same field picked by `p` (declared inline: addField(Field{…}.pickedBy({…}))).
        Field pickedBy(PickerField p) const
        {
            Field field = *this;
            field.picker = std::move(p);
            return field;
        }
    };

    ~CardForm() override;

    // IFormUI
    bool Init(SystemObject* pcSystem, int plCzID, int plID) override;
    bool Clear() override;
    bool FileNew() override;
    bool FileNewNext() override { return false; }
    bool FileEdit() override;
    bool FileDelete() override;
    bool FileSave() override;
    // What the clerk reads when a save or an audit is stored but the record could not be read back after it.
    static QString savedUnreadText();
    // What a save refused as changed elsewhere says first, before it offers a reload.
    static QString recordChangedText() { return QStringLiteral("该记录在打开后已被其他窗口或其他用户修改，本次修改没有保存。"); }
    bool FileCancel() override;
    bool Find(const QVariant& pvData) override;
    bool FindNext() override;
    bool Filter(const QVariant& pvData) override;
    bool Refresh() override
    {
        m_position.forget();
        return moveFromUser(RecordHelper::Last);
    }
    bool RecordTop() override { return moveFromUser(RecordHelper::First); }
    bool RecordPrevious() override { return moveFromUser(RecordHelper::Previous); }
    bool RecordNext() override { return moveFromUser(RecordHelper::Next); }
    bool RecordBottom() override { return moveFromUser(RecordHelper::Last); }
    bool Check(CheckParameters*) override { return false; }
    bool UnCheck(CheckParameters*) override { return false; }
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override { return false; }
    bool Help() override { return false; }
    bool DoSetStatus(const QString& psStatusName, bool pbStatus) override;
    int GetID() override { return int(m_id); }
    bool CheckStatus(const QString&) override { return false; }
    QString ReturnPrintName() override { return m_printName; }
    bool IsDirty() override { return m_dirty; }
    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;
    QString Attributes(const QString&) override { return QString(); }

    // IDesignUI
    QWidgetList Controls() override;
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection* RHS) override;

    State state() const { return m_state; }
    // A box of the card's control array jqTxt by its index.
    jqTxt_S* box(int index) const { return m_boxes.value(index); }

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void FormRefreshed(ParameterCollection* cParameters);
    void Property(const QString& psName, const QVariant& psValue, bool pbAutoUpdate);
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);
    void UnLoad(bool* pbReturn);

protected:
    CardForm(const Model& model, QWidget* parent);

    // --- what the card declares once its controls exist -------------------------------------
    void addField(const Field& field);
    // A grid of lines: validated before a save, editable with the card, a change makes it dirty.
    void addLineGrid(jqGrid* grid);
    // A grid of lines whose typing, picking and row removal the card leaves to the base.
    struct LineGrid
    {
        jqGrid* grid = nullptr;
        // The column of a stored line's id: removing a stored line (when canRemoveLine agrees)
        // keeps its id for the save (removedLines); -1 when the card tracks removals itself.
        int idColumn = -1;
        // Columns whose text is typed or picked from the dictionary: column → kind ("Lx"). Other
        // columns' typed text goes through the SystemObject.
        QHash<int, QString> dictionaryColumns{};
        // The lines' table and the columns their cells are written to; when declared, the card's
        // save writes the lines (writeLines) and deletes the removed ones from that table.
        SavedLines saved{};
        // Columns picked and looked up by their picker, which also fills the other columns it
        // names on the same line: column → picker.
        QHash<int, PickerField> pickerColumns{};
        // Picker columns whose help request the card answers itself (several records picked at
        // once); their typed text is still looked up by their picker.
        QSet<int> ownHelpColumns{};
    };
    void addLineGrid(const LineGrid& lines);
    // The lines of a grid the card answers the events of itself, saved from `saved` (as a
    // LineGrid's are).
    void declareLines(jqGrid* grid, int idColumn, const SavedLines& saved);
    void setRecordLabel(QLabel* label) { m_recordLabel = label; }
    // A box whose trimmed text no other record of the table may hold in `column`; checked after the
    // required fields, in the order declared, refused with `duplicateText`. Where `applies` is given,
    // only while it answers true (a setting of the shop's).
    void addUniqueCheck(jqTxt_S* box, const QString& column, const QString& duplicateText,
                        std::function<bool()> applies = {});
    // The check box "数据引用": when checked, a new record starts as a copy of the one shown.
    void setCopyCheck(QCheckBox* check);
    // The box that takes the focus when a new record starts.
    void setFirstBox(QWidget* box) { m_firstBox = box; }

    // --- hooks ---------------------------------------------------------------------------------
    // Init, once the SystemObject and the numbers are kept; false ends Init.
    virtual bool initCard() { return true; }
    // A start parameter beyond "backcolor" and "lProgID".
    virtual void takeParameters(ParameterCollection* /*parameters*/) {}
    // The set the card moves among and finds in, with placeholders and their values; "1=1" for all.
    virtual SqlCondition recordSet() const;
    // After the fields of a shown row are filled.
    virtual void showRecord(const Recordset& /*rs*/) {}
    // After the fields are emptied.
    virtual void clearRecord() {}
    // Inside clearRecord: a record is shown next (showRecord follows), which writes what it shows.
    bool recordFollows() const { return m_recordFollows; }
    virtual void setEditableMore(bool /*on*/) {}
    // After a new record started: a copy of the one shown (copied) or an empty card.
    virtual void newStarted(bool /*copied*/) {}
    virtual void editStarted() {}
    // Whether the shown record may be changed; a refusal is told by the card.
    virtual bool canEdit() { return true; }
    // The card's own tests after the boxes' own checks and the required fields; false when a
    // refusal was shown.
    virtual bool canSave() { return true; }
    // Inside the save's transaction: the record, and the id of a new one. By default a new record
    // takes a new id of the model's table and key and writeRecord writes it; a card whose record is
    // given its id as it is written (a ledger row) writes it here instead. False with the reason
    // (empty: the database's).
    virtual bool saveRecord(qint64* id, bool isNew, QString* error);
    // The record's own statement under the id saveRecord took. False leaves the database's text to
    // be shown. By default the insert or update of the model's table from the declared fields.
    virtual bool writeRecord(qint64 id, bool isNew);
    // Inside the same transaction, after the record: its lines. False with the reason. By default
    // the lines of the grids declared with their table.
    virtual bool writeLines(qint64 id, bool isNew, QString* error);
    // The grids whose lines the save writes, and where: every amount and whole number in them
    // must fit its column before the save begins. By default the grids declared with their table.
    virtual QList<SavedGrid> savedGrids() const;
    // The values of the record the boxes do not hold (the program on a new record, an id the save
    // has just made), added to or replacing the declared ones before the record is written.
    virtual void addRecordValues(RowValues& /*values*/, qint64 /*id*/, bool /*isNew*/) {}
    // What every record of the card's kind is written with besides (a new document's state), after
    // addRecordValues.
    virtual void addKindValues(RowValues& /*values*/, bool /*isNew*/) {}
    // The row a save locks before it reads what it tests and writes (0: none): the record, unless it
    // is new.
    virtual qint64 claimedRecord(qint64 id, bool isNew) const { return isNew ? 0 : id; }
    // Inside the save's transaction, once the claimed row is locked and before its version is
    // compared: the card's own tests on the stored state. False with a refusal given (refuseSave)
    // or the database's text standing.
    virtual bool recordLocked(qint64 /*id*/) { return true; }
    // Inside the save's transaction, once the claimed row is locked and its version compared,
    // before anything is written: the rows of other tables the record names (a document's parts,
    // customer, vehicle) held to the commit. False with a refusal given (refuseSave) or the reason.
    virtual bool holdNamedRows(bool /*isNew*/, QString* /*error*/) { return true; }
    // The typed values the save checks against other rows besides the unique checks' (a plate):
    // each is locked first in the save's transaction, before any row (ValueLock), so that two saves
    // of one value follow each other and the second finds the first's row.
    virtual QList<ValueLock::Value> typedValues() const { return {}; }
    // Inside the save's transaction, the typed values locked and the claimed row locked, before
    // anything is written: the card's checks of those values against the other rows, as they stand
    // now. False with a refusal given (refuseSave) or the reason.
    virtual bool typedValuesFree(bool /*isNew*/, QString* /*error*/) { return true; }
    // After the save committed, before the record is read back.
    virtual void saveCommitted(qint64 /*id*/) {}
    // Whether a stored line may go; a refusal is told by the card.
    virtual bool canRemoveLine(qint64 /*lineId*/) { return true; }
    // Whether a document or ledger uses the record; false with the reason when the test failed.
    virtual bool inUse(qint64 /*id*/, bool* used, QString* /*error*/) { *used = false; return true; }
    // Whether the shown record may be deleted, asked before any question; a refusal is told by the
    // card.
    virtual bool canDelete() { return true; }
    // Inside the delete's transaction. `done` gets the texts to tell once it committed; false with
    // the text to tell.
    virtual bool deleteRecord(qint64 id, QStringList* done, QString* error) = 0;
    // What the second question of a delete names ("是否删除当前记录:" + it).
    virtual QString recordName() const { return QString(); }
    // A filter came into force (true) or was lifted.
    virtual void filterChanged(bool /*active*/) {}
    // Before the card moves among its records (navigation, a filter, a change of status, the move
    // after a delete); finds and read-backs in between keep to the set of the last move.
    virtual void moving() {}
    // Before a refusal sends the focus to a control: the control shown where the card hides it (a
    // page of the card's other than the one shown).
    virtual void reveal(QWidget* /*control*/) {}
    // A box's pop-up request, with what the box raised (its value, help key, help query, text).
    virtual void popupRequested(const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c);

    // Typed text of a box whose picker cannot be prepared for this program (none registered).
    virtual void typedWithoutPicker(jqTxt_S* /*box*/, const QString& /*text*/, QVariant* /*value*/,
                                    QString* /*display*/) {}

    // How a save that wrote nothing is told, once its transaction is over: the record's statement
    // or a refused new id, a line, or the commit; or a trouble of the database itself (its
    // connection, its file, another user's work), told in its own words at whichever step met it.
    struct SaveFailure
    {
        enum Kind { None, Record, Lines, Commit, Trouble };
        Kind kind = None;
        QString text;
    };
    virtual void saveFailed(const SaveFailure& failure);
    // How a delete that was refused or failed is told.
    virtual void deleteFailed(const QString& text, int level);

    // What the open forms are told once a save or a delete has committed. A card tells the list
    // that opened it (1025 added, 1026 changed, 1027 deleted); a document form tells its own
    // program's forms with the document's action instead.
    enum class Change { Added, Changed, Deleted };
    virtual void announceChange(Change change, qint64 id);

    // --- what the card uses ------------------------------------------------------------------
    SystemObject* system() const { return m_system; }
    Database* database() const;
    RecordHelper& records() { return m_records; }
    const Model& model() const { return m_model; }
    int progId() const { return m_progId; }
    qint64 currentId() const { return m_id; }
    // Whether the next save writes a new record (the card adds one, or holds none yet).
    bool savesNew() const { return m_state == State::Adding || m_id <= 0; }
    // The record Init was given, until the card is first cleared.
    qint64 openedFor() const { return m_openedFor; }
    bool loading() const { return m_loading; }
    // Typing and picking mark the card changed; filling it in code does not.
    void markDirty();
    // Removed lines whose rows go at the next save: kept through a failed save, emptied when a
    // record is shown, a new or an edit begins, and after a commit.
    void lineRemoved(qint64 lineId) { m_removedLines.append(lineId); markDirty(); }
    const QList<qint64>& removedLines() const { return m_removedLines; }
    // The refusal of a required box left empty: the box by its caption.
    void refuseEmpty(jqTxt_S* box);
    // A refusal: an information box, the focus to the box that is wrong.
    void refuse(const QString& text, QWidget* focus = nullptr, const QString& title = QStringLiteral("提示："));
    // "<formTitle>-->step::description" as an error of the library.
    void fail(const QString& step, const QString& description);
    // A refusal found inside the save's transaction (writeRecord, writeLines): the save fails, and
    // once the transaction has been rolled back the refusal is shown in place of the database's
    // text; an empty text refuses silently.
    void refuseSave(const QString& text, QWidget* focus = nullptr, const QString& title = QStringLiteral("提示："),
                    int icon = -1);
    // A refusal as refuseSave gives it, that asks a question once the transaction is over: a yes
    // runs `yes` (the way on the refusal offers), a no leaves the card as it is.
    void refuseSaveAsking(const QString& question, const QString& title, std::function<void()> yes);
    // The stored version of the row of `id` as a row the card read gives it, for the save's
    // comparison; a card that fills itself from a row of its own reading keeps it here.
    void keepVersion(const Recordset& rs, qint64 id);
    // Reloads the record of the id from the card's set, the filter aside: id 0 or less empties the
    // card. False when the record is gone or the read failed; the card then shows what it showed.
    bool showRecordOf(qint64 id);
    void enterState(State state);
    // Fills the grid from the rows, one line per row: the fields in columns from firstColumn on.
    static void fillLines(jqGrid* grid, Recordset& rs, const QStringList& fields, int firstColumn);
    // Text of a field's control, trimmed.
    static QString trimmedText(const jqTxt_S* box);
    // Shows the record of that id within the card's set (none for 0); false when the read failed.
    bool readBack(qint64 id);
    // Runs `read`, which shows the record again after a change of it was committed (a save, an
    // audit): a read that fails is told as one that followed a stored change, not as the change
    // failing.
    bool readAfterCommit(const std::function<bool()>& read);
    // Tells that reading the record shown, or what it holds besides its row (a document's lines),
    // failed: in the reader's words, or inside readAfterCommit as a change stored whose reading
    // back failed.
    void readFailed(const QString& error, const QString& title);
    // The record shown was deleted: the position of the record shown next follows from the one known.
    void recordRemoved(qint64 id) { m_position.removed(id); }
    // The records may have changed elsewhere: the next position is counted.
    void forgetPosition() { m_position.forget(); }
    // The record's row from the declared fields and addRecordValues: inserted under the id or
    // updated in the model's table. False with the database's text standing.
    bool writeDeclaredRecord(qint64 id, bool isNew);
    // Whether any field is declared with its column.
    bool savesDeclaredFields() const;
    // Whether every amount and whole number the save writes fits its column; refused, naming the
    // box or the cell, when one does not.
    bool valuesFit();
    // The lines of the grids declared with their table, and the removed lines when `removals` is
    // set (a document form deletes them itself). False with the reason.
    bool writeDeclaredLines(qint64 id, bool removals, QString* error);

private:
    enum class Action { New, Edit, Save, Cancel, Delete, Move };

    void learnTextLength(Field& field);
    void learnTextLengths();

    bool allows(Action action);
    void connectBox(jqTxt_S* box, const Field& field);
    void setEditable(bool on);
    // Empties the card. With a record about to be shown, the boxes that show one of its columns
    // keep their text for display to write over: emptied first, each would be laid out twice.
    void clearCard(bool recordFollows = false);
    void display(const Recordset& rs, const QString& position);
    bool moveFromUser(int direction);
    bool navigate(int direction);
    // Names the table the position counts for the next move or find, and whether it counts at all.
    void countAmongRecords(bool counting = true);
    // Shows the first row of the set (and the filter) that meets the condition. The position known
    // for `knownId` (the record shown, saved or taken back to) is kept without a count.
    bool findWith(const QString& condition, const QVariantMap& values, bool keepWhenMissing, qint64 knownId = 0);
    // What a move or find brought, kept as the position known in the set of `condition`; no row
    // means an empty set only after a move.
    void keepPosition(const QString& condition, const QVariantMap& values, const QVariant& result, const Recordset& rs,
                      const QString& position, bool moved);
    bool showResult(const QVariant& result, const Recordset& rs, const QString& position, bool keepWhenMissing);

    bool requiredFieldsGiven();
    // The unique checks' values the clerk typed or changed: free among the other rows (before the
    // save, told at once), and free still inside the save's transaction under their locks (another
    // workstation may have saved one since), where a refusal names the value.
    bool uniqueValuesFree();
    bool uniqueValuesStillFree();
    QList<ValueLock::Value> lockedValues() const;
    SaveFailure writeAll(qint64* id, bool isNew);
    // The row locked, the card's tests under the lock and its version compared with the one shown;
    // false when the save stops (a refusal given, or the reason in *error). The version is raised
    // apart (raiseVersion), once the rows the record names are held.
    bool claimRecord(qint64 id, QString* error);
    bool raiseVersion(qint64 id, QString* error);
    // After a save refused as changed elsewhere: the record read again when the user asks for it.
    void offerReload(const QString& text, const QString& title);
    QString layoutFile() const;
    // The dictionary of a kind as a picker: a name it does not know is kept as typed.
    static PickerField dictionaryPicker(const QString& kind);
    void pickIntoBox(const Field& field, const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void validateTyped(const Field& field, jqTxt_S* box, const QString& text, const QString& text2,
                       const QString& text3, QVariant* value, QString* display);
    void fillBoxes(const Field& field, QObject* record);
    void fillLine(jqGrid* grid, const PickerField& picker, QObject* record);

    Model m_model;
    QList<Field> m_fields;
    QList<jqTxt_S*> m_boxes;  // by their index in the control array
    QList<jqGrid*> m_lineGrids;
    struct DeclaredLines
    {
        jqGrid* grid;
        int idColumn;
        SavedLines saved;
    };
    QList<DeclaredLines> m_declaredLines;
    struct UniqueCheck
    {
        jqTxt_S* box;
        QString column;
        QString duplicateText;
        // The column as the record shown holds it, trimmed: a value the clerk left alone is the
        // shop's, compared with nothing, so that twins an earlier build stored refuse no save.
        QString shown{};
        std::function<bool()> applies{};
    };
    ValueLock::Unique uniqueValue(const UniqueCheck& check) const;
    // Whether the save compares the check's value with the other rows: always for a new record.
    bool uniqueValueTyped(const UniqueCheck& check) const;
    QList<UniqueCheck> m_uniqueChecks;
    QLabel* m_recordLabel = nullptr;
    QCheckBox* m_copyCheck = nullptr;
    QWidget* m_firstBox = nullptr;

    QPointer<SystemObject> m_system;
    RecordHelper m_records;
    CardFormPosition m_position;
    qint64 m_newId = 0;  // the last id the card's own save took from the counter
    int m_progId = 0;
    qint64 m_openedFor = 0;  // the record the card was opened for, until it is first cleared
    qint64 m_id = 0;
    qint64 m_beforeId = 0;   // the record shown before the last new or edit, for FileCancel
    qint64 m_versionOf = 0;  // the row whose stored version was kept, and that version
    qint64 m_version = 0;
    CardSender m_sender;
    State m_state = State::Viewing;
    SqlCondition m_find;
    SqlCondition m_filter;
    QList<qint64> m_removedLines;
    struct SaveRefusal
    {
        bool given = false;
        QString text;
        QPointer<QWidget> focus;
        QString title;
        int icon = -1;
        bool reload = false;  // the record changed elsewhere: asks whether to read it again
        std::function<void()> yes{};  // a question: what its yes does
    };
    SaveRefusal m_saveRefusal;
    QString m_printName;
    bool m_dirty = false;
    bool m_loading = false;
    bool m_recordFollows = false;
    bool m_readingSaved = false;  // the record is read back after a change of it was committed
    // A change of the record shown was committed and its reading back failed: what the card holds,
    // the stored version among it, is older than the row.
    bool m_shownBeforeCommit = false;
};
