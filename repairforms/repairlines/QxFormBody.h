#pragma once

#include <QList>

#include <initializer_list>

#include "QxLines.h"

class QCheckBox;
class QVBoxLayout;
class QWidget;
class QxForm;
class QxLineGrids;
class jqTxt_S;

// The body a repair order and a quotation share under their title row, their boxes at the repair
// order's indexes but for the member number's and the vehicle name's: the header in rows of four (number, plate with its must mark, owner, member;
// date, vehicle name, engine, frame; model, sender, phone, mileage), the repair type and the
// follow-up check 客户回访, the tabs and grids of the family's lines, the remark and the total, the
// check 引用数据(&H) with the maker and auditor boxes, then the kept boxes that are not shown.
struct QxFormBody
{
    QCheckBox* followUp = nullptr;   // chkHF
    QCheckBox* reference = nullptr;  // Chk
    QxLineGrids* lines = nullptr;

    // Each header box keeps the width of a full value of its kind (a number, a plate, a name, a
    // date, a frame number): a narrow page scrolls or gives way beside it, the text is not cut.
    static void keepFullValues(const QList<jqTxt_S*>& boxes, int memberBox, int nameBox);

    static QxFormBody layOut(QWidget* form, QxForm* parts, QVBoxLayout* outer, const QList<jqTxt_S*>& boxes,
                             int memberBox, int nameBox, const QxLines::Family& family,
                             std::initializer_list<int> keptBoxes);
};
