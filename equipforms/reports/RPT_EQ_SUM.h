#pragma once

#include "ToolReport.h"

// "员工工具汇总表": per ledger row of the end period (tool, employee and batch), the quantity held
// at the start date, the movements within the dates and the quantity held at the end. A double
// click opens the detail ledger of that tool and employee over the same dates.
class RPT_EQ_SUM : public ToolReport
{
    Q_OBJECT

public:
    enum Column { ColRow, ColCode, ColName, ColSpec, ColUnit, ColEmployee, ColOpening, ColAdjust, ColLent, ColReturned,
                  ColScrapped, ColBalance, ColProduct, ColEmployeeId, ColCount };
    enum Box { BoxStart = 3, BoxEnd = 4 };

    explicit RPT_EQ_SUM(QWidget* parent = nullptr);

protected:
    bool initReport() override;
    bool loadRows(Database* db, QString* error) override;
    void openRow(int row) override;
    QString printSubtitle() const override;
};
