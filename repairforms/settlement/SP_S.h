#pragma once

#include <QList>
#include <QString>

#include "DocumentListForm.h"
#include "GridHelper.h"

class QFrame;
class QRadioButton;
class VSFlexGrid;
class jqTxt_S;

// The warranty-claim list (索赔) in two views. "待索赔": the lines of kind 索赔 of every audited
// settlement that no audited claim covers yet; the clerk ticks lines and "新单" opens the claim
// entry form (500058) on them. "索赔单列表": the claims of every program, newest first, which
// "审核" audits or cancels through the editor. The list takes the document list's bar, rights,
// commands and layout file, but not its filters, list grid or lines: its two grids are its own.
// Before the editor audits a claim from here, the claim's date must lie in an open period, which
// is stamped on the claim, as the entry form does it.
class SP_S : public DocumentListForm
{
    Q_OBJECT

public:
    // The pending view Vs(0).
    enum PendingColumn {
        PendRow = 0,
        PendTick = 1,
        PendQuantity = 10,
        PendKind = 12,
        PendProgram = 14,
        PendSettlement = 15,
        PendLine = 16,
        PendCount = 17
    };
    // The claim view Vs(1).
    enum ClaimColumn {
        ClaimRow = 0,
        ClaimDate = 1,
        ClaimTotal = 4,
        ClaimMakeDate = 7,
        ClaimStatus = 8,
        ClaimAuditDate = 10,
        ClaimProgram = 11,
        ClaimId = 12,
        ClaimCount = 13
    };
    explicit SP_S(QWidget* parent = nullptr);

    static DocumentListModel model();

    // IFormUI
    bool Clear() override;
    bool Refresh() override;
    bool Find(const QVariant& pvData) override;
    bool FindNext() override;
    bool Filter(const QVariant& pvData) override;
    bool Check(CheckParameters* objCheckParameters) override;
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override { return DoPrint(false); }
    bool DoSetStatus(const QString&, bool) override { return false; }
    bool CheckStatus(const QString&) override { return false; }
    int GetID() override;
    QString ReturnPrintName() override { return QString(); }
    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;
    QString Attributes(const QString& psName) override;

    // IMessageUI
    int PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam) override;

    // No tools of its own: the editor offers the program's.
    ToolMenu* Tools() override { return nullptr; }
    bool Action(const QString&) override { return false; }

    bool LoadDataNew();
    bool LoadDataW();

    VSFlexGrid* pendingGrid() const { return m_vs[0]; }
    VSFlexGrid* claimGrid() const { return m_vs[1]; }
    VSFlexGrid* shownGrid() const { return m_vs[m_view]; }
    int shownView() const { return m_view; }
    // OptPlan(index) clicked.
    void showView(int index);
    // The settlement line ids of the ticked pending rows, in row order.
    QList<qint64> tickedLines() const;

protected:
    void buttonClicked(const QString& key) override;
    bool initList(const CommandLine& options) override;
    void setUpButtons() override;

private:
    void buildViews();
    void prepareGrids();
    void connectGrid(VSFlexGrid* grid);
    void newClaim();
    void auditClaim();
    void toggleTick(VSFlexGrid* grid);
    void openRow(VSFlexGrid* grid);
    void removeTickedRows();
    QWidgetList restoredControls() const;

    VSFlexGrid* m_vs[2] = {nullptr, nullptr};
    QFrame* m_fra[2] = {nullptr, nullptr};
    QRadioButton* m_opt[2] = {nullptr, nullptr};
    jqTxt_S* m_rowCount = nullptr;  // jqTxt(0): kept in the layout file, limits nothing
    GridHelper m_gridHelper;
    int m_view = 0;
    bool m_holdRefresh = true;  // until the layout is restored
    int m_findColumn = -1;
    QString m_findText;
    int m_findPosition = 1;
};
