#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "FilterCriterion.h"
#include "FilterField.h"
#include "Money.h"

class QWidget;

// Small user-interface services of the forms: putting the focus into a box, amounts in Chinese
// capital numerals, the find and filter dialogs, and the column widths of a control's grids.
class UiHelper
{
public:
    // Gives the focus to `control`, or, when it cannot take it (disabled, hidden, taking no
    // focus), to the next control of its window's tab order that can. A composite box passes it
    // on to its text box. False when no control of the window could take it.
    static bool FocusNext(QWidget* control);

    // The amount as it is written on Chinese invoices and vouchers, rounded to the fen half away
    // from zero: 1001 gives "壹仟零壹元整", 100.05 "壹佰元零伍分", 0.5 "伍角整", -3 "负叁元整",
    // 0 "零元整". Texts may carry thousands separators; a text that is no number, a Null, a value
    // of 10^16 or more, and a value that is no finite number give the empty text.
    static QString AmountInWords(double amount);
    static QString AmountInWords(const QVariant& amount);
    static QString AmountInWords(Money amount);

    // The find dialog, shown modally over `owner` with `text` filled in; the text the user
    // confirmed replaces it. False when the user cancelled (text unchanged).
    static bool ShowFindDialog(QWidget* owner, QString& text);
    // The filter dialog over `fields`, filled with `criteria`; the confirmed criteria replace
    // them (an empty list: no filter). False when the user cancelled (criteria unchanged).
    static bool ShowFilterDialog(QWidget* owner, const QList<FilterField>& fields, QList<FilterCriterion>& criteria);

    // Keeps the column widths of the list grids inside `control` in "<folder>/<name>.txt"
    // (name: the control's objectName when empty; reduced to a plain file name), section
    // "Layout", one key "<grid name>_Col<n>" per column. False when the file cannot be written.
    static bool SaveLayout(QWidget* control, const QString& name, const QString& folder);
    // Puts widths saved by SaveLayout back; keys that are missing leave their columns alone.
    static bool RestoreLayout(QWidget* control, const QString& name, const QString& folder);
};
