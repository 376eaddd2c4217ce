/*
 * Shows the repair history of the vehicle that a repair order belongs to and, on three tabs below
 * it, the items, parts and fees of the history row that is current. The host calls Init, then
 * Refresh whenever the order may have changed, and Clear at the end. Refresh takes the order id
 * from the panel's parameters and has LoadHistory fill the upper grid; LoadDataMx fills the lower
 * three, both then and when the user moves to another row. Grid layouts and the panel width set by
 * dragging the splitter are kept in layout files per program.
 */
#include "QXLS.h"

#include "AppInfo.h"
#include "ControlLayout.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FormBackColor.h"
#include "GridLayout.h"
#include "IniFile.h"
#include "LayoutFile.h"
#include "Money.h"
#include "PanelParameter.h"
#include "PanelParameters.h"
#include "RepairHistorySql.h"
#include "RepairPropsClasses.h"
#include "SettlementOwing.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "jqVSTabCtl.h"

#include <QDate>
#include <QLabel>
#include <QRect>
#include <QSplitter>
#include <QTimer>

#include <algorithm>
#include <cmath>

// Runs while the library's statics are initialised and queues "propspanel.QXLS" with its factory;
// the library's entry point hands the queue to the registrar later.
REPAIRPROPS_CLASS(QXLS);

namespace {

// 1440 twips to the inch at 96 pixels to the inch. The design size of 7665 by 4905 twips is thus
// 511 by 327 pixels.
constexpr int QxlsTwipsPerPixel = 15;
constexpr int QxlsDesignWidth = 7665;
constexpr int QxlsDesignHeight = 4905;
constexpr int QxlsSettledSign = 16;  // i已结算未收款: from here on the lines are the settlement's

// The leading blank separates the text from the plate number, which is put directly before it.
const QString QxlsTitleText = QStringLiteral(" 维修历史记录");
// What the labels say while the panel names no vehicle.
const QString QxlsNoTitle = QStringLiteral("XXXL车辆历史维修记录");
const QString QxlsNoCount = QStringLiteral("近一年内维修N次");
// Where the history grid's layout file keeps the panel's width beside its document.
const QString QxlsFormSection = QStringLiteral("Form");
const QString QxlsWidthKey = QStringLiteral("PanelWidth");

// The division drops any remainder; the measures used here all divide evenly, such as 7380 / 15 =
// 492.
QRect qxlsTwips(int left, int top, int width, int height)
{
    return {left / QxlsTwipsPerPixel, top / QxlsTwipsPerPixel, width / QxlsTwipsPerPixel, height / QxlsTwipsPerPixel};
}

// Column lists count from 0, in the order of the titles in the format. Hidden columns still hold
// data: the history hides 19 and 20, the order id and sign, from which LoadDataMx is called.
struct QxlsGridDesign
{
    // Also the grid's place in m_grids and part of its object name and layout file name, so
    // changing a value detaches stored layouts.
    int index;
    QRect place;
    const char* format;
    std::initializer_list<int> centred;
    std::initializer_list<int> right;
    std::initializer_list<int> hidden;
};

// In the order the grids are set up.
const QxlsGridDesign QxlsGridDesigns[] = {
    {QXLS::History, qxlsTwips(105, 480, 7380, 2355),
     "行号 |维修单号     |送修日期     |车牌号    |车主     |单据状态 |维修类型   |结算状态 |应收金额   |折后金额  |代金券  "
     "|实收金额   |优惠金额   |欠款金额   |送修人     |联系电话         |行驶里程 |制单人    |结算人   |单据ID|sign",
     {0}, {}, {19, 20}},
    {QXLS::Items, qxlsTwips(105, 3330, 7380, 1425),
     "行号|项目编号           |项目名称                |工艺       |修理费       |折扣%  |实际金额      |性质          "
     "|备注                              |单据明细ID",
     {0, 5}, {4, 6}, {3, 9}},
    {QXLS::Parts, qxlsTwips(105, 3315, 7380, 1425),
     "行号|配件编码        |配件名称            |配件规格             |单位     |数量      |单价       |金额        "
     "|折扣%  |实收金额            |性质      |出库数量   |出库情况  |备注                                |单据明细ID",
     {0, 8}, {5, 6, 7, 9, 11}, {14}},
    {QXLS::Fees, qxlsTwips(120, 3330, 7380, 1425),
     "行号|编码            |名称                             |服务描述                            |费用                 "
     "|折扣%  |实收金额                 |单据明细ID",
     {0, 5}, {4, 6}, {7}},
};

// The panel's grids restore the way their layout files were always read: redraw held for the pass,
// no sort on an empty grid, formats cut by the grid's version, plain total rows, grid colour and
// word wrap applied, and a bad stored value ends the pass.
GridLayoutOptions qxlsLayoutOptions()
{
    GridLayoutOptions options;
    options.holdRedraw = true;
    options.sortOnlyWithDataRows = true;
    options.cutFormatByVersion = true;
    options.boldTotals = false;
    options.gridColorAndWordWrap = true;
    options.stopOnError = true;
    return options;
}

// The order id the host hands over: a whole number as it is, else the number its text starts with
// ("12abc" is 12, letters alone 0), rounded; all 64 bits of an id, never a value that overflows.
qint64 qxlsWholeNumber(const QVariant& value)
{
    // Integer values skip the detour through a double, which would lose digits beyond 2^53.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return value.toLongLong();
    default:
        break;
    }
    const double number = ValueConverter::ToDouble(value);
    // 9.2e18 lies just under the qint64 limit of about 9.22e18, so the conversions below stay in
    // range; infinities and NaN give 0 as well.
    if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
        return 0;
    // Beyond the whole numbers a double holds exactly, the digits of the text are taken as they are.
    if (std::abs(number) >= 9007199254740992.0)
        return ValueConverter::ToId(value);
    // With the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    return qint64(std::nearbyint(number));
}

// Serves quantities as well as amounts, so markDrawnState compares numbers and not the way they
// are written in the cells.
Money qxlsAmount(const VSFlexGrid* grid, int row, int col)
{
    return Money::leadingNumber(grid->TextMatrix(row, col));
}

} // namespace

QXLS::QXLS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QXLS"));
    paintOwnBackground(this);
    setFocusPolicy(Qt::StrongFocus);
    // The controls must exist before the first resize event, since resizeEvent moves the labels.
    buildControls();
    resize(QxlsDesignWidth / QxlsTwipsPerPixel, QxlsDesignHeight / QxlsTwipsPerPixel);
    // The layout is recorded at design size, with the controls at their design places, because
    // later scaling starts from it. The flag is set afterwards so that resizeEvent does not scale
    // before there is a record.
    RecordControlLayout(this);
    m_designNoted = true;
    m_widthWriter = new QTimer(this);
    m_widthWriter->setSingleShot(true);
    // Each start begins the wait anew, so a drag with many moves leads to one write, 400 ms after
    // the last.
    m_widthWriter->setInterval(400);
    connect(m_widthWriter, &QTimer::timeout, this, &QXLS::writeKeptWidth);
}

// Saves nothing; the grid layouts are written by Clear, which needs the system object for the file
// names.
QXLS::~QXLS() = default;

void QXLS::buildControls()
{
    m_title = new QLabel(QxlsNoTitle, this);
    m_title->setObjectName(QStringLiteral("lbl"));
    // The design rectangle of 120 by 12 pixels at (21, 11) grows to 240 by 18 at (21, 9), room for
    // a plate number before the text.
    m_title->setGeometry(qxlsTwips(315, 165, 1800, 180).adjusted(0, -2, 120, 4));
    m_yearCount = new QLabel(QxlsNoCount, this);
    m_yearCount->setObjectName(QStringLiteral("lblYear"));
    m_yearCount->setGeometry(qxlsTwips(5910, 180, 1350, 180).adjusted(0, -2, 30, 4));

    m_tabs = new jqVSTabCtl(this);
    m_tabs->setObjectName(QStringLiteral("jqVSTab"));
    m_tabs->setGeometry(qxlsTwips(105, 2865, 7365, 420));
    // tabClicked and Init find the pages by these keys; the captions can change freely.
    m_tabs->Tabs()->Add(QStringLiteral("  维修项目  "), QStringLiteral("xm"));
    m_tabs->Tabs()->Add(QStringLiteral("  维修配件  "), QStringLiteral("pj"));
    m_tabs->Tabs()->Add(QStringLiteral("  其它费用  "), QStringLiteral("qt"));
    connect(m_tabs, &jqVSTabCtl::TabClick, this, &QXLS::tabClicked);

    // The three line grids lie practically on top of one another, and showLineGrid decides which
    // one is seen. Each goes into m_grids by its index, whatever its position in the table.
    for (const QxlsGridDesign& design : QxlsGridDesigns) {
        auto* grid = new VSFlexGrid(this);
        grid->setObjectName(QStringLiteral("Vs(%1)").arg(design.index));
        grid->setGeometry(design.place);
        m_grids[size_t(design.index)] = grid;
    }
    // Connected once here rather than in Init, so that a repeated Init does not load the lines
    // twice for one move.
    connect(m_grids[History], &VSFlexGrid::AfterRowColChange, this,
            [this](int oldRow, int, int newRow, int) { historyRowChanged(oldRow, newRow); });
}

// Gives the grids their built-in state. Init calls this before it restores the stored layouts,
// which would otherwise be overwritten.
void QXLS::InitGrids()
{
    for (const QxlsGridDesign& design : QxlsGridDesigns) {
        VSFlexGrid* grid = m_grids[size_t(design.index)];
        grid->setRedraw(VSFlexGrid::RedrawNone);
        grid->setRowHeightMin(320);
        grid->setRows(1);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        grid->setAllowUserResizing(VSFlexGrid::ResizeBoth);
        grid->setExplorerBar(VSFlexGrid::ExplorerSort);
        grid->setSelectionMode(VSFlexGrid::SelectionByRow);
        // The history alone refuses a range selection, as its one current row decides what the
        // line grids show.
        grid->setAllowSelection(design.index != History);
        // Must come before the loop, which takes the number of columns from this format.
        grid->setFormatString(QString::fromUtf8(design.format));
        for (int col = 0; col < grid->Cols(); ++col) {
            // Left unless listed, and centred wins over right. In the items grid columns 0 and 5
            // are centred, 4 and 6 go right, and the rest stay left.
            int alignment = VSFlexGrid::AlignLeftCenter;
            if (std::find(design.centred.begin(), design.centred.end(), col) != design.centred.end())
                alignment = VSFlexGrid::AlignCenterCenter;
            else if (std::find(design.right.begin(), design.right.end(), col) != design.right.end())
                alignment = VSFlexGrid::AlignRightCenter;
            grid->setColAlignment(col, alignment);
            if (std::find(design.hidden.begin(), design.hidden.end(), col) != design.hidden.end())
                grid->setColHidden(col, true);
            grid->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        }
        grid->setRedraw(VSFlexGrid::RedrawDirect);
    }
}

bool QXLS::Init(SystemObject* pcSystem, int plProgID, const QString& psCommnadLine)
{
    Q_UNUSED(psCommnadLine);
    m_progId = plProgID;
    m_system = pcSystem;
    m_ownParameters = std::make_unique<PanelParameters>();
    // The parameter starts at 0, which stands for no order. m_parameters points into the list that
    // m_ownParameters owns and must not outlive it.
    m_ownParameters->Add(m_progId, QStringLiteral("QXID"), QStringLiteral("001"), QStringLiteral("QXID"),
                         QVariant::fromValue<qint16>(0), 3, 0);
    m_parameters = m_ownParameters.get();
    InitGrids();
    if (VsTab* first = m_tabs->Tabs()->Item(QStringLiteral("xm")))
        first->setSelected(true);
    // Called outright, so the items show whether or not selecting the tab raises TabClick.
    showLineGrid(Items);
    for (int index : {History, Parts, Fees, Items})
        RestoreGridLayout(layoutFile(index), m_grids[size_t(index)], true, m_system, qxlsLayoutOptions());
    // A missing, unreadable or negative width becomes 0, which means none is kept: sizeHint then
    // falls back to the design width.
    m_keptWidth = qMax(0, int(ValueConverter::leadingNumber(
                              ReadSetting(layoutFile(History), QxlsFormSection, QxlsWidthKey, QStringLiteral("0")))));
    // The splitter takes a panel's size for its wish when it is larger than the wish.
    if (m_keptWidth > 0)
        resize(m_keptWidth, height());
    return true;
}

bool QXLS::Clear()
{
    // A drag may still be waiting for its timer. Its width is written now, and like the layouts it
    // has to go out before m_system is dropped, since the file names depend on it.
    m_widthWriter->stop();
    writeKeptWidth();
    for (int index : {History, Parts, Fees, Items})
        SaveGridLayout(layoutFile(index), m_grids[size_t(index)], true);
    m_system = nullptr;
    // Without parameters a later Refresh returns at once, until Init is called again.
    m_parameters = nullptr;
    m_ownParameters.reset();
    return false;
}

QString QXLS::layoutFile(int index) const
{
    // Program and index follow each other without a separator: program 500013 and index 1 give
    // QXLS5000131.
    return GetLayoutFileName(QStringLiteral("QXLS%1%2").arg(m_progId).arg(index), m_system);
}

void QXLS::Refresh()
{
    // There are no parameters before Init and after Clear.
    if (!m_parameters)
        return;
    // The collection counts from 1.
    for (int i = 1; i <= m_parameters->Count(); ++i) {
        const PanelParameter* item = m_parameters->Item(i);
        if (!item || item->Name() != QLatin1String("QXID"))
            continue;
        const qint64 id = qxlsWholeNumber(item->Value());
        // An id of 0 on a panel that never showed an order loads nothing; once it has shown one,
        // every Refresh loads again.
        if (m_orderId != 0 || id != m_orderId) {
            // Stays set from the first order on. If the id goes from 12 back to 0, LoadHistory
            // still runs and empties the panel.
            m_loaded = true;
            m_orderId = id;
        }
    }
    if (m_loaded)
        LoadHistory();
}

void QXLS::emptyGrids(std::initializer_list<int> order)
{
    // The title rows stay; everything below them goes.
    for (int index : order)
        m_grids[size_t(index)]->setRows(m_grids[size_t(index)]->FixedRows());
}

void QXLS::reportReadFailure(const QString& description)
{
    // Both callers release the connection first, so it is not held while the message waits for the
    // user.
    DialogService::MsgBox(description, DialogService::OKOnly);
}

// Everything is read before anything changes, so that a failed read leaves what was shown.
QString QXLS::readHistory(Database* db, HistoryRead* read) const
{
    // The parameter names the order, but the history belongs to its vehicle, so that is looked up
    // first. Errors are checked after each query, and the first failure is the one reported.
    const qint64 vehicle = qxlsWholeNumber(db->Command(RepairHistorySql::vehicleOfOrder()).bind(QStringLiteral("id"), m_orderId).Scalar());
    if (!db->Errors().Description().isEmpty())
        return db->Errors().Description();
    read->plate = ValueConverter::ToText(db->Command(RepairHistorySql::plateOfVehicle()).bind(QStringLiteral("vehicle"), vehicle).Scalar());
    if (!db->Errors().Description().isEmpty())
        return db->Errors().Description();
    // The year is counted back from the login date, or from today when there is none. A login on
    // 2024-12-15 binds 2023-12-15 and 2024-12-15.
    QDate workDate = m_system->AppInfo() ? m_system->AppInfo()->LoginDate() : QDate();
    if (!workDate.isValid())
        workDate = QDate::currentDate();
    read->yearCount = qxlsWholeNumber(db->Command(RepairHistorySql::yearCount(db->dialect()))
                                          .bind(QStringLiteral("from"), workDate.addYears(-1))
                                          .bind(QStringLiteral("to"), workDate)
                                          .bind(QStringLiteral("vehicle"), vehicle)
                                          .Scalar());
    if (!db->Errors().Description().isEmpty())
        return db->Errors().Description();
    read->rows = db->Command(RepairHistorySql::history(db->dialect())).bind(QStringLiteral("vehicle"), vehicle).Recordset();
    if (!db->Errors().Description().isEmpty())
        return db->Errors().Description();
    // An unusable recordset without an error text still gets a message, because the caller takes
    // an empty result as success.
    return read->rows.isValid() ? QString() : QStringLiteral("Refresh::");
}

bool QXLS::LoadHistory()
{
    if (m_orderId <= 0) {
        // A new order names no vehicle yet: the car shown before is not this order's.
        m_title->setText(QxlsNoTitle);
        m_yearCount->setText(QxlsNoCount);
        keepCountInside();
        emptyGrids({History, Parts, Fees, Items});
        return false;
    }
    // Without a system or database what is shown stays as it is.
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return false;
    HistoryRead read;
    const QString failure = readHistory(db, &read);
    if (!failure.isEmpty()) {
        db->ReleaseConnection();
        reportReadFailure(failure);
        return false;
    }
    m_title->setText(read.plate + QxlsTitleText);
    m_yearCount->setText(QStringLiteral("一年内维修%1次").arg(read.yearCount));
    keepCountInside();
    VSFlexGrid* grid = m_grids[History];
    grid->setRedraw(VSFlexGrid::RedrawNone);
    // Filling the grid and setting its row raise row changes; while this is set historyRowChanged
    // ignores them and reads no lines for a half-filled grid.
    m_filling = true;
    grid->setRows(grid->FixedRows());
    if (!read.rows.IsEmpty())
        grid->LoadArray(read.rows);
    // Comes before the layout pass, so that its sorting and totals find the finished amounts.
    finishHistoryRows();
    restoreAfterFill(grid);
    const bool any = grid->Rows() > grid->FixedRows();
    if (any)
        grid->setRow(grid->FixedRows());
    m_filling = false;
    if (any) {
        const int first = grid->FixedRows();
        // Loaded directly, since the row change was held back above. Id and sign come from the
        // hidden columns.
        LoadDataMx(qxlsWholeNumber(grid->TextMatrix(first, ColOrderId)), qxlsWholeNumber(grid->TextMatrix(first, ColSign)));
    } else {
        emptyGrids({Items, Parts, Fees});
    }
    grid->setRedraw(VSFlexGrid::RedrawDirect);
    db->ReleaseConnection();
    // Tells that the history was read; a failure while reading the lines has been reported by
    // LoadDataMx itself.
    return true;
}

// Row numbers, empty amounts for an order without an audited settlement, and what is still owed.
void QXLS::finishHistoryRows()
{
    VSFlexGrid* grid = m_grids[History];
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        // Numbers start at 1 below the titles.
        grid->setTextMatrix(row, 0, QString::number(row - grid->FixedRows() + 1));
        // Just these three columns are blanked at zero; the discounted amount and the voucher stay
        // as read.
        for (int col : {ColDue, ColCollected, ColDeducted}) {
            if (qxlsAmount(grid, row, col).isZero())
                grid->setTextMatrix(row, col, QString());
        }
        // Only audited settlements are joined.
        const SettlementAmounts amounts =
            settlementAmountsShown(*grid, row, {ColDue, ColNet, ColVoucher, ColCollected, ColDeducted}, true);
        const Money owing = settlementOwing(amounts);
        // A paid order has a total, so its zero is written; a row with neither total nor debt
        // stays blank, and the two can be told apart.
        const bool nothingDue = owing.isZero() && amounts.total.isZero();
        grid->setTextMatrix(row, ColOwing, nothingDue ? QString() : owing.text());
    }
}

bool QXLS::LoadDataMx(qint64 orderId, qint64 sign)
{
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return false;
    // Sign 15 still reads the order's own lines, sign 16 those of the settlement.
    const bool settled = sign >= QxlsSettledSign;
    // The kind picks both the query and the grid.
    for (int kind : {Items, Parts, Fees}) {
        Recordset rows = db->Command(RepairHistorySql::lines(kind, settled)).bind(QStringLiteral("id"), orderId).Recordset();
        const QString failure = db->Errors().Description();
        // A grid is changed only after its own read has succeeded. If the parts fail, the items
        // are already those of the new order, while parts and fees keep their rows.
        if (!failure.isEmpty() || !rows.isValid()) {
            db->ReleaseConnection();
            reportReadFailure(failure.isEmpty() ? QStringLiteral("LoadDataMx::") : failure);
            return false;
        }
        VSFlexGrid* grid = m_grids[size_t(kind)];
        grid->setRedraw(VSFlexGrid::RedrawNone);
        grid->setRows(grid->FixedRows());
        if (!rows.IsEmpty())
            grid->LoadArray(rows);
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            grid->setTextMatrix(row, 0, QString::number(row - grid->FixedRows() + 1));
        // The state is worked out from two other columns and has to be there before the layout
        // pass can sort by it.
        if (kind == Parts)
            markDrawnState();
        restoreAfterFill(grid);
        grid->setRedraw(VSFlexGrid::RedrawDirect);
    }
    db->ReleaseConnection();
    return true;
}

// Compares what was drawn with the quantity on the line. For a quantity of 4, drawing 0 gives 未领用,
// 2 gives 部分领用 and 4 gives 已领用. Zero is tested first, so a line with quantity 0 and nothing drawn
// counts as 未领用.
void QXLS::markDrawnState()
{
    VSFlexGrid* grid = m_grids[Parts];
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        const Money drawn = qxlsAmount(grid, row, ColDrawn);
        QString state = QStringLiteral("部分领用");
        if (drawn.isZero())
            state = QStringLiteral("未领用");
        else if (drawn == qxlsAmount(grid, row, ColQuantity))
            state = QStringLiteral("已领用");
        grid->setTextMatrix(row, ColDrawnState, state);
    }
}

// The full layout pass after a fill reads no file: the widths the user set on the panel meanwhile
// stay as they are, and only Clear writes them back.
void QXLS::restoreAfterFill(VSFlexGrid* grid)
{
    const IniFile noFile;
    RestoreGridLayout(noFile, grid, false, m_system, qxlsLayoutOptions());
}

void QXLS::showLineGrid(int index)
{
    // The hidden grids keep their rows, so changing tabs reads nothing from the database.
    for (int kind : {Items, Parts, Fees})
        m_grids[size_t(kind)]->setVisible(kind == index);
}

void QXLS::tabClicked(VsTab* tab)
{
    if (!tab)
        return;
    // A key not listed here leaves the visible grid as it is.
    const QString key = tab->Key();
    if (key == QLatin1String("xm"))
        showLineGrid(Items);
    else if (key == QLatin1String("pj"))
        showLineGrid(Parts);
    else if (key == QLatin1String("qt"))
        showLineGrid(Fees);
}

void QXLS::historyRowChanged(int oldRow, int newRow)
{
    VSFlexGrid* grid = m_grids[History];
    // An equal row means that just the column changed, and a row above the first data row is a
    // title or no row at all; neither names an order to load.
    if (m_filling || newRow == oldRow || newRow < grid->FixedRows())
        return;
    LoadDataMx(qxlsWholeNumber(grid->TextMatrix(newRow, ColOrderId)), qxlsWholeNumber(grid->TextMatrix(newRow, ColSign)));
}

QWidgetList QXLS::Controls()
{
    return FormControls(this);
}

void QXLS::setDesignParameters(ParameterCollection* RHS)
{
    applyBackColor(this, RHS);
}

QSize QXLS::sizeHint() const
{
    // The height is always the design height; the width is the kept one, or 511 pixels without
    // one.
    return {m_keptWidth > 0 ? m_keptWidth : QxlsDesignWidth / QxlsTwipsPerPixel, QxlsDesignHeight / QxlsTwipsPerPixel};
}

void QXLS::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Scaling needs the layout recorded in the constructor. It places the labels anew, so the
    // count is checked after it.
    if (m_designNoted)
        ScaleControlLayout(this);
    keepCountInside();
}

// Runs after each resize and each change of the label texts. In a panel 400 wide, a count 110 wide
// may start at 400 - 110 - 4 = 286 at most; a title 150 wide at 21 ends the shift at 21 + 150 + 8
// = 179.
void QXLS::keepCountInside()
{
    // Labels keep their size and move with the panel: the count moves in rather than being cut,
    // but never over the title.
    const int room = width() - m_yearCount->sizeHint().width() - 4;
    const int afterTitle = m_title->x() + m_title->sizeHint().width() + 8;
    if (m_yearCount->x() > room)
        m_yearCount->move(qMax(afterTitle, room), m_yearCount->y());
}

void QXLS::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on showing, because the panel may be put into its splitter after construction.
    followSplitter();
}

void QXLS::followSplitter()
{
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    // The panel can be shown many times, and each pass would otherwise add one more connection.
    // Without a splitter as parent the flag stays unset, and the next showing tries again.
    if (m_followsSplitter || !splitter)
        return;
    m_followsSplitter = true;
    // Only a drag moves the splitter: a window that grows or shrinks leaves the kept width alone.
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        m_keptWidth = width();
        // Marks a width not yet in the file, so that a panel nobody dragged leaves the stored
        // value untouched.
        m_widthToWrite = true;
        m_widthWriter->start();
    });
}

void QXLS::writeKeptWidth()
{
    // Called by the timer and by Clear; whichever comes first writes, and the other finds nothing
    // to do.
    if (!m_widthToWrite || !m_system)
        return;
    m_widthToWrite = false;
    WriteSetting(layoutFile(History), QxlsFormSection, QxlsWidthKey, QString::number(m_keptWidth));
}

void QXLS::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    VSFlexGrid* history = m_grids[History];
    // The panel passes the focus on so that the keyboard moves through the history; a hidden or
    // disabled grid could not take it.
    if (history->isVisible() && history->isEnabled())
        history->setFocus();
}

#include "moc_QXLS.cpp"
