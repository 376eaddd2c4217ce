#pragma once

#include <QList>

#include "ToolReport.h"

class FrmSelCzLX;
class QCheckBox;
class QLabel;
class QPushButton;

// "工具出入流水帐": the lines of the tool documents, one row per line, narrowed by dates,
// department, employee, tool, category, the operation types (the tool programs chosen in
// FrmSelCzLX, kept in the form-status file; all of them while none are) and whether unaudited
// documents count. A double
// click opens the document. Without the amount right prices and amounts stay hidden.
class RPT_EQ_List : public ToolReport
{
    Q_OBJECT

public:
    enum Box { BoxEmployee = 0, BoxDepartment = 2, BoxStart = 3, BoxEnd = 4, BoxProduct = 5, BoxCategory = 6 };
    // Result columns (the grid has no fixed columns).
    enum Column { ColDate, ColNumber, ColNature, ColEmployee, ColDepartment, ColRemark, ColCode, ColName, ColSpec, ColUnit,
                  ColQuantity, ColPrice, ColAmount, ColSummary, ColLineRemark, ColHandler, ColPeriod, ColState, ColMaker,
                  ColMakeDate, ColAuditor, ColAuditDate, ColDocument, ColProgram, ColProduct, ColCount };

    explicit RPT_EQ_List(QWidget* parent = nullptr);
    ~RPT_EQ_List() override;

    void DoGetFormStatus(const QString& psFile) override;
    void DoSaveFormStatus(const QString& psFile) override;

    QCheckBox* uncheckedBox() const { return m_unchecked; }
    FrmSelCzLX* chooser() const { return m_chooser; }
    QLabel* typesLabel() const { return m_types; }
    QList<int> CzIDs() const { return m_ids; }
    // "操作类型": the chooser shown over the report.
    void chooseTypes();
    void setTypes(const QList<int>& ids, const QString& names);

protected:
    bool initReport() override;
    void clearReport() override;
    bool loadRows(Database* db, QString* error) override;
    void openRow(int row) override;
    QString printSubtitle() const override;

private:
    QCheckBox* m_unchecked = nullptr;
    QPushButton* m_choose = nullptr;
    QLabel* m_types = nullptr;
    FrmSelCzLX* m_chooser = nullptr;
    QList<int> m_ids;
    QString m_names;
    bool m_amountsVisible = true;
};
