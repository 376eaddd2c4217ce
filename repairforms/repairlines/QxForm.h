#pragma once

#include "Money.h"

class SystemObject;
class jqTxt_S;

// The header boxes of the repair order's entry form: the control array jqTxt by index.
namespace QxBox {
enum {
    Engine = 0,
    Frame = 1,
    Number = 2,
    Plate = 3,
    Owner = 4,
    Date = 5,
    Nature = 6,
    Model = 7,
    RepairType = 8,
    Remark = 9,
    AuditDate = 10,
    MakeDate = 11,
    Maker = 12,
    Mileage = 13,
    Sender = 14,
    Phone = 15,
    Total = 16,
    Auditor = 17,
    PlateBefore = 18,  // the plate as last loaded or handled: a difference means the plate changed
    Source = 19,       // 前置单据: the program of the quotation converted
    SourceId = 20,     // 前置单据ID
    Member = 21,
    Name = 22,         // 车名
    Count = 23
};
}

// What the helpers of a repair document's entry form (its header lookups, its line grids) need of
// the form: the signed-in run, the program, the header boxes and the form's state.
class QxForm
{
public:
    virtual ~QxForm() = default;

    virtual SystemObject* formSystem() const = 0;
    virtual int formProgram() const = 0;
    virtual int formPriceMode() const = 0;
    // True while a document is made or changed.
    virtual bool formEditing() const = 0;
    // True while the form fills itself from the database: nothing the user did.
    virtual bool formLoading() const = 0;
    // A box of the header's control array jqTxt by its index; null past the last.
    virtual jqTxt_S* headerBox(int index) const = 0;
    // Whether a stored line may be removed now; a refusal has been told.
    virtual bool mayRemoveLine(qint64 lineId) = 0;
    // A stored line removed from its grid: it goes with the next save.
    virtual void lineWasRemoved(qint64 lineId) = 0;
    // The lines' payable sum after any change of the lines: the total box shows it.
    virtual void showLinesTotal(const Money& total);
};
