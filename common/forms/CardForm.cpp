/*
 * Carries a record card through showing, moving, finding, editing, saving and deleting, for a form
 * that declares its fields, line grids and model. Init comes first, since records are reached
 * through the system object. User actions pass allows, and enterState changes the state together
 * with the controls. Rows come from MoveRecord or FindRecord through showResult to display; a save
 * goes from FileSave through writeAll in one transaction and is then read back. m_loading keeps
 * the card's own filling from counting as typing, and m_position remembers the shown record's
 * place among the others.
 */
#include "CardForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QScopedValueRollback>

#include <utility>

#include "AppInfo.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FindCriteria.h"
#include "FormBackColor.h"
#include "FormMessage.h"
#include "FormState.h"
#include "LayoutFile.h"
#include "LogLevel.h"
#include "ParameterCollection.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "RecordDelete.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "TransactionGuard.h"
#include "UiHelper.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

const QString NoPosition = QStringLiteral("0/0");

QVariantMap merged(QVariantMap values, const QVariantMap& more)
{
    // A name found in both maps takes the value of `more`, since insert replaces. Conditions that
    // are joined therefore need parameter names of their own, such as gd_opened, gd_find and
    // gd_filter.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

} // namespace

CardForm::CardForm(const Model& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    paintOwnBackground(this);
}

CardForm::~CardForm()
{
    // The controls go after the form, and a box that loses the focus as it goes still raises its
    // events: none of them may reach a form that is already gone.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void CardForm::addField(const Field& declared)
{
    Field field = declared;
    if (field.lookup == Field::Dictionary && !field.picker.isSet())
        field.picker = dictionaryPicker(field.dictionaryKind);
    // Before Init there is no database to ask, so a field declared that early has to wait for the
    // learnTextLengths call in Init.
    if (database())
        learnTextLength(field);
    // The list keeps the completed copy, with the dictionary picker filled in. A later change to
    // the caller's declaration has no effect on the card.
    m_fields.append(field);
    field.control->setEnabled(m_state != State::Viewing);
    if (auto* check = qobject_cast<QCheckBox*>(field.control)) {
        connect(check, &QCheckBox::toggled, this, [this] { markDirty(); });
        return;
    }
    auto* box = qobject_cast<jqTxt_S*>(field.control);
    if (!box)
        return;
    const int index = GetControlIndex(box);
    // The control index is the box's place in m_boxes. Index 5 on an empty list first appends six
    // nulls, so boxes can be declared in any order and the gaps stay null; a box with a negative
    // index is not entered.
    while (index >= 0 && m_boxes.size() <= index)
        m_boxes.append(nullptr);
    if (index >= 0)
        m_boxes[index] = box;
    // A field with SystemLookup and no picker keeps the help and judging settings its box came
    // with. The others are switched to the help and validation events that connectBox or the form
    // itself answers.
    if (field.lookup != Field::SystemLookup || field.picker.isSet()) {
        TextBoxSetup* setup = box->Setup();
        setup->setHelpType(TextBoxSetup::LookupHelp);
        setup->setHelpFlag(true);
        setup->setHelpMenuFlag(true);
        setup->setJudgeType(TextBoxSetup::JudgeByEvent);
        setup->setErrorMessage(box->Caption().trimmed() + m_model.lookupErrorText);
    }
    connectBox(box, field);
}

void CardForm::connectBox(jqTxt_S* box, const Field& field)
{
    connect(box, &jqTxt_S::TextChanged, this, [this](int) { markDirty(); });
    connect(box, &jqTxt_S::PopupRequest, this,
            [this](int, const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c) {
                if (!m_system)
                    return;
                popupRequested(v, a, b, c);
                markDirty();
            });
    // Neither help nor validation is connected for such a field, so a form that declares OwnLookup
    // without a picker has to answer both signals itself.
    if (field.lookup == Field::OwnLookup && !field.picker.isSet())
        return;
    // The handlers answer through the pointers in the signal, which the sender reads when the emit
    // returns; a queued call would come too late for that. The field is captured by value, because
    // the reference belongs to addField's local copy, which is gone by the time the clerk asks for
    // help.
    connect(box, &jqTxt_S::HelpRequest, this,
            [this, field](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
                pickIntoBox(field, a, b, text, value);
            },
            Qt::DirectConnection);
    connect(box, &jqTxt_S::ValidateText, this,
            [this, field, box](int, const QString& text, const QString& text2, const QString& text3, QVariant* value,
                               QString* display) { validateTyped(field, box, text, text2, text3, value, display); },
            Qt::DirectConnection);
}

PickerField CardForm::dictionaryPicker(const QString& kind)
{
    return {.name = QStringLiteral("sel_sjzd"), .parameters = {{QStringLiteral("Lx"), kind}}};
}

void CardForm::pickIntoBox(const Field& field, const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    // A pick that answers false ends here: the card is not marked as changed and no other box is
    // filled.
    QObject* record = nullptr;
    if (!field.picker.pick(m_system, m_progId, a, b, text, value, &record))
        return;
    markDirty();
    fillBoxes(field, record);
}

void CardForm::validateTyped(const Field& field, jqTxt_S* box, const QString& text, const QString& text2,
                             const QString& text3, QVariant* value, QString* display)
{
    if (!m_system)
        return;
    // Marked before the lookup, so that text which turns out to name nothing still counts as a
    // change.
    markDirty();
    // Without a picker the system object's LookupText answers alone; no other boxes are filled and
    // no note is set for a refused text.
    if (!field.picker.isSet()) {
        m_system->LookupText(text, text2, text3, box->Text(), *value, *display);
        return;
    }
    QObject* record = nullptr;
    switch (field.picker.lookUp(m_system, m_progId, text, text2, text3, box->Text(), value, display, &record)) {
    case PickerField::NoPicker:
        typedWithoutPicker(box, text, value, display);
        break;
    case PickerField::Found:
        fillBoxes(field, record);
        break;
    case PickerField::NotFound:
        break;
    }
    // Shown only if the box refuses the text, whatever the outcome above calls it.
    box->setNotFoundNote(field.picker.notFoundNote(m_system));
}

// A picker that hands back no record leaves the other boxes as they were.
void CardForm::fillBoxes(const Field& field, QObject* record)
{
    if (!record)
        return;
    // Each fill pairs a box, found by its key, with what is taken from the record for it. A key
    // without a box is passed over.
    for (auto it = field.picker.fills.cbegin(); it != field.picker.fills.cend(); ++it) {
        if (jqTxt_S* target = box(it.key()))
            target->setText(PickerField::filled(record, it.value()));
    }
}

void CardForm::fillLine(jqGrid* grid, const PickerField& picker, QObject* record)
{
    // The record goes into the grid's current row, so this has to be called while the row being
    // edited is still the current one. A current row among the fixed rows or past the end gets
    // nothing.
    const int row = grid->Row();
    if (!record || row < grid->FirstDataRow() || row >= grid->Rows())
        return;
    for (auto it = picker.fills.cbegin(); it != picker.fills.cend(); ++it)
        grid->SetCell(row, it.key(), PickerField::filled(record, it.value()));
}

void CardForm::popupRequested(const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c)
{
    QVariant result;
    m_system->ShowPopup(c.toString(), v, a, b, 0, result);
}

void CardForm::addLineGrid(jqGrid* grid)
{
    m_lineGrids.append(grid);
    // A grid may be added in any state, so it takes its editing right from the present one; later
    // changes reach it through setEditable.
    grid->setEditable(m_state != State::Viewing);
    connect(grid, &jqGrid::CellEdited, this, [this](int, int, int) { markDirty(); });
    connect(grid, &jqGrid::CellPopupRequest, this,
            [this](int, const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c) {
                QVariant result;
                if (m_system)
                    m_system->ShowPopup(c.toString(), v, a, b, 0, result);
            });
}

void CardForm::addLineGrid(const LineGrid& lines)
{
    jqGrid* grid = lines.grid;
    addLineGrid(grid);
    declareLines(grid, lines.idColumn, lines.saved);
    // The map is a copy because the handlers below outlive `lines`. Where a column has both a
    // picker and a dictionary kind, the picker wins.
    QHash<int, PickerField> pickers = lines.pickerColumns;
    for (auto it = lines.dictionaryColumns.cbegin(); it != lines.dictionaryColumns.cend(); ++it) {
        if (!pickers.contains(it.key()))
            pickers.insert(it.key(), dictionaryPicker(it.value()));
    }
    connect(grid, &jqGrid::CellValidateText, this,
            [this, grid, pickers](int, const QString& text, const QString& text2, const QString& text3, const QString& text4,
                                  QVariant* value, QString* display) {
                if (!m_system)
                    return;
                const auto picker = pickers.constFind(grid->Col());
                if (picker == pickers.cend()) {
                    m_system->LookupText(text, text2, text3, text4, *value, *display);
                    return;
                }
                // The picker looks up what was typed: text4 is the cell's text from before the edit,
                // and answering that would undo the typing.
                QObject* record = nullptr;
                if (picker->lookUp(m_system, m_progId, text, text2, text3, text, value, display, &record)
                    == PickerField::Found)
                    fillLine(grid, *picker, record);
                grid->setNotFoundNote(picker->notFoundNote(m_system));
            },
            Qt::DirectConnection);
    connect(grid, &jqGrid::CellHelpRequest, this,
            [this, grid, pickers, ownHelp = lines.ownHelpColumns](int, const QVariant& a, const QVariant& b, QString* text,
                                                                   QVariant* value) {
                // Columns listed as having their own help are left unanswered: nothing is picked,
                // filled or marked as changed here.
                if (ownHelp.contains(grid->Col()))
                    return;
                const auto picker = pickers.constFind(grid->Col());
                QObject* record = nullptr;
                if (picker == pickers.cend() || !picker->pick(m_system, m_progId, a, b, text, value, &record))
                    return;
                markDirty();
                fillLine(grid, *picker, record);
            },
            Qt::DirectConnection);
    connect(grid, &jqGrid::RowAdding, this, [](int, int, bool* allow) { *allow = true; }, Qt::DirectConnection);
    const int idColumn = lines.idColumn;
    connect(grid, &jqGrid::RowDeleting, this,
            [this, grid, idColumn](int, int row, bool* allow) {
                // A row with no id, or a grid without an id column, counts as id 0 and may go at
                // once. A row with an id, say 57, goes only if canRemoveLine(57) agrees, and
                // lineRemoved is then told of it. The answer goes back through `allow`, so the
                // connection has to be direct.
                const qint64 id = idColumn >= 0 ? ValueConverter::ToLong(grid->CellValue(row, idColumn)) : 0;
                *allow = id <= 0 || canRemoveLine(id);
                if (!*allow)
                    return;
                if (id > 0)
                    lineRemoved(id);
                markDirty();
            },
            Qt::DirectConnection);
}

void CardForm::declareLines(jqGrid* grid, int idColumn, const SavedLines& saved)
{
    if (!saved.declared())
        return;
    m_declaredLines.append({grid, idColumn, saved});
    // The copy just kept in the list is handed over, not the caller's const `saved`, so that what
    // is learned stays with the lines the card will write.
    if (database())
        CardFormSave::learnLengths(*database(), m_declaredLines.last().saved);
}

// Only declares the check. display notes the stored value in `shown`, FileSave tests the typed one
// before the transaction, and writeAll tests it again under the value lock. A check without an
// `applies` function counts in every case.
void CardForm::addUniqueCheck(jqTxt_S* box, const QString& column, const QString& duplicateText,
                              std::function<bool()> applies)
{
    m_uniqueChecks.append({box, column, duplicateText, {}, std::move(applies)});
}

void CardForm::setCopyCheck(QCheckBox* check)
{
    m_copyCheck = check;
}

void CardForm::markDirty()
{
    // Filling a box raises the same change signals as typing in it, and m_loading tells the two
    // apart. Code that sets boxes for the card itself should hold m_loading while it does so, or
    // the card looks edited.
    if (!m_loading)
        m_dirty = true;
}

Database* CardForm::database() const
{
    // Null before Init and after Clear. Methods that dereference the result have to check m_system
    // first, or be reached only through allows, which does.
    return m_system ? m_system->Database() : nullptr;
}

void CardForm::fillLines(jqGrid* grid, Recordset& rs, const QStringList& fields, int firstColumn)
{
    // Field i lands in column firstColumn + i, so three fields from column 2 fill columns 2 to 4.
    // The grid grows as needed but is never shortened here: when a shorter list follows a longer
    // one it has to be cleared beforehand, or old rows stay below the new ones.
    int row = grid->FirstDataRow();
    for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext(), ++row) {
        if (grid->Rows() <= row)
            grid->setRows(row + 1);
        for (int i = 0; i < fields.size(); ++i)
            grid->SetCell(row, firstColumn + i, ValueConverter::ToText(rs.Fields(fields.at(i))));
    }
}

QString CardForm::trimmedText(const jqTxt_S* box)
{
    return box ? box->Text().trimmed() : QString();
}

void CardForm::refuse(const QString& text, QWidget* focus, const QString& title)
{
    // The control is brought into view before the message, so that the clerk sees what it is
    // about, and gets the focus only afterwards, because the message box holds the focus while it
    // is open.
    if (focus)
        reveal(focus);
    DialogService::MsgBox(text, DialogService::Information, title);
    if (focus)
        UiHelper::FocusNext(focus);
}

void CardForm::fail(const QString& step, const QString& description)
{
    emit ErrMessage(m_model.formTitle + QStringLiteral("-->") + step + QStringLiteral("::") + description, LogLevelError,
                    m_model.libraryTitle);
}

// --- start and end ----------------------------------------------------------------------------

bool CardForm::Init(SystemObject* pcSystem, int plCzID, int plID)
{
    if (!pcSystem || !pcSystem->Database()) {
        DialogService::MsgBox(QStringLiteral("Init::没有数据库连接"), DialogService::Critical, m_model.libraryTitle);
        return false;
    }
    m_system = pcSystem;
    m_records.Init(pcSystem->Database());
    m_progId = plCzID;
    m_openedFor = plID;
    // The system object, the record helper and the program number are set by now, so initCard can
    // declare fields and query the database. When it answers false they stay set, but the card is
    // not put into its viewing state.
    if (!initCard())
        return false;
    learnTextLengths();
    // A card opens read-only; new and edit make it editable.
    enterState(State::Viewing);
    return true;
}

bool CardForm::Clear()
{
    // From here on allows refuses every action, and navigate and findWith answer false at their
    // first check, until another Init supplies a system object.
    m_records.Init(nullptr);
    m_system = nullptr;
    return false;
}

void CardForm::setDesignParameters(ParameterCollection* RHS)
{
    if (!RHS)
        return;
    applyBackColor(this, RHS);
    m_sender.read(*RHS);
    takeParameters(RHS);
}

QWidgetList CardForm::Controls()
{
    return FormControls(this);
}

// --- the state machine ------------------------------------------------------------------------

bool CardForm::allows(Action action)
{
    if (!m_system)
        return false;
    const bool viewing = m_state == State::Viewing;
    // New and Cancel pass in every state. Save needs an entry under way, while Move and Delete
    // need a card that is only being viewed, so that typed text is not replaced by another record.
    // Edit and Delete tell the clerk when no record is shown, so asking for them can open a
    // message box.
    switch (action) {
    case Action::New:
    case Action::Cancel:
        return true;
    case Action::Edit:
        if (m_id <= 0) {
            DialogService::MsgBox(m_model.noRecordToEdit, DialogService::Information,
                                  m_model.noRecordTitle.isEmpty() ? m_model.libraryTitle : m_model.noRecordTitle);
            return false;
        }
        return canEdit();
    case Action::Save:
        return !viewing;
    case Action::Delete:
        if (!viewing)
            return false;
        if (m_id <= 0) {
            DialogService::MsgBox(QStringLiteral("没有可删除的记录!"), DialogService::Information, QStringLiteral("提示:"));
            return false;
        }
        return true;
    case Action::Move:
        return viewing;
    }
    return false;
}

void CardForm::enterState(State state)
{
    // The state is set before the controls are switched, so that setEditableMore already finds the
    // new one.
    m_state = state;
    setEditable(state != State::Viewing);
}

void CardForm::setEditable(bool on)
{
    for (const Field& field : std::as_const(m_fields))
        field.control->setEnabled(on);
    for (jqGrid* grid : std::as_const(m_lineGrids))
        grid->setEditable(on);
    // "数据引用" is chosen before a new record starts, never while one is entered.
    if (m_copyCheck)
        m_copyCheck->setEnabled(!on);
    setEditableMore(on);
}

// --- showing records --------------------------------------------------------------------------

void CardForm::clearCard(bool recordFollows)
{
    QScopedValueRollback<bool> loading(m_loading, true);
    // clearRecord, called at the end, can tell from m_recordFollows whether a record is about to
    // be displayed. Both flags return to their former values when the method ends.
    QScopedValueRollback<bool> follows(m_recordFollows, recordFollows);
    // Remembers the record to return to on cancel. An empty card leaves the note alone: after
    // record 12, clearing twice still leads back to 12.
    if (m_id > 0)
        m_beforeId = m_id;
    m_id = 0;
    m_openedFor = 0;
    m_versionOf = 0;
    m_version = 0;
    m_shownBeforeCommit = false;
    m_removedLines.clear();
    for (const Field& field : std::as_const(m_fields)) {
        if (auto* box = qobject_cast<jqTxt_S*>(field.control)) {
            box->setValue(0);
            // When a record follows, a box bound to a column keeps its old text for the moment, as
            // new text is on its way. A box without a column would get none from display, so it is
            // emptied in either case.
            if (!recordFollows || field.column.isEmpty())
                box->setText(QString());
        } else if (auto* check = qobject_cast<QCheckBox*>(field.control)) {
            check->setChecked(false);
        }
    }
    if (m_copyCheck)
        m_copyCheck->setChecked(false);
    for (jqGrid* grid : std::as_const(m_lineGrids))
        grid->Clear();
    if (m_recordLabel)
        m_recordLabel->setText(QStringLiteral("记录：") + NoPosition);
    clearRecord();
}

void CardForm::display(const Recordset& rs, const QString& position)
{
    QScopedValueRollback<bool> loading(m_loading, true);
    m_id = ValueConverter::ToLong(rs.Fields(m_model.keyColumn));
    m_beforeId = m_id;
    // The card now holds the row as just read, so FileEdit need not read it again.
    m_shownBeforeCommit = false;
    keepVersion(rs, m_id);
    for (const Field& field : std::as_const(m_fields)) {
        if (auto* check = qobject_cast<QCheckBox*>(field.control)) {
            if (!field.column.isEmpty())
                check->setChecked(ValueConverter::ToLong(rs.Fields(field.column)) != 0);
            continue;
        }
        auto* box = qobject_cast<jqTxt_S*>(field.control);
        if (!box)
            continue;
        if (!field.valueColumn.isEmpty())
            box->setValue(rs.Fields(field.valueColumn));
        if (!field.column.isEmpty() && !field.shownByForm)
            box->setText(ValueConverter::ToText(rs.Fields(field.column)));
    }
    // Trimmed just as trimmedText trims the box, so that uniqueValueTyped sees real changes only:
    // a stored "A01 " and an untouched box both give "A01".
    for (UniqueCheck& check : m_uniqueChecks)
        check.shown = ValueConverter::ToText(rs.Fields(check.column)).trimmed();
    if (m_recordLabel)
        m_recordLabel->setText(QStringLiteral("记录：") + (position.isEmpty() ? NoPosition : position));
    // Comes last, so that the form finds the id, the version and the boxes already set for this
    // record.
    showRecord(rs);
}

void CardForm::keepVersion(const Recordset& rs, qint64 id)
{
    if (m_model.versionColumn.isEmpty())
        return;
    m_versionOf = id;
    m_version = ValueConverter::ToLong(rs.Fields(m_model.versionColumn));
}

// What a move or a find brought: a row is shown, an error is told, no row clears the card unless
// it is kept. False when the read failed.
bool CardForm::showResult(const QVariant& result, const Recordset& rs, const QString& position, bool keepWhenMissing)
{
    bool read = true;
    // The result has three readings: null means no row was found, a text that is not empty is the
    // error, and an empty text means the read went well and the row is in `rs`.
    if (result.isNull()) {
        if (!keepWhenMissing)
            clearCard();
    } else if (!result.toString().isEmpty()) {
        readFailed(result.toString(), m_model.libraryTitle);
        read = false;
    } else {
        clearCard(!rs.Eof());
        if (!rs.Eof())
            display(rs, position);
    }
    // Reset on every path, a failed read included. The connection is released only below, after
    // display, since showRecord may still read from the database.
    m_dirty = false;
    emit FormRefreshed(nullptr);
    if (Database* db = database())
        db->ReleaseConnection();
    return read;
}

void CardForm::countAmongRecords(bool counting)
{
    // A filter may name a column that select joins in: then only select counts right.
    m_records.setCountTable(m_filter.isEmpty() ? m_model.countTable : QString());
    m_records.setCounting(counting);
}

void CardForm::keepPosition(const QString& condition, const QVariantMap& values, const QVariant& result,
                            const Recordset& rs, const QString& position, bool moved)
{
    // A move that brings no row is kept as an empty set. A find without a row says nothing about
    // the set, only that the search had no match, so the position is forgotten just as after an
    // error.
    if (result.isNull() && moved)
        m_position.keepEmpty(condition, values);
    else if (result.isNull() || !result.toString().isEmpty() || rs.Eof())
        m_position.forget();
    else
        m_position.keep(condition, values, ValueConverter::ToId(rs.Fields(m_model.keyColumn)), position);
}

SqlCondition CardForm::recordSet() const
{
    SqlCondition set;
    // A condition that always holds lets callers append " AND ..." without asking whether there is
    // anything before it. A form that narrows its records puts its own condition here.
    set.text = QStringLiteral("1=1");
    return set;
}

bool CardForm::moveFromUser(int direction)
{
    // The state is asked only for moves the user starts. navigate itself does not ask, as Filter,
    // FileDelete and DoSetStatus call it after making their own checks or changing the state.
    return allows(Action::Move) && navigate(direction);
}

bool CardForm::navigate(int direction)
{
    if (!m_system)
        return false;
    moving();
    const SqlCondition set = recordSet();
    QString condition = set.text;
    QVariantMap values = set.values;
    // Opened for one record, the card shows it first; the first clearing lets it move over all.
    if (m_openedFor > 0) {
        condition += QStringLiteral(" AND %1=:gd_opened").arg(m_model.keyColumn);
        values.insert(QStringLiteral("gd_opened"), m_openedFor);
    }
    if (!m_filter.isEmpty()) {
        // The parentheses keep an OR inside the filter. Without them "1=1 AND a=1 OR b=2" would
        // also let in every row with b=2, whatever the rest of the condition says.
        condition += QStringLiteral(" AND (") + m_filter.text + QLatin1Char(')');
        values = merged(values, m_filter.values);
    }
    QString position;
    Recordset rs;
    // A step to the next or previous record follows from the position known; a jump to either end
    // counts, so that it also sets right what other workstations changed in the meantime.
    const bool stepping = direction == RecordHelper::Next || direction == RecordHelper::Previous;
    const bool known = stepping && m_position.knownIn(condition, values);
    countAmongRecords(!known);
    QVariant result = m_records.MoveRecord(position, rs, m_model.select, condition, values, direction, m_id,
                                           m_model.keyColumn, 1);
    // Only a step that brought a row can be placed from the known position. No row or an error
    // goes on to keepPosition as it is.
    if (known && result.toString().isEmpty() && !result.isNull() && !rs.Eof()) {
        position = m_position.afterMove(direction, m_id, ValueConverter::ToId(rs.Fields(m_model.keyColumn)));
        if (position.isEmpty()) {
            // Beyond what the card knows: the records changed elsewhere, so they are counted again.
            countAmongRecords(true);
            // Nothing has been displayed yet, so m_id is still the record the step started from.
            // This repeats the same step with counting and does not move one record further.
            result = m_records.MoveRecord(position, rs, m_model.select, condition, values, direction, m_id,
                                          m_model.keyColumn, 1);
        }
    }
    keepPosition(condition, values, result, rs, position, true);
    return showResult(result, rs, position, false);
}

bool CardForm::findWith(const QString& condition, const QVariantMap& values, bool keepWhenMissing, qint64 knownId)
{
    if (!m_system)
        return false;
    const SqlCondition set = recordSet();
    QString within = set.text;
    QVariantMap bound = merged(set.values, values);
    // Two sets of values are kept: `bound` has everything the query needs, while `counted` leaves
    // out those of the search. The position describes the record's place in the set and filter, so
    // it is stored and looked up without the search condition.
    QVariantMap counted = set.values;
    if (!m_filter.isEmpty()) {
        within += QStringLiteral(" AND (") + m_filter.text + QLatin1Char(')');
        bound = merged(bound, m_filter.values);
        counted = merged(counted, m_filter.values);
    }
    // When the caller knows the id beforehand, as readBack does, its place may already be known,
    // and FindRecord is then spared the counting. The known place replaces whatever position the
    // query hands back.
    const QString known = knownId > 0 && m_position.knownIn(within, counted) ? m_position.of(knownId) : QString();
    QString position;
    Recordset rs;
    countAmongRecords(known.isEmpty());
    const QVariant result = m_records.FindRecord(position, rs, m_model.select, within, condition, bound,
                                                 m_model.keyColumn);
    if (!known.isEmpty())
        position = known;
    keepPosition(within, counted, result, rs, position, false);
    return showResult(result, rs, position, keepWhenMissing);
}

bool CardForm::readBack(qint64 id)
{
    // Id 0 is no failure: a new card cancelled with no record before it simply becomes empty. True
    // does not promise that the record is shown either, since one that is no longer found clears
    // the card and still answers true; a read that failed answers false.
    if (id <= 0) {
        clearCard();
        return true;
    }
    return findWith(QStringLiteral("%1=:gd_shown").arg(m_model.keyColumn), {{QStringLiteral("gd_shown"), id}}, false, id);
}

bool CardForm::readAfterCommit(const std::function<bool()>& read)
{
    // The flag holds only while `read` runs. It makes readFailed word an error as a change that
    // was stored but not read back, and note that the card shows the older row.
    QScopedValueRollback<bool> stored(m_readingSaved, true);
    return read();
}

void CardForm::readFailed(const QString& error, const QString& title)
{
    // A read that fails right after a save or an audit is no failed save: the change is stored.
    if (m_readingSaved) {
        m_shownBeforeCommit = true;
        emit ErrMessage(savedUnreadText(), LogLevelWarning, title);
    } else {
        emit ErrMessage(error, LogLevelError, title);
    }
}

bool CardForm::showRecordOf(qint64 id)
{
    if (!m_system)
        return false;
    if (id <= 0) {
        clearCard();
        m_dirty = false;
        return true;
    }
    // The filter is left out on purpose of the condition, so a record it would hide can be shown
    // as well. The position is accordingly kept for the set alone.
    const SqlCondition set = recordSet();
    QVariantMap values = set.values;
    values.insert(QStringLiteral("gd_shown"), id);
    QString position;
    Recordset rs;
    countAmongRecords();
    const QVariant result = m_records.FindRecord(position, rs, m_model.select, set.text,
                                                 QStringLiteral("%1=:gd_shown").arg(m_model.keyColumn), values,
                                                 m_model.keyColumn);
    keepPosition(set.text, set.values, result, rs, position, false);
    // A missing record leaves the card as it is and answers false, whereas readBack clears the
    // card. showResult is skipped on this path, so the connection has to be released here.
    if (result.isNull()) {
        database()->ReleaseConnection();
        return false;
    }
    return showResult(result, rs, position, false);
}

// --- find and filter --------------------------------------------------------------------------

bool CardForm::Find(const QVariant& pvData)
{
    if (pvData.isNull() || !pvData.isValid() || !allows(Action::Move))
        return false;
    // The condition is kept in m_find for FindNext. The gd_find prefix keeps its parameters apart
    // from those of a filter, which are bound in the same query.
    m_find = FindCriteria::condition(pvData, FindCriteria::FindKind, database()->dialect(), QStringLiteral("gd_find"));
    if (!m_find.isValid()) {
        fail(QStringLiteral("FindData"), m_find.error);
        // A condition that cannot be used is dropped, so that FindNext does not run with it.
        m_find = SqlCondition();
        return false;
    }
    if (m_find.isEmpty())
        return false;
    return findWith(m_find.text, m_find.values, false);
}

bool CardForm::FindNext()
{
    if (m_find.isEmpty() || !allows(Action::Move))
        return false;
    QVariantMap values = m_find.values;
    // Only keys above the one shown qualify: at record 12 the search is for keys over 12. On an
    // empty card m_id is 0, so every positive key does.
    values.insert(QStringLiteral("gd_after"), m_id);
    // No further match leaves the record shown.
    return findWith(QStringLiteral("(%1) AND %2 > :gd_after").arg(m_find.text, m_model.keyColumn), values, true);
}

bool CardForm::Filter(const QVariant& pvData)
{
    if (pvData.isNull() || !pvData.isValid() || !allows(Action::Move))
        return false;
    const SqlCondition filter =
        FindCriteria::condition(pvData, FindCriteria::FilterKind, database()->dialect(), QStringLiteral("gd_filter"));
    // Checked before it replaces m_filter, so a filter that cannot be used leaves the one in force
    // as it was.
    if (!filter.isValid()) {
        fail(QStringLiteral("LoadData"), filter.error);
        return false;
    }
    // A filter without values lifts the one in force.
    m_filter = filter;
    // The position known so far was counted in the former selection and would be wrong in the new
    // one. The move to the last record below counts afresh, and also takes the card off a record
    // that the filter may exclude.
    m_position.forget();
    filterChanged(!m_filter.isEmpty());
    return navigate(RecordHelper::Last);
}

// --- new, edit, cancel ------------------------------------------------------------------------

bool CardForm::FileNew()
{
    if (!allows(Action::New))
        return false;
    enterState(State::Adding);
    // Read before clearCard, which unchecks the box.
    const bool copied = m_copyCheck && m_copyCheck->isChecked();
    if (copied) {
        // A copy of the record shown: its boxes stay, its lines start afresh.
        QScopedValueRollback<bool> loading(m_loading, true);
        if (m_id > 0)
            m_beforeId = m_id;
        // Without an id the boxes no longer stand for the record they were copied from. Its id
        // went into m_beforeId above, so a cancel brings that record back.
        m_id = 0;
        m_removedLines.clear();
        for (jqGrid* grid : std::as_const(m_lineGrids))
            grid->Clear();
    } else {
        clearCard();
    }
    {
        // Values the form puts in for a new record are its own, not the clerk's, so they must not
        // mark the card as changed.
        QScopedValueRollback<bool> loading(m_loading, true);
        newStarted(copied);
    }
    if (m_firstBox)
        UiHelper::FocusNext(m_firstBox);
    if (m_recordLabel)
        m_recordLabel->setText(QStringLiteral("新建记录..."));
    // Cleared after the focus has moved, since a box that loses the focus may still raise its
    // events and mark the card.
    m_dirty = false;
    if (m_model.statusMessages)
        emit Message(QStringLiteral("正在新建单据中..."));
    return true;
}

bool CardForm::FileEdit()
{
    // Asked again while editing, the card goes on with what is typed.
    if (m_state == State::Editing && m_system)
        return true;
    // After a change stored but not read back the card holds the row as it was before that
    // change: edited from there, its own save would be refused as another user's change, and what
    // it shows is not what is stored. It is read again first; a read that fails again is told.
    if (m_shownBeforeCommit && m_system && m_id > 0) {
        if (!readBack(m_id))
            return false;
        m_dirty = false;
    }
    if (!allows(Action::Edit))
        return false;
    enterState(State::Editing);
    // Lines removed in an earlier entry must not be carried into this one.
    m_removedLines.clear();
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        editStarted();
    }
    m_dirty = false;
    if (m_model.statusMessages)
        emit Message(QStringLiteral("正在修改单据中..."));
    return true;
}

bool CardForm::FileCancel()
{
    if (!allows(Action::Cancel))
        return false;
    // Read before the state changes: if the read fails, the card stays open for entry with the
    // typed text still in its boxes. For a new record m_beforeId is the one shown before it, or 0,
    // which gives an empty card.
    if (!readBack(m_beforeId))
        return false;
    enterState(State::Viewing);
    m_dirty = false;
    if (m_model.statusMessages)
        emit Message(QString());
    return true;
}

// --- save -------------------------------------------------------------------------------------

bool CardForm::requiredFieldsGiven()
{
    for (const Field& field : std::as_const(m_fields)) {
        auto* box = qobject_cast<jqTxt_S*>(field.control);
        if (!box || field.need == Field::Optional)
            continue;
        // TextAndValue also wants a value above zero behind the text. A typed name that no lookup
        // has resolved, with value 0, is treated as empty. The first field that fails ends the
        // check, so the clerk gets one message at a time.
        const bool missing = trimmedText(box).isEmpty()
                             || (field.need == Field::TextAndValue && ValueConverter::ToLong(box->Value()) <= 0);
        if (missing) {
            refuseEmpty(box);
            return false;
        }
    }
    return true;
}

void CardForm::refuseEmpty(jqTxt_S* box)
{
    refuse(box->Caption().trimmed() + QStringLiteral("不能为空，请修改后重试！"), box, QStringLiteral("操作提示"));
}

ValueLock::Unique CardForm::uniqueValue(const UniqueCheck& check) const
{
    return {check.box->Caption().trimmed(), m_model.table, m_model.keyColumn, check.column, trimmedText(check.box)};
}

bool CardForm::uniqueValueTyped(const UniqueCheck& check) const
{
    // The value of an edited record is checked only once it differs from the one displayed. A
    // record can thus be saved for other changes without its untouched value being questioned; a
    // new record is always checked where the check applies.
    return (!check.applies || check.applies()) && (savesNew() || trimmedText(check.box) != check.shown);
}

bool CardForm::uniqueValuesFree()
{
    for (const UniqueCheck& check : std::as_const(m_uniqueChecks)) {
        if (!uniqueValueTyped(check))
            continue;
        // Below zero the query failed, zero means the value is free, and above zero another record
        // holds it. m_id is passed so that the record's own row does not count against it.
        const qint64 others = uniqueValue(check).othersHolding(*database(), m_id);
        if (others < 0) {
            DialogService::MsgBox(QStringLiteral("IsCanSave:") + database()->Errors().Description(), DialogService::Critical,
                                  m_model.libraryTitle);
            return false;
        }
        if (others > 0) {
            refuse(check.duplicateText, check.box);
            return false;
        }
    }
    return true;
}

bool CardForm::uniqueValuesStillFree()
{
    for (const UniqueCheck& check : std::as_const(m_uniqueChecks)) {
        if (!uniqueValueTyped(check))
            continue;
        const qint64 others = uniqueValue(check).othersHolding(*database(), m_id);
        // No refusal is noted here, so writeAll falls back on the database's own error text.
        if (others < 0)
            return false;
        if (others > 0) {
            // The refusal is only noted, as the transaction is open at this point; FileSave shows
            // it afterwards.
            refuseSave(DatabaseError::valueTakenText(check.box->Caption().trimmed(), trimmedText(check.box)), check.box);
            return false;
        }
    }
    return true;
}

QList<ValueLock::Value> CardForm::lockedValues() const
{
    // Picks the unique checks by the same test as uniqueValuesStillFree, so each value that is
    // tested again inside the transaction has been locked before.
    QList<ValueLock::Value> values = typedValues();
    for (const UniqueCheck& check : m_uniqueChecks)
        if (uniqueValueTyped(check))
            values.append(uniqueValue(check).lock());
    return values;
}

bool CardForm::FileSave()
{
    // A refusal or a new id left from an earlier save must not be taken for the outcome of this
    // one.
    m_saveRefusal = SaveRefusal();
    m_newId = 0;
    if (!allows(Action::Save))
        return false;
    // A box or grid that holds what it refuses has said so itself.
    for (const Field& field : std::as_const(m_fields)) {
        auto* box = qobject_cast<jqTxt_S*>(field.control);
        if (box && box->IsActive() && !box->IsValid())
            return false;
    }
    for (jqGrid* grid : std::as_const(m_lineGrids)) {
        if (grid->IsActive() && !grid->IsValid())
            return false;
    }
    // The checks run from left to right and stop at the first that fails, so the clerk is not
    // shown several refusals at once. uniqueValuesFree asks before the transaction for an early
    // answer; the check that decides is made under the lock in writeAll.
    if (!requiredFieldsGiven() || !valuesFit() || !uniqueValuesFree() || !canSave())
        return false;
    const bool isNew = savesNew();
    qint64 id = m_id;
    const SaveFailure failure = writeAll(&id, isNew);
    database()->ReleaseConnection();
    // Told once the transaction is over, so that no question holds the database meanwhile.
    if (failure.kind != SaveFailure::None) {
        if (m_saveRefusal.given) {
            // Taken out of the member before any dialog, because `yes` may run anything, another
            // FileSave included, which would overwrite m_saveRefusal. Whatever the clerk answers,
            // this save ends with false.
            const SaveRefusal refusal = std::exchange(m_saveRefusal, SaveRefusal());
            if (refusal.reload) {
                offerReload(refusal.text, refusal.title);
            } else if (refusal.yes) {
                if (DialogService::MsgBox(refusal.text, DialogService::Question | DialogService::YesNo, refusal.title)
                    == DialogService::Yes)
                    refusal.yes();
            } else if (!refusal.text.isEmpty()) {
                if (refusal.focus)
                    reveal(refusal.focus);
                DialogService::MsgBox(refusal.text, refusal.icon < 0 ? int(DialogService::Information) : refusal.icon,
                                      refusal.title);
                if (refusal.focus)
                    UiHelper::FocusNext(refusal.focus);
            }
            return false;
        }
        saveFailed(failure);
        return false;
    }
    m_removedLines.clear();
    // From here on the change is stored, so no later step may report the save as failed.
    saveCommitted(id);
    // Only an id that NewID gave in this save is entered as the newest record.
    if (isNew && id == m_newId)
        m_position.added(id);  // the counter's id is above every record's
    // Set before the read below: if that read fails, the card still knows which record it holds,
    // and FileEdit can read it again.
    m_id = id;
    if (m_model.tellsLists)
        announceChange(isNew ? Change::Added : Change::Changed, id);
    // The change is stored: a read of it that fails now (the connection lost right after the
    // commit) is told as such, never in words that say the save did not happen.
    readAfterCommit([&] { return readBack(id); });
    // Entered whether or not the read went well, since the save itself is done.
    enterState(State::Viewing);
    m_dirty = false;
    // The record is entered no more: the status line no longer says it is.
    if (m_model.statusMessages)
        emit Message(QString());
    return true;
}

QString CardForm::savedUnreadText()
{
    return QStringLiteral("本次的修改已经保存，但随后重新读取时出错，窗口中显示的可能不是保存后的内容：请稍后刷新。");
}

void CardForm::announceChange(Change change, qint64 id)
{
    const int message = change == Change::Added     ? FormMessageDocument
                        : change == Change::Changed ? FormMessageRecordChanged
                                                    : FormMessageRecordDeleted;
    emit SendMessage(m_sender.number(m_progId), message, QString::number(id), 0);
}

void CardForm::refuseSave(const QString& text, QWidget* focus, const QString& title, int icon)
{
    // Only notes the refusal, as it is meant to be called while the transaction is open. It takes
    // effect when the calling step then returns false: writeAll gives up, and FileSave shows the
    // text after the transaction has ended. An icon below zero stands for the information icon.
    m_saveRefusal = {true, text, focus, title, icon, false};
}

void CardForm::refuseSaveAsking(const QString& question, const QString& title, std::function<void()> yes)
{
    m_saveRefusal = {true, question, nullptr, title, -1, false, std::move(yes)};
}

bool CardForm::claimRecord(qint64 id, QString* error)
{
    qint64 stored = 0;
    const QString& version = m_model.versionColumn;
    // The row is locked first and its stored version handed back from under the lock, so no other
    // save can change it between the comparison below and this save's own write.
    switch (m_records.LockRow(m_model.table, m_model.keyColumn, id, version, &stored)) {
    case RecordHelper::RowLock::Failed:
        *error = m_records.lastError();
        return false;
    case RecordHelper::RowLock::Missing:
        refuseSave(m_model.goneText, nullptr, m_model.staleTitle);
        return false;
    case RecordHelper::RowLock::Locked:
        break;
    }
    // No error text is set here, so a form that answers false should have noted its refusal
    // beforehand.
    if (!recordLocked(id))
        return false;
    if (version.isEmpty())
        return true;
    // The version of another row (a card that moved on since) never vouches for this one.
    if (m_versionOf != id || stored != m_version) {
        // If the card read version 4 and another save has raised it to 5, the two differ and this
        // save is refused. The last flag asks FileSave to offer a reload instead of merely showing
        // the text.
        m_saveRefusal = {true, m_model.changedText, nullptr, m_model.staleTitle, -1, true};
        return false;
    }
    return true;
}

bool CardForm::raiseVersion(qint64 id, QString* error)
{
    // Without a version column there is nothing to raise, and the step counts as done.
    if (m_model.versionColumn.isEmpty() || m_records.RaiseVersion(m_model.table, m_model.keyColumn, id, m_model.versionColumn))
        return true;
    *error = m_records.lastError();
    return false;
}

void CardForm::offerReload(const QString& text, const QString& title)
{
    if (DialogService::MsgBox(text, DialogService::Question | DialogService::YesNo, title) != DialogService::Yes)
        return;
    // What was typed gives way to the record as it is stored now. The clerk goes on editing from
    // there, as the editor's toolbar still shows: the save they asked for has not happened yet.
    const qint64 id = m_versionOf > 0 ? m_versionOf : m_id;
    // The state has to leave Editing first: FileEdit answers true at once in that state, and the
    // reloaded record would miss the canEdit and editStarted steps.
    enterState(State::Viewing);
    readBack(id);
    m_dirty = false;
    if (m_model.statusMessages)
        emit Message(QString());
    FileEdit();
}

// The record and its lines in one transaction, the new id taken inside it, so that a failure
// leaves neither rows nor a used-up id behind. The save gives up at its first failed statement, so
// its level fails together.
CardForm::SaveFailure CardForm::writeAll(qint64* id, bool isNew)
{
    Database& db = *database();
    // Words the outcome of a failed step. A trouble for which the database has its own words
    // outranks the step's kind and text; otherwise the step's text is used, and the database's
    // description where the step gave none.
    auto failed = [&db](SaveFailure::Kind kind, const QString& error = QString()) -> SaveFailure {
        if (db.Errors().hasOwnWords())
            return {SaveFailure::Trouble, db.Errors().Description()};
        return {kind, error.isEmpty() ? db.Errors().Description() : error};
    };
    // Every return before commit leaves the guard uncommitted, which undoes what was written so
    // far. A new step therefore belongs between this line and the commit, and must return through
    // `failed` when it goes wrong.
    TransactionGuard transaction(db, Database::Level::FailsTogether);
    if (!transaction.active())
        return failed(SaveFailure::Record);
    QString error;
    // The values checked against other rows are locked before any row, and checked under the lock
    // once the record's own row is held: a twin another workstation saved meanwhile is found.
    if (!ValueLock::lock(db, lockedValues()))
        return failed(SaveFailure::Record);
    const qint64 claimed = claimedRecord(*id, isNew);
    // A card without a table of its own (a ledger row) is claimed by what it writes through.
    const bool claims = claimed > 0 && !m_model.table.isEmpty();
    if (claims && !claimRecord(claimed, &error))
        return failed(SaveFailure::Record, error);
    if (!uniqueValuesStillFree() || !typedValuesFree(isNew, &error))
        return failed(SaveFailure::Record, error);
    // The rows the record names are held before the save's first write, the raised version
    // included: a delete of one of them holds its row first and then waits for the writers of the
    // tables that name it, so a save that wrote before it asked would wait for that delete while
    // the delete waited for it.
    if (!holdNamedRows(isNew, &error))
        return failed(SaveFailure::Record, error);
    if (claims && !raiseVersion(claimed, &error))
        return failed(SaveFailure::Record, error);
    if (!saveRecord(id, isNew, &error))
        return failed(SaveFailure::Record, error);
    // The lines come after the record, because a new record has its id only once saveRecord has
    // written it into *id.
    if (!writeLines(*id, isNew, &error))
        return failed(SaveFailure::Lines, error);
    if (!transaction.commit())
        return failed(SaveFailure::Commit);
    return {};
}

// The record's own statement and a refused new id show their text in a box, a line the database
// refused is reported as it stands, a failed commit and a trouble of the database are failures of
// the save itself.
void CardForm::saveFailed(const SaveFailure& failure)
{
    switch (failure.kind) {
    case SaveFailure::None:
        break;
    case SaveFailure::Record:
        DialogService::MsgBox(failure.text, DialogService::OKOnly, m_model.libraryTitle);
        break;
    case SaveFailure::Lines:
        emit ErrMessage(failure.text, LogLevelError, m_model.libraryTitle);
        break;
    case SaveFailure::Commit:
    case SaveFailure::Trouble:
        emit ErrMessage(QStringLiteral("保存时出错：") + failure.text, LogLevelError, m_model.libraryTitle);
        break;
    }
}

bool CardForm::saveRecord(qint64* id, bool isNew, QString* error)
{
    // NewID puts the id into *id, through which it reaches writeLines and FileSave, and answers an
    // empty text when all went well. m_newId keeps it so that FileSave can recognise an id drawn
    // in this save.
    if (isNew) {
        *error = m_records.NewID(m_model.table, m_model.keyColumn, *id).trimmed();
        m_newId = *id;
        if (!error->isEmpty())
            return false;
    }
    return writeRecord(*id, isNew);
}

// --- delete -----------------------------------------------------------------------------------

void CardForm::deleteFailed(const QString& text, int level)
{
    emit ErrMessage(text, level, m_model.formTitle);
}

bool CardForm::FileDelete()
{
    if (!allows(Action::Delete) || !canDelete())
        return false;
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:"), DialogService::Question | DialogService::YesNo,
                              QStringLiteral("提示:"))
        != DialogService::Yes)
        return false;
    // Kept aside because the steps after the delete still need the deleted id, while the move at
    // the end changes m_id.
    const qint64 id = m_id;
    Database& db = *database();
    const RecordDelete::Tests tests{m_model.master,
                                    [this](qint64 record, bool* isUsed, QString* why) { return inUse(record, isUsed, why); },
                                    m_model.inUseText};
    bool used = false;
    QString refusal;
    QString error;
    // Asked before the delete starts, so that a record in use is refused without opening a
    // transaction for it. RecordDelete::run is handed the same tests, as the record may come into
    // use while the question below is open.
    if (!RecordDelete::test(db, id, tests, &used, &refusal, &error)) {
        deleteFailed(error, LogLevelError);
        return false;
    }
    if (used) {
        deleteFailed(refusal, LogLevelNotice);
        return false;
    }
    // A second question for cards that want the record confirmed by name. It comes after the test,
    // so the name is not asked about for a record that cannot go anyway.
    if (m_model.confirmDeleteByName
        && DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + recordName(),
                                 DialogService::Question | DialogService::YesNo, QStringLiteral("提示:"))
               != DialogService::Yes)
        return false;

    const RecordDelete outcome = RecordDelete::run(
        db, id, tests, [this](qint64 record, QStringList* done, QString* why) { return deleteRecord(record, done, why); });
    db.ReleaseConnection();
    if (!outcome.deleted) {
        deleteFailed(outcome.error, outcome.level);
        return false;
    }
    // Told only once the delete has committed.
    for (const QString& text : outcome.done)
        emit ErrMessage(text, LogLevelInformation, m_model.formTitle);
    if (m_model.tellsLists)
        announceChange(Change::Deleted, id);
    // Taken out before the move below, which starts from the deleted id still held in m_id and
    // asks m_position for the place of the record it reaches.
    m_position.removed(id);
    // The delete is stored: a read of the next record that fails now is told as such.
    readAfterCommit([this] { return navigate(RecordHelper::Next); });
    return true;
}

// --- print, status, layout --------------------------------------------------------------------

bool CardForm::DoPrint(bool)
{
    if (!m_system)
        return false;
    const QString folder = m_system->AppInfo()->AppPath() + QStringLiteral("/selfPrint");
    QDir().mkpath(folder);
    // Program 120 gets the name 120.txt in that folder. The name is kept although the answer is
    // false.
    m_printName = folder + QStringLiteral("/%1.txt").arg(m_progId);
    // The card names its print file but writes no print data.
    return false;
}

bool CardForm::DoSetStatus(const QString& psStatusName, bool)
{
    if (!m_system)
        return false;
    // Called when the records changed elsewhere: the position is counted again.
    m_position.forget();
    // Reads the shown record again, but only while it is being viewed; during an entry the answer
    // is false and the typed text stays. Any other status name ends the entry and goes to the last
    // record.
    if (psStatusName.compare(QLatin1String("change"), Qt::CaseInsensitive) == 0)
        return m_state == State::Viewing && readBack(m_id);
    // Qt stacks override cursors, so each one set needs its restore. A return added between these
    // lines would leave the wait cursor on the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit Message(QStringLiteral("数据正在切换状态"));
    enterState(State::Viewing);
    const bool moved = navigate(RecordHelper::Last);
    emit Message(QString());
    QApplication::restoreOverrideCursor();
    return moved;
}

QString CardForm::layoutFile() const
{
    // The program number is part of the name, so the same card opened under two programs keeps two
    // sets of column widths. Reading and saving both take the name from here and so meet in one
    // file.
    return GetLayoutFileName(m_model.layoutName + QString::number(m_progId), m_system);
}

void CardForm::DoGetFormStatus()
{
    RestoreCardGridWidths(layoutFile(), this);
}

void CardForm::DoSaveFormStatus()
{
    SaveCardGridWidths(layoutFile(), this);
}

#include "moc_CardForm.cpp"
