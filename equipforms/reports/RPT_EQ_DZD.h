#pragma once

#include "ToolReport.h"

class ParameterCollection;

// "员工工具明细表": the movements of one tool in the employee tool journal over a date range, for
// one employee or all, between an opening balance row "期初结存" and a closing one "期末结存",
// each movement with the running balance. The summary and the stock report open it on a row,
// handing over tool, employee and dates. Movements of employees no longer in the master data are
// listed too, as the opening balance counts them.
class RPT_EQ_DZD : public ToolReport
{
    Q_OBJECT

public:
    enum Column { ColDate, ColNumber, ColEmployee, ColSummary, ColAdjust, ColLent, ColReturned, ColScrapped, ColBalance,
                  ColRemark, ColProgram, ColDocument, ColCount };
    enum Box { BoxEmployee = 2, BoxStart = 3, BoxEnd = 4, BoxProduct = 5 };

    explicit RPT_EQ_DZD(QWidget* parent = nullptr);
    ~RPT_EQ_DZD() override;

    bool Refresh() override;
    ParameterCollection* Parameters() override { return m_parameters; }
    void setParameters(ParameterCollection* RHS) override;
    void DoGetFormStatus(const QString& psFile) override;
    // The balances again from the opening row down, the balance rows kept in place.
    void recomputeBalances();

protected:
    bool initReport() override;
    bool clearResult() const override { return false; }
    bool loadRows(Database* db, QString* error) override;
    void openRow(int row) override;
    QString printSubtitle() const override;

private:
    void markBalanceRows(bool mark);

    ParameterCollection* m_parameters = nullptr;
    ParameterCollection* m_ownParameters = nullptr;
    bool m_armed = false;
};
