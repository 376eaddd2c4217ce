#pragma once

#include <QString>

#include "DocumentForm.h"
#include "Money.h"

class jqGrid;

// The header boxes of the claim's entry form (the control array jqTxt by index).
namespace SPBox {
enum {
    Total = 0,      // 总金额, the lines' sum
    Supplier = 2,
    Nature = 6,
    Remark = 9,
    AuditDate = 10,
    MakeDate = 11,
    Maker = 12,
    Auditor = 17,
    Number = 18,
    Date = 19,
    Count = 20
};
}

// The columns of the claim's one line grid.
namespace SPCol {
enum {
    Row = 0,
    Order,      // 维修单号 of the settlement
    Plate,
    Nature,     // the settlement line's
    Kind,       // 项目 / 配件 / 其它, the kind number as the cell's value
    Code,       // 物品编码, 产品ID as the cell's value
    Name,
    Variant,
    Unit,
    Quantity,
    Price,
    Amount,
    Remark,
    LineId,     // 0 for a line not saved yet
    Source,     // the settlement line claimed (qxjsmx.单据明细ID)
    Count
};
}

// "索 赔 单": a warranty claim against one supplier (program 500058) for settlement lines of the
// kind 索赔. The claim list opens it with the chosen settlement lines ("sMxID"), which a new claim
// takes as its lines; the user picks the supplier, adjusts quantities, prices and amounts, and
// saves. Before the editor audits it, the claim's date must lie in an open accounting period
// (the period test of every document, held against the period as the form started), which is then
// stamped on the claim; the auditor posts the claim's payables vouchers.
class SP_Add : public DocumentForm
{
    Q_OBJECT

public:
    explicit SP_Add(QWidget* parent = nullptr);
    ~SP_Add() override;

    static DocumentModel model();

    jqGrid* lineGrid() const { return m_grid; }
    // The settlement lines named in `lineIds` ("15,16") as new claim lines, in place of the rows
    // the grid held. Only whole numbers in the list name lines; anything else in it is passed over.
    bool LoadDataDD(const QString& lineIds);
    bool SumHJ();
    // The account set's current period (setting period) as the form started.
    int workPeriod() const { return periodAtStart(); }

    bool Check(CheckParameters* objCheckParameters) override;

    // The period an audit's period test found, written on the claim and its lines outside any
    // transaction, so that a failed audit run leaves it. Every audit of a claim, from the form or
    // from the list, writes it once the test passed. False when not written (told in a box).
    static bool stampPeriod(Database& db, qint64 claimId, int period);

protected:
    bool initDocument() override;
    void takeParameters(ParameterCollection* parameters) override;
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentStarted() override;
    bool canSave() override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;
    bool parentIds(QList<qint64>* ids) override;

private:
    void buildControls();
    void declareFields();
    void InitGridColumns();
    void cellEdited(int row, int col);
    Money linesTotal() const;
    SavedLines savedLines();

    jqGrid* m_grid = nullptr;
    QList<jqTxt_S*> m_boxes;
    QString m_lineIds;     // sMxID: the settlement lines a new claim starts with
};
