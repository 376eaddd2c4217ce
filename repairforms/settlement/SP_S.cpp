/*
 * Shows two grids in one place: the settlement lines still to be claimed, and the claims already
 * made. Radio buttons choose which one is visible, and m_view then decides what the current id
 * means and which of the two main buttons works. Ticks in the pending grid travel as a list of
 * line ids to the claim entry form, whose messages come back through PostMessage and bring the
 * grids up to date. Nothing is read from the database until the saved layout has been restored:
 * initList sets m_holdRefresh and DoGetFormStatus clears it just before the first load.
 */
#include "SP_S.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QStringList>
#include <QVBoxLayout>

#include "CheckParameters.h"
#include "Database.h"
#include "DialogService.h"
#include "DocumentPeriod.h"
#include "DocumentPrint.h"
#include "FilterCriterion.h"
#include "FindCriteria.h"
#include "FormMessage.h"
#include "FormState.h"
#include "GridLayout.h"
#include "IniFile.h"
#include "LineProduct.h"
#include "ListRows.h"
#include "LogLevel.h"
#include "Money.h"
#include "MouseWheel.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "ParameterCollection.h"
#include "ProgramNumbers.h"
#include "Quantity.h"
#include "Recordset.h"
#include "RepairFormsClasses.h"
#include "SP_Add.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "UserRights.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

REPAIRFORMS_CLASS(SP_S);

namespace {

// The titles after 行号 stand in the same order as the fields of pendingSelect(), since the rows are
// loaded by position. A column added to one needs the same place in the other, and the Pend
// indexes must move with it.
const char* const PendingFormat = "行号 |选择    |送修日期      |维修单号       |车牌号     |车主       |配件编码   |配件名称     "
                                  "|配件规格     |单位   |数量     |性质  |类型  |备注  |ProgID|单据ID|单据明细ID";
// The same pairing holds here between the titles after 行号, the fields of ClaimSelect and the Claim
// indexes.
const char* const ClaimFormat = "行号|单据日期      |单据编号     |供应商              |总金额     |备注         |制单人    "
                                "|制单日期    |系统  |审核人 |审核日期 |ProgID|单据ID";

// Every audited settlement of every settlement program gives its lines of kind 索赔 that no
// audited claim has covered yet, a line whose product is gone among them.
QString pendingSelect()
{
    // The empty 选择 field keeps a place for the tick, so freshly loaded rows start unticked. The
    // car and the customer are inner joins: a settlement without a matching row in pdmcar or
    // pdmwldw gives no lines.
    return QStringLiteral("SELECT '' AS 选择, qxjs.送修日期, qxjs.维修单号, pdmcar.车牌号, pdmwldw.公司名称 AS 车主, ")
           + LineProduct::codeColumn()
           + QStringLiteral(" AS 配件编码, pdmcpml.物品名称 AS 配件名称, pdmcpml.规格 AS 配件规格, pdmcpml.库存单位 AS 单位,"
                            " qxjsmx.数量, qxjsmx.性质, qxjsmx.类型, qxjsmx.备注, qxjs.progid, qxjs.单据ID, qxjsmx.单据明细ID"
                            " FROM qxjsmx INNER JOIN qxjs ON qxjsmx.单据ID = qxjs.单据ID")
           + LineProduct::join(QStringLiteral("qxjsmx"))
           + QStringLiteral(" INNER JOIN pdmcar ON qxjs.车牌ID = pdmcar.ID"
                            " INNER JOIN pdmwldw ON qxjs.客户ID = pdmwldw.往来ID"
                            " WHERE qxjs.smark = '02' AND qxjsmx.性质 IN ('索赔') AND qxjsmx.是否索赔 = 0"
                            " ORDER BY qxjs.送修日期, ")
           + LineProduct::codeColumn();
}

// Newest claims come first, and the id settles the order of claims with the same date. The inner
// join on the supplier means that a claim without a matching pdmwldw row is not listed.
const char* const ClaimSelect =
    "SELECT qxsp.单据日期, qxsp.单据编号, pdmwldw.公司名称 AS 供应商, qxsp.总金额, qxsp.备注, qxsp.制单人, qxsp.制单日期,"
    " qxsp.status AS 系统, qxsp.审核人, qxsp.审核日期, qxsp.progid, qxsp.单据ID"
    " FROM qxsp INNER JOIN pdmwldw ON qxsp.供应商ID = pdmwldw.往来ID"
    " ORDER BY qxsp.单据日期 DESC, qxsp.单据ID DESC";

// Code that reads the tick column tests only whether the cell is empty, so the sign itself matters
// to the eye alone.
const QString PendingTickMark = QStringLiteral("√");
const QString ClaimAuditedMark = QStringLiteral("02");

// Turns the stored kind number into its name: "1" gives 配件 and " 2 " gives 其它. Text that is no
// whole number, or a number outside 0 to 2, comes back unchanged, so an unknown kind stays visible
// as stored.
QString claimKindName(const QString& stored)
{
    bool whole = false;
    const int kind = stored.trimmed().toInt(&whole);
    static const char* const names[] = {"项目", "配件", "其它"};
    return whole && kind >= 0 && kind < 3 ? QString::fromUtf8(names[kind]) : stored;
}

// Run after a sort, so that the numbers go from 1 downwards in the new order instead of staying
// with the lines they were given to.
void numberClaimRows(VSFlexGrid* grid)
{
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
        grid->setTextMatrix(row, 0, QString::number(row - grid->FixedRows() + 1));
}

// The grid's columns as the titles give them: the row number and `centred` in the middle,
// `right` to the right, the rest to the left.
void prepareClaimGrid(VSFlexGrid* grid, const char* format, const QList<int>& centred, const QList<int>& right,
                      const QList<int>& hidden)
{
    // Drawing is off until the columns are finished. Cutting the grid to one row leaves just the
    // heading, so the grid holds no lines after this.
    grid->setRedraw(VSFlexGrid::RedrawNone);
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    // The format string brings the columns, so it has to come before the loop over Cols().
    grid->setFormatString(QString::fromUtf8(format));
    for (int col = 0; col < grid->Cols(); ++col) {
        grid->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        // A column named in both lists is centred, as `centred` is asked first.
        const int alignment = centred.contains(col) ? VSFlexGrid::AlignCenterCenter
                              : right.contains(col) ? VSFlexGrid::AlignRightCenter
                                                    : VSFlexGrid::AlignLeftCenter;
        grid->setColAlignment(col, alignment);
        // Hidden columns still hold their values: GetID, tickedLines and openRow read program
        // numbers and ids from them.
        grid->setColHidden(col, hidden.contains(col));
    }
    grid->setAllowUserResizing(VSFlexGrid::ResizeBoth);
    grid->setExplorerBar(VSFlexGrid::ExplorerSortShow);
    grid->setSelectionMode(VSFlexGrid::SelectionByRow);
    grid->setRowHeightMin(300);
    grid->setRedraw(VSFlexGrid::RedrawBuffered);
}

} // namespace

// The button keys given here are the ones showView looks up and buttonClicked answers to, so a key
// must be changed in all three places.
DocumentListModel SP_S::model()
{
    DocumentListModel m;
    m.formName = QStringLiteral("SP_S");
    m.caption = QStringLiteral("索赔");
    m.idProperty = QStringLiteral("isp_id");
    m.layoutName = QStringLiteral("SP_S");
    // Gives a claim's state code for its id; auditClaim decides between auditing and taking the
    // audit back by such a code.
    m.markStatement = QStringLiteral("SELECT smark FROM qxsp WHERE 单据ID = :id");
    m.buttons = {
        {QStringLiteral("新单"), QStringLiteral("new"), false, UserRights::Add, true},
        {QStringLiteral("审核"), QStringLiteral("check"), false, UserRights::Check, true},
        {QStringLiteral("-"), QString()},
    };
    m.buttons += closingButtons();
    return m;
}

SP_S::SP_S(QWidget* parent) : DocumentListForm(model(), parent)
{
    setObjectName(QStringLiteral("SP_S"));
    buildViews();
}

// The two views stand where the document list keeps its list and lines, one over the other.
void SP_S::buildViews()
{
    // In front of the frame's row, which holds no filter boxes for this list.
    auto* label = new QLabel(QStringLiteral("索赔："), this);
    label->setObjectName(QStringLiteral("Label1"));
    // The label goes to place 0 and the two buttons to places 1 and 2, which puts them in front of
    // whatever the row already held.
    filterRow()->insertWidget(0, label);
    const char* const captions[] = {"待索赔", "索赔单列表"};
    for (int i = 0; i < 2; ++i) {
        m_opt[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        m_opt[i]->setObjectName(QStringLiteral("OptPlan(%1)").arg(i));
        filterRow()->insertWidget(1 + i, m_opt[i]);
        // Tied to clicked, which a call of setChecked does not emit; showView can therefore check
        // the button itself without being called again.
        connect(m_opt[i], &QRadioButton::clicked, this, [this, i] { showView(i); });
    }
    m_opt[0]->setChecked(true);
    m_rowCount = new jqTxt_S(this);
    m_rowCount->setObjectName(QStringLiteral("jqTxt(0)"));
    m_rowCount->setCaption(QStringLiteral("显示数据条数"));
    m_rowCount->setText(QStringLiteral("500"));
    m_rowCount->setAlignment(2);
    filterRow()->addWidget(m_rowCount);

    auto* views = new QWidget(this);
    views->setObjectName(QStringLiteral("picViews"));
    auto* stack = new QGridLayout(views);
    stack->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        m_fra[i] = new QFrame(views);
        m_fra[i]->setObjectName(QStringLiteral("fra(%1)").arg(i));
        auto* inner = new QVBoxLayout(m_fra[i]);
        inner->setContentsMargins(0, 0, 0, 0);
        m_vs[i] = new VSFlexGrid(m_fra[i]);
        m_vs[i]->setObjectName(QStringLiteral("Vs(%1)").arg(i));
        inner->addWidget(m_vs[i]);
        // Both frames share cell (0, 0), so showing one and hiding the other swaps the views
        // without moving anything.
        stack->addWidget(m_fra[i], 0, 0);
        connectGrid(m_vs[i]);
    }
    m_fra[1]->hide();
    // The splitter with the document list's own grids is hidden, not removed, and the two views
    // take the free space.
    splitter()->hide();
    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    outer->addWidget(views, 1);

    // Only the pending grid has a tick column, so the claims grid gets no such handler.
    connect(m_vs[0], &VSFlexGrid::Click, this, [this] { toggleTick(m_vs[0]); });
    connect(wheel(), &MouseWheel::Wheel, this, [this](int n) {
        VSFlexGrid* shown = shownGrid();
        const int rate = qMax(1, scrollRate());
        // A wheel position below the rate is taken as the row itself, a higher one is multiplied
        // by it: with rate 3, position 2 gives row 2 and position 4 gives row 12. The last row is
        // the limit, so in a grid of 10 rows position 4 gives row 9.
        shown->setTopRow(qMin(n < rate ? n : n * rate, shown->Rows() - 1));
    });
}

// Both grids share one wheel object. It follows the mouse: moving over a grid attaches it there,
// unless it is attached there already, and pressing a button lets it go until the next move.
void SP_S::connectGrid(VSFlexGrid* grid)
{
    connect(grid, &VSFlexGrid::MouseDown, this, [this, grid](int button, int shift, float x, float y) {
        wheel()->Detach();
        emit VsMouseDown(button, shift, x, y, grid);
    });
    connect(grid, &VSFlexGrid::MouseMove, this, [this, grid](int, int, float, float) {
        if (wheel()->attachedWindow() != grid)
            wheel()->Attach(grid);
    });
    connect(grid, &VSFlexGrid::AfterRowColChange, this, [this, grid](int, int, int, int) {
        // Tells the wheel where the grid now stands, in wheel steps: top row 12 at rate 3 is
        // position 4. The lower limit of 1 keeps a rate of zero from dividing.
        wheel()->setScrollRows(grid->TopRow() / qMax(1, scrollRate()));
    });
    connect(grid, &VSFlexGrid::AfterSort, this, [grid](int, int) { numberClaimRows(grid); });
    connect(grid, &VSFlexGrid::DblClick, this, [this, grid] { openRow(grid); });
}

// The base class must succeed first. The columns are set up here and not in the constructor, and
// the hold then makes each Refresh return at once until DoGetFormStatus lifts it.
bool SP_S::initList(const CommandLine& options)
{
    if (!DocumentListForm::initList(options))
        return false;
    prepareGrids();
    m_holdRefresh = true;
    return true;
}

void SP_S::prepareGrids()
{
    // The three lists are the centred, the right-aligned and the hidden columns, in that order.
    prepareClaimGrid(m_vs[0], PendingFormat, {PendRow, PendTick}, {PendQuantity}, {PendProgram, PendSettlement, PendLine});
    prepareClaimGrid(m_vs[1], ClaimFormat, {ClaimRow}, {ClaimTotal}, {ClaimProgram, ClaimId});
}

// Goes through showView so that the buttons, the radio button and the frame agree from the start:
// the pending lines are shown, with "new" enabled and "check" disabled.
void SP_S::setUpButtons()
{
    showView(0);
}

// The one place where the view changes. An index other than 1 counts as 0, so m_view is always a
// valid index for the pairs of frames and buttons, and 1 - m_view is the other one.
void SP_S::showView(int index)
{
    m_view = index == 1 ? 1 : 0;
    m_opt[m_view]->setChecked(true);
    m_fra[m_view]->show();
    m_fra[1 - m_view]->hide();
    // The editor's find and filter offer the columns of the grid shown.
    setProperty("listGrid", shownGrid()->objectName());
    // A new claim starts from pending lines and an audit needs a claim, so each button works in
    // one view only. A button the toolbar does not have is passed over.
    if (NavToolbarButton* button = toolbar()->Button(QStringLiteral("new")))
        button->setEnabled(m_view == 0);
    if (NavToolbarButton* button = toolbar()->Button(QStringLiteral("check")))
        button->setEnabled(m_view == 1);
    toolbar()->Arrange();
    toolbar()->SetRedraw(true);
}

// Empties both grids, whichever is shown, and keeps their heading rows.
bool SP_S::Clear()
{
    for (VSFlexGrid* grid : m_vs)
        grid->setRows(grid->FixedRows());
    ListForm::Clear();
    return true;
}

// --- loading --------------------------------------------------------------------------------------

bool SP_S::Refresh()
{
    // While the hold is on, no query runs and False is returned.
    if (m_holdRefresh)
        return false;
    // Both grids are loaded whatever the view, so switching views needs no query. The result True
    // says that the loads ran; a failed one has told the user itself.
    LoadDataNew();
    LoadDataW();
    return true;
}

// Reads the pending lines anew, which also drops the ticks. If the query fails, the grid keeps the
// rows it had and the error is shown in a box.
bool SP_S::LoadDataNew()
{
    Database* db = database();
    if (!db)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VSFlexGrid* grid = m_vs[0];
    const Recordset rs = db->Command(pendingSelect()).Recordset();
    const bool read = rs.isValid() && db->Errors().isEmpty();
    if (read) {
        grid->setRedraw(VSFlexGrid::RedrawNone);
        grid->LoadArray(rs);
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            grid->setTextMatrix(row, PendRow, QString::number(row - grid->FixedRows() + 1));
            grid->setTextMatrix(row, PendQuantity, Quantity::fromVariant(grid->TextMatrix(row, PendQuantity)).text());
            grid->setTextMatrix(row, PendKind, claimKindName(grid->TextMatrix(row, PendKind)));
        }
        // After the saved layout: layouts are saved on every close, with widths nobody chose.
        GridHelper::WidenColumnsToValues(grid);
        grid->setRedraw(VSFlexGrid::RedrawBuffered);
        // The wheel's range in steps: 10 lines and the heading make 11 rows, which at rate 3 gives
        // a maximum of 3.
        wheel()->setMaximum((grid->Rows() - 1) / qMax(1, scrollRate()));
    }
    // The error text is copied first, then the connection is released and the cursor restored. The
    // box comes last, so that it does not hold the connection while it waits for the user.
    const QString error = db->Errors().Description();
    db->ReleaseConnection();
    QApplication::restoreOverrideCursor();
    if (!read)
        DialogService::MsgBox(QStringLiteral("LoadDataNew::") + error);
    return read;
}

bool SP_S::LoadDataW()
{
    Database* db = database();
    if (!db)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VSFlexGrid* grid = m_vs[1];
    const Recordset rs = db->Command(QString::fromUtf8(ClaimSelect)).Recordset();
    const bool read = rs.isValid() && db->Errors().isEmpty();
    if (read) {
        grid->setRedraw(VSFlexGrid::RedrawNone);
        grid->LoadArray(rs);
        // Dates before this day count as no audit date: 1 January 1900 leaves the cell empty, 2
        // January 1900 would be shown.
        const QDate noDate(1900, 1, 2);
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            grid->setTextMatrix(row, ClaimRow, QString::number(row - grid->FixedRows() + 1));
            grid->setTextMatrix(row, ClaimTotal, Money::fromVariant(grid->TextMatrix(row, ClaimTotal)).text());
            // The claim's dates as days; an audit date of 1900 is none.
            for (int col : {int(ClaimDate), int(ClaimMakeDate), int(ClaimAuditDate)}) {
                const QDateTime stored = ValueConverter::toDateTime(grid->TextMatrix(row, col));
                // A cell that cannot be read as a date keeps its text.
                if (!stored.isValid())
                    continue;
                const bool none = col == ClaimAuditDate && stored.date() < noDate;
                // The time of day is dropped: a stored 2024-03-05 14:20 becomes 2024-03-05, a form
                // that also sorts by date when sorted as text.
                grid->setTextMatrix(row, col, none ? QString() : stored.date().toString(Qt::ISODate));
            }
        }
        GridHelper::WidenColumnsToValues(grid);
        // With at least one claim, the current row is moved off the heading if need be and its id
        // is announced under the model's id property. An empty list announces nothing.
        if (grid->Rows() > grid->FixedRows()) {
            if (grid->Row() < grid->FixedRows())
                grid->setRow(grid->FixedRows());
            emit Property(documentModel().idProperty, ValueConverter::ToLong(grid->TextMatrix(grid->Row(), ClaimId)), true);
        }
        grid->setRedraw(VSFlexGrid::RedrawBuffered);
    }
    const QString error = db->Errors().Description();
    db->ReleaseConnection();
    QApplication::restoreOverrideCursor();
    if (!read)
        DialogService::MsgBox(QStringLiteral("LoadDataW::") + error);
    return read;
}

// --- the current row ------------------------------------------------------------------------------

int SP_S::GetID()
{
    // The meaning of the id depends on the view: the settlement line's in the pending view, the
    // claim's in the other. A caller that needs a claim has to test m_view first, as Check does.
    // On the heading, or with no row, the result is 0.
    VSFlexGrid* grid = shownGrid();
    const int row = grid->Row();
    if (row < grid->FixedRows() || row >= grid->Rows())
        return 0;
    return int(ValueConverter::ToLong(grid->TextMatrix(row, m_view == 0 ? int(PendLine) : int(ClaimId))));
}

// Goes by the ticks, not by the current row, and gives the ids in the order the grid shows them,
// so a sorted grid hands its lines over sorted. Rows without a positive id are passed over.
QList<qint64> SP_S::tickedLines() const
{
    QList<qint64> ids;
    const VSFlexGrid* grid = m_vs[0];
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, PendTick).isEmpty())
            continue;
        const qint64 id = ValueConverter::ToId(grid->TextMatrix(row, PendLine));
        if (id > 0)
            ids.append(id);
    }
    return ids;
}

void SP_S::toggleTick(VSFlexGrid* grid)
{
    // The cell under the mouse counts, not the current one: a click on the heading or in another
    // column changes nothing, and a second click on a tick removes it.
    const int row = grid->MouseRow();
    if (row < grid->FixedRows() || row >= grid->Rows() || grid->MouseCol() != PendTick)
        return;
    grid->setTextMatrix(row, PendTick, grid->TextMatrix(row, PendTick).isEmpty() ? PendingTickMark : QString());
}

void SP_S::openRow(VSFlexGrid* grid)
{
    const int row = grid->Row();
    if (grid->Rows() <= grid->FixedRows() || row < grid->FixedRows() || row >= grid->Rows())
        return;
    // A pending line opens the settlement it belongs to, a claim row opens the claim itself. The
    // program number comes from the row because settlements can belong to different programs.
    const bool pending = grid == m_vs[0];
    const int program = int(ValueConverter::ToLong(grid->TextMatrix(row, pending ? int(PendProgram) : int(ClaimProgram))));
    const qint64 id = ValueConverter::ToId(grid->TextMatrix(row, pending ? int(PendSettlement) : int(ClaimId)));
    // The grid is disabled while the document is being opened, so that another double click on it
    // cannot open a second one.
    grid->setEnabled(false);
    openDocument(program, id, nullptr);
    grid->setEnabled(true);
}

// --- buttons ---------------------------------------------------------------------------------------

void SP_S::buttonClicked(const QString& key)
{
    if (key == QLatin1String("new"))
        newClaim();
    else if (key == QLatin1String("check"))
        auditClaim();
}

// The claim entry form takes the ticked settlement lines as the lines of a new claim. The ids go
// over as whole numbers only: the form binds each one it reads.
void SP_S::newClaim()
{
    const QList<qint64> ids = tickedLines();
    // Without a ticked line the form is not opened, as the new claim takes its lines from the
    // ticks.
    if (ids.isEmpty()) {
        refuse(QStringLiteral("请选择要索赔的配件或项目!"));
        return;
    }
    QStringList texts;
    // Ids 15 and 16 become "15,16", the form in which SP_Add::LoadDataDD reads them.
    for (qint64 id : ids)
        texts << QString::number(id);
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("sMxID"), texts.join(QLatin1Char(',')));
    openNew(ProgramNumber::Claim, &parameters);
}

// Goes by the claim's stored state code rather than the status text of its row, which another
// window may have changed meanwhile.
void SP_S::auditClaim()
{
    VSFlexGrid* grid = m_vs[1];
    const int row = grid->Row();
    // With no claim as the current row the id is 0.
    const qint64 id =
        row >= grid->FixedRows() && row < grid->Rows() ? ValueConverter::ToId(grid->TextMatrix(row, ClaimId)) : 0;
    const QString mark = documentMark(id);
    // One button serves both directions: a claim with the mark 02 has its audit taken back, and
    // any other mark, an empty one included, asks for an audit.
    raiseCommand(mark == ClaimAuditedMark ? QStringLiteral("uncheck") : QStringLiteral("check"), row, ProgramNumber::Claim, false);
}

// The claim's audit test, as its entry form runs it: the period of its date must be open and not
// after the current one, an earlier one asked for, and the period found is stamped on the claim.
// A claim audited meanwhile is left as it is, for the audit run to refuse.
bool SP_S::Check(CheckParameters*)
{
    Database* db = database();
    const qint64 id = m_view == 1 ? GetID() : 0;
    // Outside the claims view, or with no current claim, there is nothing to test and the audit is
    // not held up here.
    if (!db || id <= 0)
        return true;
    const Recordset rs =
        db->Command(QStringLiteral("SELECT 单据日期, smark FROM qxsp WHERE 单据ID = :id")).bind(QStringLiteral("id"), id).Recordset();
    if (!rs.isValid() || !db->Errors().isEmpty()) {
        // Copied before the release, as in the load methods, so the box opens with the connection
        // already given back.
        const QString error = db->Errors().Description();
        db->ReleaseConnection();
        DialogService::MsgBox(error);
        return false;
    }
    // Only a claim found with the mark 01 goes on to the period test. A claim deleted meanwhile
    // gives no row and counts as not unaudited, so it too returns True without a stamp.
    const bool unaudited = !rs.Eof() && ValueConverter::ToText(rs.Fields(1)).trimmed() == QLatin1String("01");
    const QVariant date = rs.Eof() ? QVariant() : rs.Fields(0);
    db->ReleaseConnection();
    if (!unaudited)
        return true;
    int period = 0;
    // The order matters: the period is stamped only once the test has passed and filled it in. A
    // stamp that could not be written makes the result False as well.
    return auditPeriodAllowed(system(), date, settingPeriodOf(system()), &period) && SP_Add::stampPeriod(*db, id, period);
}

// --- find, filter, print ---------------------------------------------------------------------------

bool SP_S::Find(const QVariant& pvData)
{
    VSFlexGrid* target = shownGrid();
    QString refusal;
    // When ListRows::find answers True the request ends here, with a refusal passed on as an error
    // message. Otherwise the grid helper asks the user for the text.
    if (ListRows::find(target, pvData, &refusal)) {
        if (!refusal.isEmpty())
            emit ErrMessage(refusal, LogLevelError, documentModel().formName);
        return false;
    }
    // A hidden current column is not used for the search; -1 is passed instead. Column, text and
    // position are kept in members because FindNext goes on from them.
    m_findColumn = target->ColHidden(target->Col()) ? -1 : target->Col();
    m_findPosition = 1;
    m_gridHelper.Find(target, m_findColumn, GridHelper::AskForText, m_findText, m_findPosition);
    return false;
}

bool SP_S::FindNext()
{
    m_gridHelper.FindNext(shownGrid(), m_findColumn, m_findText, m_findPosition);
    return false;
}

bool SP_S::Filter(const QVariant& pvData)
{
    VSFlexGrid* target = shownGrid();
    // Without criteria the helper filters by the current column of the grid shown.
    if (pvData.isNull()) {
        m_gridHelper.Filter(target, target->Col());
        return false;
    }
    QList<FilterCriterion> criteria;
    QString refusal;
    // All criteria are read before one is applied, so a refused request leaves the grid as it was.
    if (!FindCriteria::read(pvData, FindCriteria::FilterKind, &criteria, &refusal)) {
        emit ErrMessage(refusal, LogLevelError, documentModel().formName);
        return false;
    }
    // The criteria name fields, while the filter works by column. The names are looked up in the
    // grid shown, as the two grids have different columns.
    for (FilterCriterion& criterion : criteria)
        criterion.fieldIndex = GridHelper::columnOfField(target, criterion.field);
    GridHelper::applyFilter(target, criteria);
    return false;
}

// The list prints nothing; the print folder is made all the same.
bool SP_S::DoPrint(bool)
{
    QString path;
    QString error;
    if (!documentPrintFile(system(), progId(), &path, &error, PrintFolder::Program))
        emit ErrMessage(error, LogLevelError, documentModel().formName);
    return false;
}

QString SP_S::Attributes(const QString& psName)
{
    // Only the name "99" has an answer; all others give an empty text.
    return psName == QLatin1String("99") ? QStringLiteral("nomenu") : QString();
}

// --- form state ------------------------------------------------------------------------------------

QWidgetList SP_S::restoredControls() const
{
    // The radio buttons are left out on purpose: checking one from code emits no clicked, so the
    // frame shown would not follow.
    return {m_rowCount, m_vs[0], m_vs[1]};
}

// The view chosen is written but not restored: the list opens on the pending lines.
void SP_S::DoGetFormStatus()
{
    // The order is fixed: the saved layout first, then the hold lifted, then the load. Refresh
    // would do nothing with the hold still on, and a load before the layout would have its widened
    // columns overwritten by the saved widths.
    const IniFile layout(layoutFile());
    RestoreFormState(layout, restoredControls(), true, system());
    m_holdRefresh = false;
    Refresh();
}

void SP_S::DoSaveFormStatus()
{
    const QString file = layoutFile();
    // This call covers only the grid shown; the form state below takes in both grids and the radio
    // buttons.
    SaveGridLayout(file, shownGrid(), false);
    SaveFormState(file, QWidgetList{m_rowCount, m_opt[0], m_opt[1], m_vs[0], m_vs[1]}, false);
}

// --- messages --------------------------------------------------------------------------------------

// A claim added from the ticked lines takes them out of the pending view at once; they come back
// with the next full load until the claim is audited.
int SP_S::PostMessage(int hWnd, int wMsg, const QString&, const QVariant& lParam)
{
    if (!system())
        return 0;
    // hWnd is compared with program numbers here, so it names the program that sent the message.
    if (hWnd == ProgramNumber::Claim && wMsg == FormMessageDocument) {
        // Only a new claim reported while the pending view is shown removes rows; in other cases
        // the ticks stay. The claims grid is reloaded either way.
        if (m_view == 0 && ValueConverter::ToLong(lParam) == DocumentActionNew)
            removeTickedRows();
        LoadDataW();
    } else if ((hWnd == ProgramNumber::Claim || hWnd == progId()) && wMsg == FormMessageDocumentCompat) {
        // This message reloads both grids, so pending lines appear or disappear according to what
        // the database now holds.
        LoadDataNew();
        LoadDataW();
    }
    return 0;
}

void SP_S::removeTickedRows()
{
    VSFlexGrid* grid = m_vs[0];
    // Runs from the bottom up because removing a row moves the ones below it up: with row 3 gone,
    // the old row 4 becomes row 3, and a loop counting upwards would skip it.
    for (int row = grid->Rows() - 1; row >= grid->FixedRows(); --row) {
        if (!grid->TextMatrix(row, PendTick).isEmpty())
            grid->RemoveItem(row);
    }
}

#include "moc_SP_S.cpp"
