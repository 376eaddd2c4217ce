/*
 * Saves the state of a form's controls to an ini file and puts it back later. The public save and
 * restore functions all end in one of two walks over a control list, which hand the controls to
 * saveControl or restoreControl. There kindOf picks the branch and ControlStateKey the key, so
 * both directions depend on these two giving the same answer. The report and card variants differ
 * in the options they pass. Where a restore branch gives the control's present value as the
 * default, a missing key changes nothing.
 */
#include "FormState.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "ControlNames.h"
#include "GridLayout.h"
#include "IniFile.h"
#include "VSFlexGrid.h"
#include "jqGrid.h"

namespace {

const QString kForm = QStringLiteral("Form");

enum class Kind { None, SearchBox, TextBoxS, CheckBox, TextBox, OptionButton, DatePicker, ListGrid, TreeView, ListView, LineGrid };

// The kind comes from the type name and not from the C++ class, so a control may report TREEVIEW
// without being a QTreeWidget. That is why the branches below cast again and, when the cast fails,
// do nothing or turn to dynamic properties.
Kind kindOf(const QObject* control)
{
    const QString type = ControlTypeName(control).toUpper();
    if (type == QLatin1String("SEARCHBOX"))
        return Kind::SearchBox;
    if (type == QLatin1String("JQTXT_S"))
        return Kind::TextBoxS;
    if (type == QLatin1String("CHECKBOX"))
        return Kind::CheckBox;
    if (type == QLatin1String("TEXTBOX") || type == QLatin1String("COMBOBOX"))
        return Kind::TextBox;
    if (type == QLatin1String("OPTIONBUTTON"))
        return Kind::OptionButton;
    if (type == QLatin1String("DTPICKER") || type == QLatin1String("GCDTP"))
        return Kind::DatePicker;
    if (type == QLatin1String("VSFLEXGRID"))
        return Kind::ListGrid;
    if (type == QLatin1String("TREEVIEW"))
        return Kind::TreeView;
    if (type == QLatin1String("LISTVIEW"))
        return Kind::ListView;
    if (type == QLatin1String("JQGRID"))
        return Kind::LineGrid;
    return Kind::None;
}

// Keep the classes in step with setTextOf. A control of another class is read through its Text
// property, which gives empty text if there is none.
QString textOf(const QObject* control)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(control))
        return rich->toPlainText();
    return control->property("Text").toString();
}

void setTextOf(QObject* control, const QString& text)
{
    // On a combo box that is not editable, setCurrentText selects the matching entry and does
    // nothing when there is none.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
    else
        control->setProperty("Text", text);
}

QString dateText(const QDateTimeEdit* edit)
{
    // A date box shows the day only; a date-and-time box keeps its time too.
    if (!(edit->displayedSections() & QDateTimeEdit::TimeSections_Mask))
        return edit->date().toString(Qt::ISODate);
    return edit->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void setDateText(QDateTimeEdit* edit, const QString& text)
{
    const QString trimmed = text.trimmed();
    // Tries the date-and-time pattern of dateText first, then ISO text. Text that fits none of the
    // forms leaves the box as it was.
    QDateTime value = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid())
        value = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!value.isValid()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            value = QDateTime(day, edit->time());
    }
    if (value.isValid())
        edit->setDateTime(value);
}

QString invokeText(QObject* control, const char* member)
{
    QString text;
    // The call has to be direct, because a queued one cannot return a value. If the method cannot
    // be called, the text stays empty.
    QMetaObject::invokeMethod(control, member, Qt::DirectConnection, Q_RETURN_ARG(QString, text));
    return text;
}

int checkValue(const QObject* control)
{
    // A tristate box gives 0 for unchecked, 1 for partly checked and 2 for checked, while a
    // two-state box gives 1 for checked. The stored number therefore fits a box with the same
    // tristate setting.
    if (const auto* box = qobject_cast<const QCheckBox*>(control))
        return box->isTristate() ? int(box->checkState()) : (box->isChecked() ? 1 : 0);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked() ? 1 : 0;
    return control->property("Value").toInt();
}

void setCheckValue(QObject* control, int value)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // The file may hold any number, so it is clamped to a valid state: 7 becomes 2 and -1
        // becomes 0.
        if (box->isTristate())
            box->setCheckState(Qt::CheckState(qBound(0, value, 2)));
        else
            box->setChecked(value != 0);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setChecked(value != 0);
    } else {
        control->setProperty("Value", value);
    }
}

void saveControl(IniFile& ini, const QString& file, QWidget* control, bool colWidthOnly, const FormStateOptions& options)
{
    const QString key = ControlStateKey(control);
    switch (kindOf(control)) {
    case Kind::SearchBox:
        ini.WriteValue(kForm, key, invokeText(control, "SaveStatus"));
        break;
    case Kind::TextBoxS:
        ini.WriteValue(kForm, key + QStringLiteral("_Value"), control->property("Value").toString().trimmed());
        ini.WriteValue(kForm, key + QStringLiteral("_Text"), control->property("Text").toString().trimmed());
        break;
    case Kind::CheckBox:
        ini.WriteInteger(kForm, key, checkValue(control));
        break;
    case Kind::TextBox:
        ini.WriteValue(kForm, key, textOf(control).trimmed());
        break;
    case Kind::OptionButton:
        ini.WriteBoolean(kForm, key, checkValue(control) != 0);
        break;
    case Kind::DatePicker:
        if (const auto* edit = qobject_cast<const QDateTimeEdit*>(control))
            ini.WriteValue(kForm, key, dateText(edit));
        else
            ini.WriteValue(kForm, key, control->property("Value").toString());
        break;
    case Kind::ListGrid:
        // The grid routines open the file themselves: what this walk holds goes first.
        if (auto* grid = qobject_cast<VSFlexGrid*>(control)) {
            ini.save();
            SaveGridLayout(file, grid, colWidthOnly, {.viewKeys = options.gridViewKeys});
            // SaveGridLayout got the path and not ini, so ini is attached to the file again before
            // the walk writes the next control through it.
            ini.setFileName(file);
        }
        break;
    case Kind::TreeView:
        if (const auto* tree = qobject_cast<const QTreeWidget*>(control)) {
            const QTreeWidgetItem* selected = tree->currentItem();
            // The text of column 0 identifies the item, so items with equal text cannot be told
            // apart; no selection is stored as empty text.
            ini.WriteValue(kForm, key, selected ? selected->text(0) : QString());
        }
        break;
    case Kind::ListView:
        if (const auto* list = qobject_cast<const QListWidget*>(control)) {
            // Items count from 1; nothing selected is 0.
            ini.WriteInteger(kForm, key, list->currentRow() + 1);
        }
        break;
    case Kind::LineGrid:
        // Widths are keyed by column position, ending in _Col0, _Col1 and so on. If columns are
        // inserted or reordered, a stored width goes to whatever column now has that number.
        if (const auto* grid = qobject_cast<const jqGrid*>(control))
            for (int col = 0; col < grid->Cols(); ++col)
                ini.WriteValue(kForm, key + QStringLiteral("_Col") + QString::number(col), grid->ColWidth(col));
        break;
    case Kind::None:
        break;
    }
}

void restoreTree(QTreeWidget* tree, const QString& text)
{
    // Empty text stands for no selection at save time and leaves the present selection alone.
    if (text.isEmpty())
        return;
    // The iterator goes through the tree from the top, parents before children, and the first
    // match wins, without regard to case.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0).compare(text, Qt::CaseInsensitive) == 0) {
            tree->setCurrentItem(*it);
            (*it)->setSelected(true);
            tree->scrollToItem(*it);
            return;
        }
    }
}

void restoreControl(const IniFile& ini, QWidget* control, bool colWidthOnly, const SystemObject* system,
                    const FormStateOptions& options)
{
    const QString key = ControlStateKey(control);
    switch (kindOf(control)) {
    case Kind::SearchBox:
        // Here a missing key is passed on as empty text, in contrast to the branches that fall
        // back to the present value.
        QMetaObject::invokeMethod(control, "GetStatus", Qt::DirectConnection,
                                  Q_ARG(QString, ini.ReadValue(kForm, key, QString())));
        break;
    case Kind::TextBoxS: {
        // Taken before Value is set, so the fallback for Text is what the control held on entry
        // even if setting Value changes it. Text is set last so that it has the final say.
        const QString before = control->property("Text").toString();
        control->setProperty("Value", ini.ReadValue(kForm, key + QStringLiteral("_Value"),
                                                    control->property("Value").toString()).trimmed());
        control->setProperty("Text", ini.ReadValue(kForm, key + QStringLiteral("_Text"), before).trimmed());
        break;
    }
    case Kind::CheckBox:
        setCheckValue(control, ini.ReadInteger(kForm, key, checkValue(control)));
        break;
    case Kind::TextBox:
        setTextOf(control, ini.ReadValue(kForm, key, textOf(control)));
        break;
    case Kind::OptionButton:
        setCheckValue(control, ini.ReadBoolean(kForm, key, checkValue(control) != 0) ? 1 : 0);
        break;
    case Kind::DatePicker:
        if (auto* edit = qobject_cast<QDateTimeEdit*>(control))
            setDateText(edit, ini.ReadValue(kForm, key, dateText(edit)));
        else
            control->setProperty("Value", ini.ReadValue(kForm, key, control->property("Value").toString()));
        break;
    case Kind::ListGrid:
        if (auto* grid = qobject_cast<VSFlexGrid*>(control))
            RestoreGridLayout(ini, grid, colWidthOnly, system);
        break;
    case Kind::TreeView:
        if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
            const QTreeWidgetItem* selected = tree->currentItem();
            const QString text = ini.ReadValue(kForm, key, selected ? selected->text(0) : QString());
            if (options.applyTreeAndList)
                restoreTree(tree, text);
        }
        break;
    case Kind::ListView:
        if (auto* list = qobject_cast<QListWidget*>(control)) {
            // Read as text first, to tell a missing key from a stored number; a missing key ends
            // the branch with the selection unchanged.
            const QString stored = ini.ReadValue(kForm, key, QString());
            if (stored.isEmpty() || !options.applyTreeAndList)
                break;
            // Stored rows count from 1: 3 gives row 2, and 0 gives -1, which the range test
            // rejects, as it does a row beyond the end of a list that has become shorter.
            const int row = ini.ReadInteger(kForm, key, 0) - 1;
            if (row >= 0 && row < list->count()) {
                list->setCurrentRow(row);
                list->item(row)->setSelected(true);
                list->scrollToItem(list->item(row));
            }
        }
        break;
    case Kind::LineGrid:
        if (auto* grid = qobject_cast<jqGrid*>(control)) {
            for (int col = 0; col < grid->Cols(); ++col) {
                const int width = ini.ReadInteger(kForm, key + QStringLiteral("_Col") + QString::number(col),
                                                  grid->ColWidth(col));
                // A negative width is ignored, so that column keeps its present width; 0 is passed
                // on.
                if (width >= 0)
                    grid->setColWidth(col, width);
            }
        }
        break;
    case Kind::None:
        break;
    }
}

QWidgetList lineGrids(QWidget* form)
{
    QWidgetList grids;
    const QWidgetList all = FormControls(form);
    for (QWidget* control : all)
        if (kindOf(control) == Kind::LineGrid)
            grids.append(control);
    return grids;
}

}  // namespace

QString ControlStateKey(const QObject* control)
{
    // A text box named txtName(3) gets TEXTBOX_txtName_3, and one named txtName gets
    // TEXTBOX_txtName. Renaming a control or changing its type name cuts it off from the values
    // already stored.
    QString key = ControlTypeName(control).toUpper() + QLatin1Char('_') + ControlName(control);
    const qint16 index = GetControlIndex(control);
    if (index != -1)
        key += QLatin1Char('_') + QString::number(index);
    return key;
}

void SaveFormState(const QString& file, const QWidgetList& controls, bool colWidthOnly, const FormStateOptions& options)
{
    IniFile ini(file);
    for (QWidget* control : controls) {
        // Null entries in the list are skipped. With gridWidthsOnly a mixed list is allowed too,
        // as everything but the line grids is passed over.
        if (!control || (options.gridWidthsOnly && kindOf(control) != Kind::LineGrid))
            continue;
        saveControl(ini, file, control, colWidthOnly, options);
    }
    ini.save();
}

void RestoreFormState(const QString& file, const QWidgetList& controls, bool colWidthOnly, const SystemObject* system,
                      const FormStateOptions& options)
{
    const IniFile ini(file);
    RestoreFormState(ini, controls, colWidthOnly, system, options);
}

void RestoreFormState(const IniFile& layout, const QWidgetList& controls, bool colWidthOnly, const SystemObject* system,
                      const FormStateOptions& options)
{
    for (QWidget* control : controls) {
        if (!control || (options.gridWidthsOnly && kindOf(control) != Kind::LineGrid))
            continue;
        restoreControl(layout, control, colWidthOnly, system, options);
    }
}

void SaveFormState(const QString& file, QWidget* form, bool colWidthOnly)
{
    // A null form gives an empty control list, so the ini file is opened and saved without a value
    // being written.
    SaveFormState(file, FormControls(form), colWidthOnly);
}

void RestoreFormState(const QString& file, QWidget* form, bool colWidthOnly, const SystemObject* system)
{
    RestoreFormState(file, FormControls(form), colWidthOnly, system);
}

void RestoreFormState(const IniFile& layout, QWidget* form, bool colWidthOnly, const SystemObject* system)
{
    RestoreFormState(layout, FormControls(form), colWidthOnly, system);
}

void SaveReportState(const QString& file, QWidget* form, bool colWidthOnly, bool gridViewKeys)
{
    FormStateOptions options;
    // Passed on to SaveGridLayout as viewKeys; the other branches do not look at it.
    options.gridViewKeys = gridViewKeys;
    SaveFormState(file, FormControls(form), colWidthOnly, options);
}

void RestoreReportState(const QString& file, QWidget* form, bool colWidthOnly, const SystemObject* system)
{
    FormStateOptions options;
    // Trees and list boxes keep their present selection, although SaveReportState stores it.
    options.applyTreeAndList = false;
    RestoreFormState(file, FormControls(form), colWidthOnly, system, options);
}

void SaveCardGridWidths(const QString& file, QWidget* form)
{
    FormStateOptions options;
    options.gridWidthsOnly = true;
    // The false here, like the true and the null system in RestoreCardGridWidths, has no effect:
    // those arguments are used in the VSFlexGrid branch alone, and lineGrids returns just JQGRID
    // controls.
    SaveFormState(file, lineGrids(form), false, options);
}

void RestoreCardGridWidths(const QString& file, QWidget* form)
{
    FormStateOptions options;
    options.gridWidthsOnly = true;
    RestoreFormState(file, lineGrids(form), true, nullptr, options);
}
