#pragma once

#include <QList>
#include <QString>

#include "DialogService.h"

// The requisition (配件领用单) and its return (配件领用退料单) are one form on the stock
// document tables; what differs between them is held here.

// The header boxes (the control array jqTxt) by index; a box the family has not is absent.
namespace LlBox {
enum {
    Warehouse = 0,
    Owner = 1,   // requisition: the repair order's customer; return: the nature (hidden)
    Number = 2,
    Department = 3,
    Plate = 4,   // requisition: the repair order's plate; return: the person returning
    Date = 5,
    Nature = 6,
    Order = 7,
    Person = 8,
    Remark = 9,
    Currency = 10,
    MakeDate = 11,
    Maker = 12,
    AuditDate = 13,
    Auditor = 14,
    Count = 15
};
}

// The grid's columns by role; -1 where the family has no such column.
struct LlColumns
{
    int count;
    int warehouse, location, code, name, spec, unit, color, feature, size, drawing, batch;
    int spare1;  // the first of the four spare columns
    int stock, auxStock, quantity, auxQuantity, price, amount, note;
    int sourceKind, sourceLine, lineId, taxPrice, taxAmount, actual, batchFlag, orderNumber;
};

struct LlFamily
{
    enum Kind { Requisition, Return };
    Kind kind;
    QString formName;     // object name and layout name
    QString errorTitle;   // "SCLL_S" / "ScLlT_S"
    QString caption;      // the title over the form
    QString importButton;
    QString titles;       // the grid's title list, widths by padding
    LlColumns columns;
    QList<int> boxes;     // the boxes the family shows, in their order on the form
    int nature;           // the box of 单据性质
    int person;           // the box of the person drawing or returning
    QString emptyNumberText;
    QString emptyGridTitle;
    QString savedText;
    // How a delete tells a number the numbering service keeps: "出错：" and the reason in a box
    // with this icon (DialogService) and title (empty: the program's).
    int releaseIcon = DialogService::NoIcon;
    QString releaseTitle;
    // The printed page: the boxes in the order a clerk reads them, the grid columns that tie a line
    // to the documents it comes from (after its line number), the lines signed on.
    QList<int> printedBoxes;
    QList<int> printedSources;
    QStringList signatures;
    QString funNumber;    // the stock journal's direction
    QString summary;

    bool isRequisition() const { return kind == Requisition; }
    // The caption of a box ("领用单号", "退料部门" …); empty for a box the family has not.
    QString boxCaption(int index) const;

    static const LlFamily& requisition();
    static const LlFamily& stockReturn();
};
