/*
 * Colours a list grid by the stored scheme of a program and fills the legend that explains the
 * colours. The public methods check the grid, let readScheme fetch and parse the scheme, then hand
 * it to applyRows for the cells or to buildLegend for the legend. Both of these report a bad
 * colour through an error text, which the callers turn into a message box and a false result with
 * schemeFailed. The static apply only returns the text and shows nothing. The flag m_legendAsked
 * is shared by sfSetColorDemo and colourLoadedList and keeps the latter from building a legend
 * twice.
 */
#include "ListColorScheme.h"

#include "ColorLegend.h"
#include "DialogService.h"
#include "RenderScheme.h"
#include "RenderSchemeStore.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"

namespace {

// The result is false in every case, so that callers can write "work || schemeFailed(error)" and
// return the whole expression.
bool schemeFailed(const QString& reason)
{
    DialogService::MsgBox(QStringLiteral("sfSelColor:") + reason, DialogService::Critical, QStringLiteral("提示："));
    return false;
}

// The colours a rule sets; an empty text is no colour and leaves that one as it is.
struct RuleColors
{
    bool hasBack = false;
    bool hasFore = false;
    quint32 back = 0;
    quint32 fore = 0;
};

// A blank text succeeds with *has false and leaves *color untouched; *error is written only when
// the result is false.
bool colorOf(const QString& text, bool* has, quint32* color, QString* error)
{
    *has = !text.trimmed().isEmpty();
    if (!*has || RenderScheme::parseColor(text, color))
        return true;
    *error = QStringLiteral("颜色“%1”不是颜色值").arg(text);
    return false;
}

bool colorsOf(const RenderRule& rule, RuleColors* colors, QString* error)
{
    // The && stops at a bad back colour, so the fore colour is then not looked at and the error
    // names the first bad text.
    return colorOf(rule.value, &colors->hasBack, &colors->back, error)
           && colorOf(rule.forevalue, &colors->hasFore, &colors->fore, error);
}

int columnOfTitle(const VSFlexGrid* grid, const QString& title)
{
    // Goes from left to right over the fixed columns too; if two columns share a title, the
    // leftmost one is tested.
    for (int col = 0; col < grid->Cols(); ++col) {
        if (ListColorScheme::columnTitle(grid, col) == title)
            return col;
    }
    return -1;
}

void paint(VSFlexGrid* grid, int row, int col, const RenderRule& rule, const RuleColors& colors)
{
    // A rule for the whole row starts behind the fixed columns, so row headers keep their look; a
    // cell rule paints just the tested column.
    const int firstCol = rule.coloursCellOnly() ? col : grid->FixedCols();
    const int lastCol = rule.coloursCellOnly() ? col : grid->Cols() - 1;
    if (colors.hasBack)
        grid->setCell(VSFlexGrid::CellBackColor, row, firstCol, row, lastCol, colors.back);
    if (colors.hasFore)
        grid->setCell(VSFlexGrid::CellForeColor, row, firstCol, row, lastCol, colors.fore);
}

// Holds the grid's drawing while a whole list is coloured, so that it paints once.
class RedrawHold
{
public:
    // Remembers the mode found, not a fixed one, so a grid whose drawing the caller already held
    // stays held afterwards.
    explicit RedrawHold(VSFlexGrid* grid) : m_grid(grid), m_redraw(grid->Redraw()) { grid->setRedraw(VSFlexGrid::RedrawNone); }
    // Runs on every way out of applyRows, including the early return for a bad colour.
    ~RedrawHold() { m_grid->setRedraw(m_redraw); }
    RedrawHold(const RedrawHold&) = delete;
    RedrawHold& operator=(const RedrawHold&) = delete;

private:
    VSFlexGrid* m_grid;
    int m_redraw;
};

} // namespace

ListColorScheme::ListColorScheme(ColorLegend* legend) : m_legend(legend) {}

bool ListColorScheme::sfSetColorScheme(int plCzID, QObject* pVs, SystemObject* pcSystem)
{
    auto* grid = qobject_cast<VSFlexGrid*>(pVs);
    RenderScheme scheme;
    // An object that is no grid gives true, a scheme that could not be read gives false. The grid
    // is tested first, so no scheme is read without one.
    if (!grid || !readScheme(plCzID, pcSystem, &scheme))
        return grid == nullptr;
    QString error;
    return apply(scheme, grid, -1, &error) || schemeFailed(error);
}

bool ListColorScheme::sfSetColorSchemeByRow(int plCzID, QObject* pVs, int lRow, SystemObject* pcSystem)
{
    auto* grid = qobject_cast<VSFlexGrid*>(pVs);
    RenderScheme scheme;
    if (!grid || !readScheme(plCzID, pcSystem, &scheme))
        return grid == nullptr;
    // Comes before the row check: with no groups to apply, a row outside the grid is not reported.
    if (scheme.groups.isEmpty())
        return true;
    // Also keeps a negative row from reaching apply, which would take it as "all rows". In a grid
    // of 5 rows, 0 to 4 pass.
    if (lRow < 0 || lRow >= grid->Rows())
        return schemeFailed(QStringLiteral("行%1不在表格中").arg(lRow));
    QString error;
    return apply(scheme, grid, lRow, &error) || schemeFailed(error);
}

bool ListColorScheme::sfSetColorDemo(int plCzID, QObject* pVs, SystemObject* pcSystem)
{
    RenderScheme scheme;
    if (!qobject_cast<VSFlexGrid*>(pVs) || !m_legend)
        return true;
    if (!readScheme(plCzID, pcSystem, &scheme))
        return false;
    // Set after the read but before the build: a failed read leaves colourLoadedList free to build
    // the legend later, a failed build does not.
    m_legendAsked = true;
    QString error;
    return buildLegend(scheme, &error) || schemeFailed(error);
}

bool ListColorScheme::colourLoadedList(int plCzID, VSFlexGrid* grid, SystemObject* pcSystem)
{
    RenderScheme scheme;
    if (!grid || !readScheme(plCzID, pcSystem, &scheme))
        return grid == nullptr;
    // The legend's result is kept aside, and apply stands first in the final expression, so the
    // rows are coloured even when the legend failed.
    bool legendBuilt = true;
    if (m_legend && !m_legendAsked) {
        m_legendAsked = true;
        QString error;
        legendBuilt = buildLegend(scheme, &error) || schemeFailed(error);
    }
    QString error;
    return (apply(scheme, grid, -1, &error) || schemeFailed(error)) && legendBuilt;
}

bool ListColorScheme::colourFetchedRows(int plCzID, VSFlexGrid* grid, SystemObject* pcSystem, int firstRow,
                                        int lastRow)
{
    RenderScheme scheme;
    if (!grid || !readScheme(plCzID, pcSystem, &scheme))
        return grid == nullptr;
    QString error;
    // Earlier rows are not touched, and a firstRow above lastRow colours nothing.
    return applyRows(scheme, grid, firstRow, lastRow, true, &error) || schemeFailed(error);
}

bool ListColorScheme::apply(const RenderScheme& scheme, VSFlexGrid* grid, int row, QString* error)
{
    // A single row is coloured even if it is a subtotal. For all rows, a grid with 2 fixed rows
    // and 10 rows in total runs from 2 to 9.
    return row >= 0 ? applyRows(scheme, grid, row, row, false, error)
                    : applyRows(scheme, grid, grid->FixedRows(), grid->Rows() - 1, true, error);
}

bool ListColorScheme::applyRows(const RenderScheme& scheme, VSFlexGrid* grid, int firstRow, int lastRow, bool allRows,
                                QString* error)
{
    const RedrawHold hold(grid);
    for (const RenderGroup& group : scheme.groups) {
        // Without this, a group with no title would match the first column whose title is empty.
        if (group.title.isEmpty())
            continue;
        // A missing column skips the group before its colours are parsed, so a bad colour in it is
        // reported by buildLegend but not here.
        const int col = columnOfTitle(grid, group.title);
        if (col < 0)
            continue;
        for (const RenderRule& rule : group.rules) {
            RuleColors colors;
            if (!colorsOf(rule, &colors, error))
                return false;
            for (int r = firstRow; r <= lastRow; ++r) {
                if (allRows && grid->IsSubtotal(r))
                    continue;
                // Compares the exact text, then flips the answer for a "differs" rule. With
                // compare "A" and differs() true, a cell "A" gives true != true and is left, a
                // cell "B" gives false != true and is painted.
                if ((grid->TextMatrix(r, col) == rule.compare) != rule.differs())
                    paint(grid, r, col, rule, colors);
            }
        }
    }
    return true;
}

QString ListColorScheme::columnTitle(const VSFlexGrid* grid, int col)
{
    QString title;
    for (int r = 0; r < grid->FixedRows(); ++r) {
        const QString text = grid->TextMatrix(r, col);
        // Compares only with the row directly above: "X", "X", "Y" gives "XY", but "X", "Y", "X"
        // gives "XYX".
        if (r == 0 || text != grid->TextMatrix(r - 1, col))
            title += text;
    }
    return title;
}

bool ListColorScheme::readScheme(int progId, SystemObject* system, RenderScheme* scheme) const
{
    QString text;
    RenderSchemeStore store(system ? system->Database() : nullptr);
    // The message is shown here, so callers return false without showing a second one.
    if (!store.read(progId, &text))
        return schemeFailed(store.lastError());
    // A text the parser cannot open colours nothing, without a word: the designer rewrites it.
    if (!RenderScheme::fromXml(text, scheme))
        scheme->groups.clear();
    return true;
}

bool ListColorScheme::buildLegend(const RenderScheme& scheme, QString* error)
{
    // The entries are the elements of control arrays: a second build meets them loaded already.
    const bool built = m_legend->count() > 0;
    for (const RenderGroup& group : scheme.groups) {
        if (group.title.isEmpty())
            continue;
        for (const RenderRule& rule : group.rules) {
            // Tested inside the loops, so a second build fails only if there is a rule to enter; a
            // scheme without any still succeeds.
            if (built) {
                *error = QStringLiteral("图例已经建立");
                return false;
            }
            RuleColors colors;
            if (!colorsOf(rule, &colors, error))
                return false;
            // The back colour wins when a rule sets both. With neither, the flag is false and the
            // colour passed is the 0 that RuleColors starts with.
            m_legend->addEntry(RenderScheme::legendText(group.title, rule), colors.hasBack || colors.hasFore,
                               colors.hasBack ? colors.back : colors.fore);
        }
    }
    return true;
}
