#pragma once

#include <QString>

#include "DocumentForm.h"
#include "IFormToolUI.h"
#include "Money.h"
#include "Quantity.h"
#include "ToolDocKind.h"

class QCheckBox;
class clsJY;
class QLabel;
class QPushButton;
class jqGrid;

// The frame of the four tool documents (lending, return, scrap, opening balances): header boxes
// over one line grid with a totals bar, on the document skeleton. Each document is this frame
// and its ToolDocKind. The form browses the documents of its own program in the period window
// (setting befmonth back from the current period) or only the one it was opened on, narrowed by
// the display choice of its tools menu; after an audit it shows the audited document again (the
// next one of the choice when the choice no longer shows it). An audited document is neither
// edited, saved nor deleted. Its audit test (Check) asks only: the period and the stock-journal
// rows are written by the audit run's first auditor, in its transaction. Without the amount
// right, prices and amounts are neither shown nor printed.
class ToolDocForm : public DocumentForm, public IFormToolUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI IFormToolUI)

public:
    ~ToolDocForm() override;

    static DocumentModel modelOf(const ToolDocKind& kind);

    jqGrid* grid() const { return m_grid; }
    const ToolDocKind& kind() const { return m_kind; }
    int displayMode() const { return m_displayMode; }
    QPushButton* pickButton() const { return m_pick; }
    // The lines' amount total (the print data's plain figure), and their quantity total as the
    // totals bar shows it, which the print shows the same.
    Money amountTotal() const;
    QString quantityTotalText() const;
    QLabel* amountLabel() const { return m_amountText; }

    // IFormUI
    bool DoPrint(bool pbRealPrint) override;
    void DoGetFormStatus() override;
    QString Attributes(const QString& psName) override;
    QString ReturnPrintName() override { return m_printPath; }

    // IFormToolUI: "记录显示选项..." with all, unaudited only, audited only.
    ToolMenu* Tools() override;
    bool Action(const QString& psKey) override;

    // Fills the lines from an employee's tools picked from the ledger: the first lines without a
    // tool first, then new rows; each line takes tool, employee, batch and quantity.
    void addPickedLines(const QList<clsJY>& items);
    // Whether the signed-in user may see prices and amounts of the program.
    bool amountsVisible() const { return m_amountsVisible; }

protected:
    ToolDocForm(const ToolDocKind& kind, QWidget* parent);

    bool initDocument() override;
    SqlCondition recordSet() const override;
    // The display choice narrows the documents shown to those of one state.
    bool showsEveryState() const override { return m_displayMode == 0; }
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentStarted() override;
    void documentEditable(bool on) override;
    bool canSave() override;
    bool writeDocumentLines(qint64 id, QString* error) override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;
    void filterChanged(bool active) override;

private:
    // The header boxes by index (none where the kind has no box), then their fields.
    QList<jqTxt_S*> buildControls();
    void declareFields(const QList<jqTxt_S*>& boxes);
    SavedLines savedLines();
    void setUpGrid();
    void cellEdited(int row, int col);
    bool lineAmountFits(int row, int col, const QString& typed) const;
    void productChanged(int row);
    void resolveTypedCells();
    void fillOpeningQuantity(int row);
    void FetchCostPrice(int row);
    void FetchStock(int row, bool keepLocation);
    void giveDefaultWarehouse(int row);
    void headerWarehouseChosen(const QString& text, const QVariant& value);
    void pickHoldings();
    void pickTools(const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void SumJe();
    Quantity quantityTotal() const;
    int periodOf(ToolPeriodSource source) const;
    bool lineHasTool(int row) const;
    int emptyLine(int from);
    void hideAmounts();

    ToolDocKind m_kind;
    jqGrid* m_grid = nullptr;
    QWidget* m_amountBar = nullptr;  // the amount in words and in figures, hidden without the right
    QLabel* m_amountWords = nullptr;
    QLabel* m_amountText = nullptr;
    QLabel* m_quantityText = nullptr;
    QLabel* m_filtered = nullptr;
    QPushButton* m_pick = nullptr;
    QCheckBox* m_reference = nullptr;
    int m_displayMode = 0;
    int m_periodAtInit = 0;
    // What the lines of the save under way take from the header.
    QVariant m_lineHeaderWarehouse;
    int m_linePeriod = 0;
    bool m_amountsVisible = true;
    QString m_printPath;
};
