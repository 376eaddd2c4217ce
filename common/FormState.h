#pragma once

#include <QString>
#include <QWidgetList>

class IniFile;
class QObject;
class QWidget;
class SystemObject;

// The state of a form's controls in section "Form" of its layout file. Each control's key is
// its type name in capitals, "_", its name and, for an array member, "_" and its index
// (JQTXT_S_jqTxt_3, CHECKBOX_ChkFind):
//   SearchBox         key: SaveStatus / GetStatus
//   jqTxt_S           key_Value, key_Text: trimmed Value and Text (Value restored first)
//   CheckBox          key: Value (0/1; a tristate box 2)
//   TextBox, ComboBox key: trimmed Text
//   OptionButton      key: checked as true/false
//   DTPicker, gcDTP   key: the date (yyyy-MM-dd, with the time for a date-and-time box)
//   VsFlexGrid        SaveGridLayout / RestoreGridLayout of the grid
//   TreeView          key: text of the selected node (restored: the first node of that text,
//                     letters compared case-blind)
//   ListView          key: Index (from 1) of the selected item
//   jqGrid            key_Col<n>: width of every column
// Every read defaults to the control's present value, so a missing file or key changes
// nothing; a value that cannot be read or set is skipped. A restore sets values in code, so the
// controls' change signals fire as they would on the original forms.

struct FormStateOptions
{
    bool applyTreeAndList = true;  // the report forms read their tree and list selection but keep it
    bool gridWidthsOnly = false;   // only the jqGrid widths (the cards)
    bool gridViewKeys = false;     // a full grid save also keeps sort, decimals and totals (GridLayoutSaveOptions)
};

// The key base of one control.
QString ControlStateKey(const QObject* control);

void SaveFormState(const QString& file, const QWidgetList& controls, bool colWidthOnly,
                   const FormStateOptions& options = {});
void RestoreFormState(const QString& file, const QWidgetList& controls, bool colWidthOnly,
                      const SystemObject* system, const FormStateOptions& options = {});
// The same from the layout file as already read, for a form that reads more of it at once.
void RestoreFormState(const IniFile& layout, const QWidgetList& controls, bool colWidthOnly,
                      const SystemObject* system, const FormStateOptions& options = {});
// The same over FormControls(form).
void SaveFormState(const QString& file, QWidget* form, bool colWidthOnly);
void RestoreFormState(const QString& file, QWidget* form, bool colWidthOnly, const SystemObject* system);
void RestoreFormState(const IniFile& layout, QWidget* form, bool colWidthOnly, const SystemObject* system);

// The report forms' pair: the form state with the tree and list selections read but not applied;
// gridViewKeys as FormStateOptions has it.
void SaveReportState(const QString& file, QWidget* form, bool colWidthOnly, bool gridViewKeys = false);
void RestoreReportState(const QString& file, QWidget* form, bool colWidthOnly, const SystemObject* system);

// The cards' pair: only the column widths of their line grids (jqGrid).
void SaveCardGridWidths(const QString& file, QWidget* form);
void RestoreCardGridWidths(const QString& file, QWidget* form);
