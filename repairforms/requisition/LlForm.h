#pragma once

#include "DocumentForm.h"
#include "IFormToolUI.h"
#include "LlFamily.h"
#include "Money.h"
#include "Quantity.h"
#include "StockHelper.h"

class FrmCp;
class QCheckBox;
class QLabel;
class QPushButton;
class jqGrid;

// The stock document entry form: a parts requisition drawn for the part lines of a repair order,
// or a return of requisitioned parts. One form on jxcdj/jxcdjmx; the family (LlFamily) says
// which. The documents it moves among are those of the current period and the befmonth periods
// before it; one opened for a document shows that document alone, a requisition opened with PL 1
// the requisitions of the repair order QXID. An audited document is neither changed nor deleted.
// Its audit is consented to here (the settled repair order, then the period test) and carried out by
// the program's auditors, the stock document's own first.
class LlForm : public DocumentForm, public IFormToolUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI IFormToolUI)

public:
    ~LlForm() override;

    static DocumentModel model(const LlFamily& family);

    const LlFamily& family() const { return m_family; }
    jqGrid* grid() const { return m_grid; }
    QPushButton* importButton() const { return m_import; }
    QLabel* totalLabel(int index) const;  // 3 capitals, 4 amount, 15 quantity
    int displayOption() const { return m_display; }
    // The saved-line ids removed from the grid since the document was shown, each with a comma.
    QString DeletedLineIds() const;
    qint64 repairOrder() const { return m_qxId; }

    // IFormUI
    bool UnCheck(CheckParameters* objCheckParameters) override;
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override { return DoPrint(false); }
    QString ReturnPrintName() override { return m_printPath; }

    // IFormToolUI
    ToolMenu* Tools() override;
    bool Action(const QString& psKey) override;

    // The line routines and imports, as the editor's events and the tools reach them.
    void RefreshLineStock(int row);
    void FetchCostPrice(int row);
    void RecalcLineAmount(int row);
    void FillSingleBatch(int row, qint64 productId, qint64 warehouseId);
    void ApplyHeaderToLines(int col, const QString& text, const QVariant& id);
    bool LoadDataQx(qint64 orderId);
    void importLines();
    // The lines the import's picker left in PickedItems, taken into the grid.
    void takePickedLines();
    void scanned(const QString& text);
    void SumJe();
    // The cell arithmetic after an edit of a column, as the grid's CellEdited runs it.
    void cellEdited(int row, int col);

protected:
    LlForm(const LlFamily& family, QWidget* parent);

    bool initDocument() override;
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentStarted() override;
    void documentEditable(bool on) override;
    bool canSave() override;
    bool canAudit() override;
    bool writeDocumentLines(qint64 id, QString* error) override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    SqlCondition recordSet() const override;
    // A display option narrows the documents shown to those of one state.
    bool showsEveryState() const override { return m_display == 0; }
    void takeParameters(ParameterCollection* parameters) override;
    void filterChanged(bool active) override;

private:
    void buildControls();
    void declareFields();
    SavedLines savedLines();
    void connectGrid();
    void InitGridColumns();
    void showLines();

    // Line helpers.
    QString cell(int row, int col) const;
    qint64 cellId(int row, int col) const;
    qint64 lineIdAt(int row) const;  // the stored line's id; 0 for a new line
    bool lineMode() const;  // each line keeps its own warehouse
    bool batchManaged(int row) const;
    int workPeriod() const;
    void fillProduct(int row, QObject* product);
    void defaultWarehouse(int row);
    void clearProduct(int row);
    int emptyRow(int from);
    void lineValidate(const QString& text, const QString& text2, const QString& text3, const QString& text4,
                      QVariant* value, QString* display);
    void lineHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void batchParameters(PickerService* picker, int row) const;
    void placeImported(int row);
    void importOrderLines();
    void importRequisitionLines();
    void takePickedRequisitionLines();
    Money linesTotal() const;

    // Header helpers.
    bool resolveTypedCodes();
    void warehouseChosen(const QString& text, const QVariant& id);
    // The settled-order gate of a requisition (RequisitionGate); a refusal or failure is told.
    bool settledOrderAllows(bool auditing);
    void writePrintData(const QString& path);

    const LlFamily& m_family;
    QList<jqTxt_S*> m_boxList;  // by index; none where the family has no box
    jqGrid* m_grid = nullptr;
    QPushButton* m_import = nullptr;
    QCheckBox* m_reference = nullptr;
    QLabel* m_totals[3] = {nullptr, nullptr, nullptr};
    QLabel* m_filterMark = nullptr;
    FrmCp* m_scan = nullptr;
    StockHelper m_stock;
    int m_initPeriod = 0;  // the requisition's period, read when the form starts
    // What the lines of the save under way take from the header.
    int m_linePeriod = 0;
    qint64 m_lineHeaderWarehouse = 0;
    int m_display = 0;     // 0 all, 1 only filled, 2 only audited
    qint64 m_qxId = 0;     // QXID: the repair order to draw for
    int m_pl = 0;          // PL 1: browse the requisitions of that repair order
    bool m_canSeeAmount = true;
    bool m_doubleUnit = false;
    int m_quantityDigits = 0;
    int m_amountDigits = 2;
    QString m_printPath;
};
