/*
 * Builds a caption, a tab strip and one grid for each kind of line, and fills the grids from the
 * database for one document id. m_kinds and m_grids run in parallel: index i of one belongs to
 * index i of the other, and the loops here rely on it. setUp has to come before load, because load
 * and clearLines cut the grids back to the fixed rows that setUp gives them. A tab's key ties it
 * to its grid, whether the user activates the tab or selectTab does.
 */
#include "DocumentLinesPane.h"

#include "Database.h"
#include "GridLayout.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "jqVSTabCtl.h"

#include <QLabel>
#include <QVBoxLayout>

DocumentLinesPane::DocumentLinesPane(const QList<DocumentListModel::LineKind>& kinds, const QString& caption,
                                     QWidget* parent)
    : QWidget(parent), m_kinds(kinds)
{
    setObjectName(QStringLiteral("picLeft"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(QStringLiteral("lbl(1)"));
    layout->addWidget(m_caption);
    m_tabs = new jqVSTabCtl(this);
    m_tabs->setObjectName(QStringLiteral("jqVSTab"));
    layout->addWidget(m_tabs);
    bool tabbed = false;
    for (int i = 0; i < m_kinds.size(); ++i) {
        const DocumentListModel::LineKind& kind = m_kinds.at(i);
        auto* grid = new VSFlexGrid(this);
        // A negative gridIndex falls back to the position: the second kind becomes Vs(1), while a
        // kind with gridIndex 4 is Vs(4) wherever it stands.
        grid->setObjectName(QStringLiteral("Vs(%1)").arg(kind.gridIndex >= 0 ? kind.gridIndex : i));
        layout->addWidget(grid, 1);
        m_grids.append(grid);
        // The grid is already appended by now, so a kind without a key keeps its place in m_grids
        // and only goes without a tab.
        if (kind.tabKey.isEmpty())
            continue;
        m_tabs->Tabs()->Add(kind.caption, kind.tabKey, false);
        tabbed = true;
    }
    // Lines of one kind need no strip to choose between them.
    if (!tabbed)
        m_tabs->hide();
    connect(m_tabs, &jqVSTabCtl::Activated, this, &DocumentLinesPane::showGridOf);
}

void DocumentLinesPane::setUp()
{
    for (int i = 0; i < m_grids.size(); ++i) {
        VSFlexGrid* grid = m_grids.at(i);
        const DocumentListModel::LineKind& kind = m_kinds.at(i);
        grid->setRedraw(VSFlexGrid::RedrawNone);
        grid->setRows(1);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        grid->setFormatString(kind.format);
        for (int col : kind.dateTimes)
            grid->widenToHold(col, QStringLiteral("2000-00-00 00:00:00"));
        grid->setRowHeightMin(320);
        grid->setAllowUserResizing(VSFlexGrid::ResizeBoth);
        grid->setExplorerBar(VSFlexGrid::ExplorerSortShow);
        grid->setSelectionMode(VSFlexGrid::SelectionListBox);
        for (int col = 0; col < grid->Cols(); ++col) {
            int alignment = VSFlexGrid::AlignLeftCenter;
            // Column 0 takes the row numbers that load writes. Centring wins: a column listed as
            // both centred and right ends up centred.
            if (col == 0 || kind.centred.contains(col))
                alignment = VSFlexGrid::AlignCenterCenter;
            else if (kind.right.contains(col))
                alignment = VSFlexGrid::AlignRightCenter;
            grid->setColAlignment(col, alignment);
            grid->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
            grid->setColHidden(col, kind.hidden.contains(col));
        }
        grid->setRedraw(VSFlexGrid::RedrawBuffered);
    }
    // Only the first kind is asked. If it has no key, no grid is hidden here, which is what leaves
    // a single grid without a tab in view.
    if (!m_kinds.isEmpty() && !m_kinds.constFirst().tabKey.isEmpty())
        selectTab(m_kinds.constFirst().tabKey);
}

void DocumentLinesPane::selectTab(const QString& key)
{
    VsTab* tab = m_tabs->Tabs()->Item(key);
    if (!tab)
        return;
    // Selected in code the strip raises nothing: the grid is put forward here.
    tab->setSelected(true);
    showGridOf(tab);
}

void DocumentLinesPane::showGridOf(VsTab* tab)
{
    for (int i = 0; i < m_grids.size(); ++i)
        m_grids.at(i)->setVisible(tab && m_kinds.at(i).tabKey == tab->Key());
}

void DocumentLinesPane::clearLines()
{
    for (VSFlexGrid* grid : std::as_const(m_grids))
        grid->setRows(grid->FixedRows());
}

bool DocumentLinesPane::load(Database* db, qint64 documentId, const IniFile& layout, const SystemObject* system,
                             QString* error)
{
    for (int i = 0; i < m_grids.size(); ++i) {
        const DocumentListModel::LineKind& kind = m_kinds.at(i);
        // Run before redraw is switched off, so the early return leaves no grid with its drawing
        // disabled. db must not be null; the id may be 0 and is bound like any other.
        Recordset rs = db->Command(kind.statement).bind(QStringLiteral(":id"), documentId).Recordset();
        if (!rs.isValid()) {
            *error = db->Errors().Description();
            // Neither another document's lines under the row chosen nor a part of its own pass
            // for what it holds.
            clearLines();
            return false;
        }
        VSFlexGrid* grid = m_grids.at(i);
        grid->setRedraw(VSFlexGrid::RedrawNone);
        grid->setRows(grid->FixedRows());
        grid->LoadArray(rs);
        // Numbers count from the first row under the titles, so with one fixed row grid row 5
        // shows 5. finishRow comes after and sees the row already numbered.
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            grid->setTextMatrix(row, 0, QString::number(row - grid->FixedRows() + 1));
            if (kind.finishRow)
                kind.finishRow(grid, row);
        }
        RestoreGridLayout(layout, grid, false, system);
        grid->setRedraw(VSFlexGrid::RedrawBuffered);
    }
    return true;
}

#include "moc_DocumentLinesPane.cpp"
