/*
 * Supplies the shared working of the tool reports: filter boxes above a grid, mouse wheel
 * scrolling, ledger period lookups, quantity formatting and printing. The constructor builds the
 * boxes from a list and wires the grid to the wheel; a subclass then calls setUpGrid for its
 * columns and reads the boxes back by index while loading. Refresh takes the decimals before the
 * base refresh and the wheel's range after it. The scroll rate m_rate ties wheel positions to grid
 * rows in both directions and must stay above zero.
 */
#include "ToolReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Database.h"
#include "DocumentPeriod.h"
#include "PickerField.h"
#include "ProductBoxText.h"
#include "AccountSet.h"
#include "Quantity.h"
#include "ReportPrinter.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "SystemSettings.h"
#include "TextBoxSetup.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"
#include "MouseWheel.h"

#include <cmath>

ToolReport::ToolReport(const QString& name, const QString& title, const QList<FilterBox>& boxes, QWidget* parent)
    : ReportFrame(QStringLiteral("Vs"), name, title, parent), m_name(name)
{
    setObjectName(name);
    frameLayout()->addWidget(makeTitleLabel(QStringLiteral("lblTitle"), title, 16), 0, Qt::AlignHCenter);
    auto* filters = new QHBoxLayout;
    for (const FilterBox& info : boxes) {
        auto* box = new jqTxt_S(this);
        // filterBox finds the box again by this object name, so the two patterns must match.
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(info.index));
        box->setCaption(QString::fromUtf8(info.caption));
        box->Setup()->setCaptionWidth(900);
        filters->addWidget(box);
        m_boxes.append(box);
        if (info.kind == Filter::Date) {
            TextBoxSetup* setup = box->Setup();
            setup->setHelpFlag(true);
            setup->setJudgeType(TextBoxSetup::JudgeByType);
            setup->setHelpType(TextBoxSetup::DateHelp);
            setup->setDataType(7);
            // A date box needs no picker and skips the rest of the loop.
            continue;
        }
        PickerField picker;
        picker.typed = PickerField::IdWhenFound;
        switch (info.kind) {
        case Filter::Employee:
            picker.name = QStringLiteral("pdmgy");
            break;
        case Filter::Department:
            picker.name = QStringLiteral("pdmbm");
            break;
        case Filter::Product:
            picker.name = QStringLiteral("pdmcpml");
            picker.parameters = {{QStringLiteral("single"), 1}};
            break;
        case Filter::Category:
            picker.name = QStringLiteral("pdmcplb");
            picker.typed = PickerField::NameOrTyped;
            break;
        // Date boxes never get here because of the continue above; the case keeps the switch
        // complete.
        case Filter::Date:
            break;
        }
        box->Setup()->setJudgeTime(1);
        box->Setup()->setErrorMessage(box->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
        // The system and the program id are handed over as callbacks, so they are looked up when
        // asked for and not fixed at construction.
        picker.bindBox(box, [this] { return system(); }, [this] { return progId(); });
        if (info.kind == Filter::Product)
            showToolDescription(box, [this] { return system(); });
    }
    filters->addStretch();
    frameLayout()->addLayout(filters);
    frameLayout()->addWidget(grid(), 1);
    connect(grid(), &VSFlexGrid::DblClick, this, [this] { openCurrentRow(); });
    m_wheel = new MouseWheel(this);
    // The wheel is attached when the mouse first moves over the grid. The check avoids attaching
    // it again on each move, and a move after Clear attaches it anew.
    connect(grid(), &VSFlexGrid::MouseMove, this, [this](int, int, float, float) {
        if (m_wheel->attachedWindow() != grid())
            m_wheel->Attach(grid());
    });
    // Keeps the wheel's position in step when the current cell changes: top row 20 at rate 5 is
    // position 4.
    connect(grid(), &VSFlexGrid::AfterRowColChange, this,
            [this](int, int, int, int) { m_wheel->setScrollRows(int(grid()->TopRow() / m_rate)); });
    connect(m_wheel, &MouseWheel::Wheel, this, [this](int position) { wheelMoved(position); });
}

void ToolReport::readScrollRate()
{
    m_rate = system() ? ValueConverter::ToDouble(system()->Setting(QStringLiteral("mouseeventscrollrate"),
                                                                   QStringLiteral("system")).Value())
                      : 0;
    // No system, or a setting of zero or less, falls back to 5, since the rate is also a divisor.
    if (m_rate <= 0)
        m_rate = 5;
    m_wheel->setScrollRate(m_rate);
}

void ToolReport::wheelMoved(int position)
{
    // A position below the rate is taken as the row itself, a larger one is multiplied. At rate 5,
    // position 3 gives row 3 and position 6 gives row 30; the next line stops at the last row.
    const int top = m_rate > position ? position : int(std::lround(position * m_rate));
    grid()->setTopRow(qMin(top, grid()->Rows() - 1));
}

bool ToolReport::Refresh()
{
    // Read once per refresh, not once per cell: a setting is read from the database each time.
    m_decimals = system() ? qBound(0,
                                   SystemSettings::leadingNumber(
                                       system()->Setting(QStringLiteral("xsnumber"), QStringLiteral("system")).Value()),
                                   4)
                          : 0;
    // m_decimals must be set by now, as quantityText uses it for cells filled during the refresh.
    // It lies between 0 and 4, so a setting of 9 counts as 4.
    const bool refreshed = ReportFrame::Refresh();
    // The row count is final only after the base refresh: 101 rows at rate 5 give a maximum of 20.
    m_wheel->setMaximum(int((grid()->Rows() - 1) / m_rate));
    m_wheel->setMinimum(grid()->FixedRows());
    return refreshed;
}

bool ToolReport::Clear()
{
    m_wheel->Detach();
    return ReportFrame::Clear();
}

// Null when the report has no box of that index; the readers below check for it and return an
// empty result.
jqTxt_S* ToolReport::filterBox(int index) const
{
    return findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index));
}

qint64 ToolReport::boxId(int index) const
{
    const jqTxt_S* box = filterBox(index);
    // The visible text decides: an emptied box counts as 0 without its Value being asked.
    return box && !box->Text().trimmed().isEmpty() ? ValueConverter::ToId(box->Value()) : 0;
}

QDate ToolReport::boxDate(int index) const
{
    const jqTxt_S* box = filterBox(index);
    const QString text = box ? box->Text().trimmed() : QString();
    return text.isEmpty() ? QDate() : ValueConverter::toDateTime(text).date();
}

QString ToolReport::boxText(int index) const
{
    const jqTxt_S* box = filterBox(index);
    return box ? box->Text().trimmed() : QString();
}

void ToolReport::openCurrentRow()
{
    const int row = grid()->Row();
    // Skips heading rows and the total rows of the layout, so openRow gets data rows only.
    if (row >= grid()->FixedRows() && row < grid()->Rows() && !isLayoutTotalRow(row))
        openRow(row);
}

QString ToolReport::refreshedMessage(int rows) const
{
    return QStringLiteral("共%1条记录").arg(rows);
}

bool ToolReport::ledgerPeriods(Database* db, int* earliest, int* latest, QString* error) const
{
    // MIN and MAX return one row even from an empty table, with nulls in it, so callers recognise
    // an empty ledger by a latest period of 0 and not by the row count.
    const Recordset rs = db->Command(QStringLiteral("SELECT MIN(会计期间),MAX(会计期间) FROM EQGoodsZzTz")).Recordset();
    if (!rs.isValid() || !db->Errors().isEmpty()) {
        *error = db->Errors().Description();
        return false;
    }
    *earliest = rs.RecordCount() > 0 ? int(ValueConverter::ToLong(rs.value(0, 0))) : 0;
    *latest = rs.RecordCount() > 0 ? int(ValueConverter::ToLong(rs.value(0, 1))) : 0;
    return true;
}

int ToolReport::closingDay() const
{
    return closingDayOf(system());
}

// With periods 3 to 8 in the ledger, a start in period 1 gives 3, one in 5 stays 5 and one in 10
// gives 8.
int ToolReport::startPeriod(const QDate& start, int earliest, int latest) const
{
    if (!start.isValid())
        return earliest;
    const int period = dfGetDayKJ(start, closingDay());
    if (period < earliest)
        return earliest;
    return qMin(period, latest);
}

void ToolReport::setUpGrid(const QString& format, const QList<int>& hidden, const QList<int>& right, int fixedCols)
{
    readScrollRate();
    VSFlexGrid* g = grid();
    // Redrawing is off until the end so the grid does not repaint for each column.
    g->setRedraw(VSFlexGrid::RedrawNone);
    // The format text creates the columns, so it has to come before the loop over Cols().
    g->setFormatString(format);
    g->setRows(1);
    g->setFixedRows(1);
    g->setFixedCols(fixedCols);
    for (int col = 0; col < g->Cols(); ++col) {
        g->setColAlignment(col, right.contains(col) ? VSFlexGrid::AlignRightCenter : VSFlexGrid::AlignLeftCenter);
        g->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        g->setColHidden(col, hidden.contains(col));
    }
    g->setRedraw(VSFlexGrid::RedrawDirect);
}

QString ToolReport::quantityText(const QVariant& value, bool emptyForZero) const
{
    const Quantity q = Quantity::fromVariant(value);
    // Zero is tested on the quantity itself, before the decimals are applied, so a small amount
    // that shows as zero is not blanked.
    if (emptyForZero && q.isZero())
        return QString();
    return q.text(m_decimals);
}

bool ToolReport::printReport(bool realPrint, bool setup)
{
    // False tells the caller that nothing was printed here.
    if (!system() || (m_hostMayPrint && hostPrintsIt()))
        return false;
    ReportPrinter printer;
    if (const AccountSet* set = system()->AccountSet())
        printer.SetCompany(set->CompanyName(), set->Phone());
    const QString subtitle = QStringLiteral("\r") + printSubtitle();
    bool flag = true;
    // Set-up goes to the preview whatever realPrint says; realPrint only matters to Print.
    if (setup)
        printer.Preview(reportPrintFile(), title(), subtitle, grid(), 0, true, &flag, layoutFile(), this);
    else
        printer.Print(reportPrintFile(), title(), subtitle, grid(), 0, realPrint, layoutFile(), &flag, this);
    // True means the printer was called; flag is not passed on to the caller.
    return true;
}

#include "moc_ToolReport.cpp"
