/*
 * Builds the row of filter boxes above a list and turns their texts into SQL conditions with bound
 * values. Each look-up runs in the ValidateText handler, which records the refused or accepted
 * text; conditionText reads these records, and conditions and narrowsByKey work from its answer.
 * m_filters, m_boxes and the keys of m_refused and m_accepted share one position, so they must
 * stay in step. Look-ups do nothing until setSystem has supplied a system.
 */
#include "ListFilterBoxes.h"

#include "AppInfo.h"
#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "PickerField.h"
#include "PopupMenu.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "jqTxt_S.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>

#include <climits>
#include <cmath>

namespace {

using FilterBox = DocumentListModel::FilterBox;

// Kept as text because the box takes text; rowLimit converts it when it falls back to it.
const QString defaultRowCount = QStringLiteral("100");

// Writes a date in the form the date boxes hold, which conditions later reads back with
// EditTextRules::parseDate.
QString filterDateText(const QDate& date)
{
    return EditTextRules::dateText(QDateTime(date, QTime(0, 0)), false);
}

} // namespace

ListFilterBoxes::ListFilterBoxes(const QList<FilterBox>& boxes, const QString& dateCaption, QWidget* owner,
                                 QHBoxLayout* row)
    : QObject(owner), m_filters(boxes)
{
    m_dateLabel = new QLabel(dateCaption, owner);
    m_dateLabel->setObjectName(QStringLiteral("lbl(3)"));
    row->addWidget(m_dateLabel);
    // as_const keeps the range loop from detaching the shared Qt list.
    for (const FilterBox& filter : std::as_const(m_filters)) {
        auto* box = new jqTxt_S(owner);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(filter.index));
        box->setCaption(filter.caption);
        setUp(box, filter);
        // One box is appended per filter in the same pass; this is what lets a position in
        // m_filters serve for m_boxes.
        m_boxes.append(box);
        box->setMinimumWidth(filter.kind == FilterBox::RowCount ? 110 : filter.kind == FilterBox::Lookup ? 180 : 150);
        row->addWidget(box);
        // A hidden box is still part of m_boxes, so its text goes on counting in conditions and
        // rowLimit.
        if (filter.hidden)
            box->hide();
        // The date menu's button stands right after the last date box.
        if (filter.kind == FilterBox::DateTo) {
            // Made only when the model has a DateTo box; without one dateMenuButton() returns
            // null.
            m_dateButton = new Button2(QStringLiteral("▼"), owner);
            m_dateButton->setObjectName(QStringLiteral("Button21"));
            m_dateButton->setFixedWidth(m_dateButton->fontMetrics().horizontalAdvance(QStringLiteral("▼")) + 16);
            row->addWidget(m_dateButton);
            connect(m_dateButton, &Button2::Click, this, [this](int) { showDateMenu(); });
        }
    }
    row->addStretch(1);
}

// The handlers read both members when they run, so this may be called after the boxes are built
// and connected. m_system turns null by itself when the object is destroyed.
void ListFilterBoxes::setSystem(SystemObject* system, int progId)
{
    m_system = system;
    m_progId = progId;
}

// Takes the filter's own index, not its position in the list, which is what conditionText expects.
// Null when no filter has it.
jqTxt_S* ListFilterBoxes::box(int index) const
{
    for (int i = 0; i < m_filters.size(); ++i) {
        if (m_filters.at(i).index == index)
            return m_boxes.at(i);
    }
    return nullptr;
}

jqTxt_S* ListFilterBoxes::boxOfKind(FilterBox::Kind kind) const
{
    for (int i = 0; i < m_filters.size(); ++i) {
        if (m_filters.at(i).kind == kind)
            return m_boxes.at(i);
    }
    return nullptr;
}

void ListFilterBoxes::setUp(jqTxt_S* box, const FilterBox& filter)
{
    TextBoxSetup* setup = box->Setup();
    switch (filter.kind) {
    case FilterBox::DateFrom:
    case FilterBox::DateTo:
        setup->setHelpFlag(true);
        setup->setHelpMenuFlag(true);
        setup->setHelpType(TextBoxSetup::DateHelp);
        setup->setJudgeType(TextBoxSetup::JudgeByType);
        setup->setDataType(EditTextRules::TypeDate);
        break;
    case FilterBox::Lookup:
        setup->setHelpFlag(true);
        setup->setHelpMenuFlag(true);
        setup->setHelpType(TextBoxSetup::LookupHelp);
        setup->setJudgeTime(1);
        setup->setJudgeType(TextBoxSetup::JudgeByEvent);
        setup->setErrorMessage(filter.caption.trimmed() + QStringLiteral("输入有误，请重新输入！"));
        break;
    case FilterBox::RowCount:
        // Text and value are set together so that they agree; rowLimit does the same when it
        // resets the box.
        box->setText(defaultRowCount);
        box->setValue(defaultRowCount);
        box->setAlignment(2);
        break;
    }
    // Done for every kind of box, dates and row count included; connectLookup itself tells the
    // look-up boxes apart.
    connectLookup(box, filter);
}

void ListFilterBoxes::connectLookup(jqTxt_S* box, const FilterBox& filter)
{
    connect(box, &jqTxt_S::PopupRequest, this,
            [this](int, const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c) {
                QVariant result;
                if (m_system)
                    m_system->ShowPopup(v.toString(), a, b, c, -1, result);
            });
    // Only a look-up box that names a picker gets the HelpRequest handler and the refusal logic;
    // the others go through LookupText.
    const bool ownPicker = filter.kind == FilterBox::Lookup && !filter.picker.isEmpty();
    PickerField picker{.name = filter.picker,
                       .typed = filter.keepsTypedText ? PickerField::NameOrTyped : PickerField::NameWhenFound};
    if (!filter.parameter.isEmpty())
        picker.parameters.insert(filter.parameter, filter.parameterValue);
    if (ownPicker) {
        // The connection is direct because text and value point into the sender's data and must be
        // filled before the emit returns. The picker is captured by value, as the local one is
        // gone by then.
        connect(box, &jqTxt_S::HelpRequest, this,
                [this, picker](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
                    picker.pick(m_system, m_progId, a, b, text, value);
                },
                Qt::DirectConnection);
    }
    // Direct for the same reason as HelpRequest: value and display are answers the box waits for.
    connect(box, &jqTxt_S::ValidateText, this,
            [this, box, ownPicker, picker](int, const QString& text, const QString& text2, const QString& text3,
                                           QVariant* value, QString* display) {
                if (!m_system)
                    return;
                if (!ownPicker) {
                    m_system->LookupText(text, text2, text3, box->Text(), *value, *display);
                } else {
                    // Without the picker the box keeps what it had.
                    QVariant found = *value;
                    // The look-up works on copies, so a NoPicker answer cannot leave value and
                    // display half changed.
                    QString shown = *display;
                    if (picker.lookUp(m_system, m_progId, text, text2, text3, box->Text(), &found, &shown)
                        != PickerField::NoPicker) {
                        *value = found;
                        *display = shown;
                    }
                }
                // The position is looked up on each call because the box was not yet in m_boxes
                // when this handler was connected.
                const int index = m_boxes.indexOf(box);
                box->setNotFoundNote(picker.notFoundNote(m_system));
                if (ownPicker && display->isEmpty()) {
                    // The box says the text is wrong; the list stays as it was.
                    m_refused[index] = text.trimmed();
                    return;
                }
                // The list loads with what the box is about to show.
                if (!display->isEmpty()) {
                    // Set before changed is emitted, since a list that loads in answer to it reads
                    // box->Text() through conditionText.
                    box->setValue(*value);
                    box->setText(*display);
                    m_accepted[index] = display->trimmed();
                }
                // Without this, a text refused earlier and accepted now would still be replaced by
                // the older accepted one.
                m_refused.remove(index);
                emit changed();
            },
            Qt::DirectConnection);
}

int ListFilterBoxes::rowLimit()
{
    jqTxt_S* box = boxOfKind(FilterBox::RowCount);
    // 0 means the list has no row-count box; a list that has one gets at least 1.
    if (!box)
        return 0;
    const double typed = EditTextRules::leadingNumber(box->Text());
    // Written as a negation so that NaN is caught too. 0.5 is the smallest number that rounds to
    // 1: "0.4" is reset to the default, "0.5" gives 1 and "2.5" gives 3.
    if (!(typed >= 0.5)) {
        box->setText(defaultRowCount);
        box->setValue(defaultRowCount);
        return defaultRowCount.toInt();
    }
    // The upper limit is checked before rounding, because lround has no defined result for a
    // number beyond its range.
    return typed >= double(INT_MAX) ? INT_MAX : int(std::lround(typed));
}

QString ListFilterBoxes::conditionText(int index) const
{
    // The index is a position in m_boxes. If "A1" was accepted and "zz" then refused, a box
    // showing "zz" yields "A1"; if nothing was accepted before, it yields an empty text and no
    // condition. Once the text differs from the refused one, it counts as it stands.
    const QString text = m_boxes.at(index)->Text().trimmed();
    // A text the look-up refused narrows nothing: the list keeps what the box last stood for.
    if (!m_refused.value(index).isEmpty() && text == m_refused.value(index))
        return m_accepted.value(index);
    return text;
}

bool ListFilterBoxes::narrowsByKey() const
{
    // Uses conditionText as conditions does, so both agree on whether a refused text narrows the
    // list.
    for (int i = 0; i < m_filters.size(); ++i) {
        if (m_filters.at(i).kind == FilterBox::Lookup && !m_filters.at(i).keyColumn.isEmpty() && !conditionText(i).isEmpty())
            return true;
    }
    return false;
}

// Every piece added begins with " AND", so the statement it is appended to needs a WHERE already.
// After a false result, sql and values still hold what the boxes before the failing one added.
bool ListFilterBoxes::conditions(Database& db, const QString& dateColumn, QString* sql, QVariantMap* values,
                                 QString* error) const
{
    const Dialect& dialect = db.dialect();
    for (int i = 0; i < m_filters.size(); ++i) {
        const FilterBox& filter = m_filters.at(i);
        const QString text = conditionText(i);
        // The row count is no condition; it reaches the list through rowLimit.
        if (text.isEmpty() || filter.kind == FilterBox::RowCount)
            continue;
        // Built from the filter's index, so two filters with the same index would overwrite each
        // other's value in the map.
        const QString name = QStringLiteral(":f%1").arg(filter.index);
        if (filter.kind == FilterBox::Lookup && !filter.keyColumn.isEmpty()) {
            // The keys are read first and bound one by one: the list's key column against a few
            // values is read through its index on both backends whatever statistics the planners
            // have, where the server costs a subquery from its statistics and, with none, reads
            // every row of the list instead.
            const QString column = filter.column.mid(filter.column.lastIndexOf(QLatin1Char('.')) + 1);
            const Recordset keys = db.Command(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                  .arg(filter.tableKey, filter.table, SqlCondition::sameText(dialect, column, name)))
                                       .bind(name, text)
                                       .Recordset();
            if (!keys.isValid()) {
                *error = db.Errors().Description();
                return false;
            }
            // With no key found the condition becomes "1 = 0" and the list is empty, as the text
            // matches nothing; an empty "IN ()" is not standard SQL.
            QStringList names;
            for (int row = 0; row < keys.RecordCount(); ++row) {
                // One name per key row: filter 3 with two keys gives ":f3_0" and ":f3_1", which
                // become "IN (:f3_0, :f3_1)".
                names << QStringLiteral("%1_%2").arg(name).arg(row);
                values->insert(names.last(), keys.value(row, 0));
            }
            *sql += names.isEmpty() ? QStringLiteral(" AND 1 = 0")
                                    : QStringLiteral(" AND %1 IN (%2)").arg(filter.keyColumn, names.join(QStringLiteral(", ")));
            continue;
        }
        // A look-up without a key column compares the list's own column with the text, with no
        // query beforehand.
        if (filter.kind == FilterBox::Lookup) {
            *sql += QStringLiteral(" AND ") + SqlCondition::sameText(dialect, filter.column, name);
            values->insert(name, text);
            continue;
        }
        // Only the two date kinds get this far, the others having gone on to the next box.
        const QDateTime date = EditTextRules::parseDate(text, false);
        if (!date.isValid()) {
            *error = QStringLiteral("%1“%2”不是日期").arg(filter.caption.trimmed(), text);
            return false;
        }
        // Days count whole, whatever time of day a document was given, or none.
        const QString column = SqlCondition::dayColumn(dialect, dateColumn);
        if (filter.kind == FilterBox::DateFrom) {
            *sql += QStringLiteral(" AND %1 >= %2").arg(column, name);
            values->insert(name, SqlCondition::dayBound(dialect, date.date()));
        } else {
            *sql += QStringLiteral(" AND %1 < %2").arg(column, name);
            // The end day is included by asking for less than the day after: a box holding the
            // 31st is bound as "< the 1st of the next month".
            values->insert(name, SqlCondition::dayBound(dialect, date.date().addDays(1)));
        }
    }
    return true;
}

void ListFilterBoxes::showDateMenu()
{
    PopupMenu menu;
    menu.setOwnerWindow(m_dateButton->parentWidget());
    menu.addItem(QStringLiteral("今天"), QStringLiteral("today"));
    menu.addItem(QStringLiteral("昨天"), QStringLiteral("yesterday"));
    menu.addItem(QStringLiteral("前天"), QStringLiteral("two"));
    menu.addItem(QStringLiteral("-"), QString());
    menu.addItem(QStringLiteral("最近七天"), QStringLiteral("week"));
    menu.addItem(QStringLiteral("最近一个月"), QStringLiteral("month"));
    menu.addItem(QStringLiteral("-"), QString());
    menu.addItem(QStringLiteral("所有时间"), QStringLiteral("all"));
    // ShowAt is given twips, the button's place is in pixels. A button at y 4 with height 22 puts
    // the menu at 26 * 15 = 390, right under it, measured in the parent set as owner window.
    constexpr int twipsPerPixel = 15;
    const int chosen = menu.ShowAt(m_dateButton->x() * twipsPerPixel,
                                   (m_dateButton->y() + m_dateButton->height()) * twipsPerPixel);
    // Anything but a positive result leaves the dates alone. Separators carry an empty key, which
    // chooseDates ignores.
    if (chosen > 0)
        chooseDates(menu.ItemKey(chosen));
}

void ListFilterBoxes::chooseDates(const QString& key)
{
    jqTxt_S* from = boxOfKind(FilterBox::DateFrom);
    jqTxt_S* to = boxOfKind(FilterBox::DateTo);
    // Both boxes are needed; with only one of them the choice changes nothing.
    if (!from || !to)
        return;
    // The login date counts as today when it is valid, otherwise the computer's date.
    const QDate today = m_system && m_system->AppInfo() && m_system->AppInfo()->LoginDate().isValid()
                            ? m_system->AppInfo()->LoginDate()
                            : QDate::currentDate();
    QDate first;
    QDate last = today;
    // An unknown key returns before the boxes are touched and without changed. "all" leaves first
    // invalid and makes last invalid, which empties both boxes. "month" relies on addMonths, which
    // falls back to the last day of a shorter month: 31 March gives the end of February.
    if (key == QLatin1String("today"))
        first = today;
    else if (key == QLatin1String("yesterday"))
        first = last = today.addDays(-1);
    else if (key == QLatin1String("two"))
        first = last = today.addDays(-2);
    else if (key == QLatin1String("week"))
        first = today.addDays(-7);
    else if (key == QLatin1String("month"))
        first = today.addMonths(-1);
    else if (key == QLatin1String("all"))
        last = QDate();
    else
        return;
    from->setText(first.isValid() ? filterDateText(first) : QString());
    to->setText(last.isValid() ? filterDateText(last) : QString());
    // Emitted once, after both texts are set, so that a load it starts sees the new pair of dates.
    emit changed();
}

#include "moc_ListFilterBoxes.cpp"
