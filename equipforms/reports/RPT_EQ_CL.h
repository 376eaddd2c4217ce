#pragma once

#include "ToolReport.h"

// "员工工具存量": the tools the employees hold in the current period, a total row per tool (level
// 1) over one row per ledger row of it (level 2, with the employee). A double click opens the
// detail ledger of the tool (and of the employee on a level-2 row) over the current period.
class RPT_EQ_CL : public ToolReport
{
    Q_OBJECT

public:
    enum Column { ColLevel, ColCode, ColName, ColSpec, ColUnit, ColEmployee, ColHeld, ColProduct, ColEmployeeId, ColCount };

    explicit RPT_EQ_CL(QWidget* parent = nullptr);

    bool PrintSetup() override { return false; }

protected:
    bool initReport() override;
    bool loadRows(Database* db, QString* error) override;
    void openRow(int row) override;
    QString defaultLayoutName() const override { return QString(); }

private:
    int m_period = 0;
};
