#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <memory>

#include "IDesignUI.h"
#include "IPropUI.h"
#include "PanelParameters.h"
#include "Recordset.h"

class Database;
class QLabel;
class QTimer;
class SystemObject;
class VSFlexGrid;
class VsTab;
class jqVSTabCtl;

// The repair-history panel beside a repair document: for the order the host names in QXID, the
// plate of its vehicle, how often that vehicle came within the year before the work date, its 20
// newest repair orders, and the repair items, parts and other fees of the order current in that
// list (the audited settlement's lines once the order is settled). It only reads the database; the
// only files it writes are its layout files, one per grid ("QXLS" + program + grid index).
class QXLS : public QWidget, public IPropUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IPropUI IDesignUI)

public:
    // Grid indexes: the three line grids carry the line kind (类型) they show.
    enum Grid { Items = 0, Parts = 1, Fees = 2, History = 3, GridCount = 4 };
    // Columns of the history grid read back by the panel.
    enum HistoryColumn {
        ColDue = 8, ColNet = 9, ColVoucher = 10, ColCollected = 11, ColDeducted = 12, ColOwing = 13,
        ColOrderId = 19, ColSign = 20
    };
    // Columns of the parts grid read back by the panel.
    enum PartsColumn { ColQuantity = 5, ColDrawn = 11, ColDrawnState = 12 };

    explicit QXLS(QWidget* parent = nullptr);
    ~QXLS() override;

    // IPropUI
    PanelParameters* Parameters() override { return m_parameters; }
    void setParameters(PanelParameters* RHS) override { m_parameters = RHS; }
    void Refresh() override;
    bool Init(SystemObject* pcSystem, int plProgID, const QString& psCommnadLine) override;
    bool Clear() override;

    // IDesignUI
    QWidgetList Controls() override;
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection* RHS) override;

    // Title, one-year count and history of the current order's vehicle, then the newest order's
    // lines. False when there is no order to show or a read failed (the user was told).
    bool LoadHistory();
    // The three line grids of one order. False when a read failed: that grid and the ones after it
    // keep what they showed.
    bool LoadDataMx(qint64 orderId, qint64 sign);

    VSFlexGrid* grid(int index) const { return index >= 0 && index < GridCount ? m_grids[size_t(index)] : nullptr; }
    jqVSTabCtl* tabStrip() const { return m_tabs; }
    qint64 currentOrderId() const { return m_orderId; }
    // The layout file of one grid.
    QString layoutFile(int index) const;

    // The width a clerk last dragged the panel to beside its document, else its own design width.
    QSize sizeHint() const override;

signals:
    void VsMouseDown(int* Button, int* Shift, float* X, float* Y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct HistoryRead
    {
        QString plate;
        qint64 yearCount = 0;
        Recordset rows;
    };

    void buildControls();
    // The failure's description; empty when everything was read.
    QString readHistory(Database* db, HistoryRead* read) const;
    void InitGrids();
    void showLineGrid(int index);
    void tabClicked(VsTab* tab);
    void historyRowChanged(int oldRow, int newRow);
    void emptyGrids(std::initializer_list<int> order);
    void restoreAfterFill(VSFlexGrid* grid);
    void finishHistoryRows();
    void markDrawnState();
    void reportReadFailure(const QString& description);
    // The count stays whole inside a panel narrower than its design.
    void keepCountInside();
    // The width the clerk drags the splitter beside the document to is kept for the next panel.
    void followSplitter();
    void writeKeptWidth();

    QLabel* m_title = nullptr;
    QLabel* m_yearCount = nullptr;
    jqVSTabCtl* m_tabs = nullptr;
    std::array<VSFlexGrid*, GridCount> m_grids{};

    SystemObject* m_system = nullptr;
    int m_progId = 0;
    std::unique_ptr<PanelParameters> m_ownParameters;
    QPointer<PanelParameters> m_parameters;
    qint64 m_orderId = 0;
    bool m_loaded = false;
    bool m_filling = false;
    bool m_designNoted = false;
    int m_keptWidth = 0;            // 0: the clerk never moved the splitter
    bool m_widthToWrite = false;
    bool m_followsSplitter = false;
    QTimer* m_widthWriter = nullptr;  // a drag is written once it rests
};
