/*
 * Carries a report's grid through its life: Init sets the system, Refresh loads the rows and
 * restores the layout, Clear saves the layout and lets the system go. Without a system, Refresh
 * and printing return false, so Init comes first. The layout file name is shared by Refresh, Clear
 * and DoGetFormStatus. Printing copies the visible part of the grid into a PrintData file. Results
 * and errors leave as signals, not as message boxes.
 */
#include "ReportFrame.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "ControlNames.h"
#include "Database.h"
#include "FormBackColor.h"
#include "FormState.h"
#include "GridHelper.h"
#include "GridLayout.h"
#include "LayoutFile.h"
#include "LogLevel.h"
#include "ParameterCollection.h"
#include "PrintData.h"
#include "ReportOutline.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

ReportFrame::ReportFrame(const QString& gridName, const QString& reportName, const QString& title, QWidget* parent)
    : QWidget(parent), m_reportName(reportName), m_title(title)
{
    paintOwnBackground(this);
    m_layout = new QVBoxLayout(this);
    // The grid is a child of this widget, so Qt deletes it; it is not added to m_layout here.
    m_grid = new VSFlexGrid(this);
    m_grid->setObjectName(gridName);
    connect(m_grid, &VSFlexGrid::MouseDown, this,
            [this](int button, int shift, float x, float y) { emit VsMouseDown(button, shift, x, y); });
}

ReportFrame::~ReportFrame()
{
    // The helper is deleted by hand, here, in Clear and before Init makes a new one. Clear sets
    // the pointer to null, so it is not deleted twice.
    delete m_gridHelper;
}

bool ReportFrame::Init(SystemObject* pcSystem, int plCzID)
{
    // Stored before the test, so a call with null also drops the system of an earlier Init.
    m_system = pcSystem;
    m_progId = plCzID;
    if (!m_system)
        return false;
    delete m_gridHelper;
    m_gridHelper = new GridHelper;
    return initReport();
}

bool ReportFrame::Clear()
{
    clearReport();
    // The layout is saved before m_system is dropped; with no file name known yet, nothing is
    // saved. clearResult runs last, when system and helper are already gone.
    if (!m_layoutFile.isEmpty())
        SaveGridLayout(m_layoutFile, m_grid, true);
    delete m_gridHelper;
    m_gridHelper = nullptr;
    m_system = nullptr;
    return clearResult();
}

bool ReportFrame::Refresh()
{
    if (!m_system || !m_system->Database())
        return false;
    Database* db = m_system->Database();
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    // Cuts the grid back to its title rows, so that loadRows starts without the rows of the last
    // run.
    m_grid->setRows(m_grid->FixedRows());
    QString error;
    const bool loaded = loadRows(db, &error);
    if (!loaded) {
        emit ErrMessage(m_reportName + QStringLiteral("-->IRptUI_Refresh::") + error, LogLevelError, m_title);
    } else {
        // Counted before the saved layout may add its total rows.
        const int records = m_grid->Rows() - m_grid->FixedRows();
        emit RefreshGetGridStatus();
        // The default name is worked out only while none is set, so a file given to
        // DoGetFormStatus takes precedence and the name found here is kept for later runs.
        if (m_layoutFile.isEmpty() && !defaultLayoutName().isEmpty())
            m_layoutFile = GetLayoutFileName(defaultLayoutName(), m_system);
        if (!m_layoutFile.isEmpty())
            RestoreGridLayout(m_layoutFile, m_grid, false, m_system);
        // Comes after RestoreGridLayout, so the outline works on the rows as the layout left them.
        if (m_outline)
            m_outline->reset();
        emit Message(refreshedMessage(records));
    }
    // Whatever happened, the grid draws again and the connection goes back.
    m_grid->setRedraw(VSFlexGrid::RedrawDirect);
    db->ReleaseConnection();
    return loaded;
}

void ReportFrame::setOutlineColumn(int col)
{
    // A second call replaces the outline, so the report has one outline column at a time.
    delete m_outline;
    m_outline = new ReportOutline(m_grid, col, this);
}

bool ReportFrame::isLayoutTotalRow(int row) const
{
    // False for every row once an outline is set; otherwise a data row marked as a subtotal counts
    // as a total of the layout.
    return !m_outline && row >= m_grid->FixedRows() && row < m_grid->Rows() && m_grid->IsSubtotal(row);
}

// An empty text by default; Refresh passes the number of records loaded and emits the result as
// its message.
QString ReportFrame::refreshedMessage(int) const
{
    return QString();
}

bool ReportFrame::DoPrint(bool pbRealPrint)
{
    return printReport(pbRealPrint, false);
}

bool ReportFrame::PrintSetup()
{
    return printReport(false, true);
}

// Neither flag is used here: DoPrint and PrintSetup both lead to writing the print data file.
bool ReportFrame::printReport(bool, bool)
{
    if (!m_system)
        return false;
    writeGridPrintData(printDataFile());
    return true;
}

QString ReportFrame::printDataFile() const
{
    const QString folder = (m_system && m_system->AppInfo() ? m_system->AppInfo()->AppPath() : QString())
                           + QStringLiteral("/selfPrint");
    QDir().mkpath(folder);
    // Report name and program number together make the file name: report "Stock" of program 12
    // gives "Stock12.txt".
    return folder + QStringLiteral("/%1%2.txt").arg(m_reportName).arg(m_progId);
}

QString ReportFrame::reportPrintFile() const
{
    QString folder = m_system && m_system->AppInfo() ? m_system->AppInfo()->AppPath() : QString();
    folder = QDir::cleanPath(folder + QStringLiteral("/selfPrn"));
    QDir().mkpath(folder);
    // Named by the program alone, unlike printDataFile: program 12 gives "Rpt12.prn".
    return folder + QStringLiteral("/Rpt%1.prn").arg(m_progId);
}

QString ReportFrame::periodSubtitle(const QString& start, const QString& end)
{
    // Trimmed first, so a date of blanks counts as none. Two dates give "from ... to", one gives
    // an open period, none gives an empty text without the leading tab.
    const QString from = start.trimmed();
    const QString to = end.trimmed();
    if (!from.isEmpty() && !to.isEmpty())
        return QStringLiteral("\t操作日期：从 ") + from + QStringLiteral(" 到 ") + to;
    if (!from.isEmpty())
        return QStringLiteral("\t操作日期：从 ") + from + QStringLiteral(" 开始");
    if (!to.isEmpty())
        return QStringLiteral("\t操作日期：到 ") + to + QStringLiteral(" 结束");
    return QString();
}

bool ReportFrame::writeGridPrintData(const QString& file)
{
    // The print holds every row of the report, not only those read so far.
    if (!m_grid->FetchAll())
        return false;
    QList<int> columns;
    for (int col = 0; col < m_grid->Cols(); ++col) {
        // Only a width of exactly 0 hides a column; any other value, negative ones included, is
        // printed.
        if (!m_grid->ColHidden(col) && m_grid->ColWidth(col) != 0)
            columns.append(col);
    }
    // Gathered after FetchAll, as the row count read here must cover the rows just fetched. Hidden
    // rows are left out.
    QList<int> rows;
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        if (!m_grid->RowHidden(row))
            rows.append(row);
    }
    PrintData data;
    PrintPage* page = data.Page(1);
    page->Field(QStringLiteral("标题"), m_title);
    page->Field(QStringLiteral("副标题"), QStringLiteral("\r") + printSubtitle());
    // The extra row holds the titles: 3 visible columns and 10 visible rows make a table of 3 by
    // 11.
    PrintTable* table = page->AddTable(QStringLiteral("Vs"), int(columns.size()), int(rows.size()) + 1);
    if (table) {
        for (int c = 0; c < columns.size(); ++c) {
            // The index c runs without gaps in the table, while columns.at(c) is the grid's
            // column. Titles come from grid row 0 alone, whatever the number of title rows.
            table->Cell(c, 0, m_grid->TextMatrix(0, columns.at(c)).trimmed());
            for (int r = 0; r < rows.size(); ++r)
                table->Cell(c, r + 1, m_grid->TextMatrix(rows.at(r), columns.at(c)));
        }
    }
    // A missing table and a failed save end in the same error. m_printName is cleared, so it does
    // not go on naming the file of an earlier print.
    if (!table || !data.SaveToFile(file)) {
        m_printName.clear();
        emit ErrMessage(m_reportName + QStringLiteral("->Print:") + data.errorString(), LogLevelError, m_title);
        return false;
    }
    m_printName = file;
    return true;
}

void ReportFrame::DoGetFormStatus(const QString& psFile)
{
    // Remembered, so that later Refresh calls restore from this file and Clear saves the grid's
    // layout to it.
    m_layoutFile = psFile;
    RestoreReportState(psFile, this, true, m_system);
}

void ReportFrame::DoSaveFormStatus(const QString& psFile)
{
    SaveReportState(psFile, this, false, keepsGridView());
}

QWidget* ReportFrame::oTable()
{
    return m_grid;
}

QWidgetList ReportFrame::Controls()
{
    return FormControls(this);
}

void ReportFrame::setDesignParameters(ParameterCollection* RHS)
{
    applyBackColor(this, RHS);
    m_designParameters = RHS;
}

bool ReportFrame::hostPrintsIt() const
{
    // Reads the parameter at each call, so a value set after setDesignParameters still counts.
    // False without parameters or with an empty value.
    return m_designParameters && !ValueConverter::ToText(m_designParameters->value(QStringLiteral("printfilename"))).isEmpty();
}

// The label is a child of this widget but is put into no layout; the caller places it. The size
// must be above 0, as QFont ignores others.
QLabel* ReportFrame::makeTitleLabel(const QString& name, const QString& text, int pointSize)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}

#include "moc_ReportFrame.cpp"
