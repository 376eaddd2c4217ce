// The master rows a document names (DocumentModel::headerMasters and lineMasters): what the form
// showed of them, and the save's check and hold of those it adds or changes.

#include "DocumentForm.h"

#include "Database.h"
#include "RowWriter.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

const QString GoneTail = QStringLiteral("已经被其他窗口或其他用户删除，本次修改没有保存。");

// A master row a line names: the grid column of its id, and how a refusal calls it. Column -1: the
// id is no cell's, but written in the rows the line is kept as (SavedLines::rowsOfLine; the
// dispatch's employees, one row each).
struct LineMaster
{
    int column;
    const DocumentMaster* master;
};

QList<LineMaster> lineMastersOf(const SavedLines& lines, const QList<DocumentMaster>& masters)
{
    QList<LineMaster> found;
    QSet<const DocumentMaster*> inCells;
    for (const SavedCell& cell : lines.cells) {
        if (cell.saved.kind != SavedColumn::Value || !cell.used())
            continue;
        for (const DocumentMaster& master : masters) {
            if (master.column.compare(cell.saved.column, Qt::CaseInsensitive) == 0) {
                found.append({cell.gridColumn, &master});
                inCells.insert(&master);
            }
        }
    }
    if (lines.rowsOfLine) {
        for (const DocumentMaster& master : masters) {
            if (!inCells.contains(&master))
                found.append({-1, &master});
        }
    }
    return found;
}

qint64 cellId(const jqGrid* grid, int row, int col)
{
    return ValueConverter::ToId(grid->CellValue(row, col, false));
}

// Every master row a line of the grids names: each(grid's lines, row, the line's id (0 unless
// `lineIds`), the master, the row's id).
template <typename Each>
void forEachNamedCell(const QList<SavedGrid>& grids, const QList<DocumentMaster>& masters, bool lineIds, const Each& each)
{
    for (const SavedGrid& saved : grids) {
        const QList<LineMaster> named = lineMastersOf(saved.lines, masters);
        const jqGrid* grid = saved.grid;
        for (int row = grid->FirstDataRow(); !named.isEmpty() && row < grid->Rows(); ++row) {
            if (!CardFormSave::isLine(saved.lines, grid, row))
                continue;
            const qint64 line = lineIds ? CardFormSave::lineIdOf(grid, saved.idColumn, row) : 0;
            // The rows the line is written as, made once for the masters no cell holds; only their
            // own columns are read, so the line's cells are left out.
            QList<RowValues> rows;
            bool made = false;
            for (const LineMaster& master : named) {
                if (master.column >= 0) {
                    each(saved, row, line, master, cellId(grid, row, master.column));
                    continue;
                }
                if (!std::exchange(made, true))
                    rows = saved.lines.rowsOfLine(RowValues(), row);
                for (const RowValues& written : std::as_const(rows))
                    each(saved, row, line, master, ValueConverter::ToId(written.value(master.master->column)));
            }
        }
    }
}

// A row of the master data that the form names: by a header box, or by a cell of a line.
struct Named
{
    MasterUse::Master master;
    qint64 id;
    jqTxt_S* box = nullptr;
    const SavedGrid* lines = nullptr;
    int row = -1;
    LineMaster cell{-1, nullptr};
};

// What a refusal calls the row: the box by its caption and text, a line by its number and the
// cell's text (a part by its code and name), or `rowText` for a row no cell holds.
QString namedText(const Named& named, const QString& rowText)
{
    if (named.box)
        return QStringLiteral("%1「%2」").arg(named.box->Name(), named.box->Text().trimmed());
    const jqGrid* grid = named.lines->grid;
    QString text = rowText;
    if (named.cell.column >= 0)
        text = grid->CellValue(named.row, named.cell.column).toString().trimmed();
    if (named.cell.column >= 0 && named.master == MasterUse::Master::Product && named.lines->lines.nameColumn >= 0)
        text += QLatin1Char(' ') + grid->CellValue(named.row, named.lines->lines.nameColumn).toString().trimmed();
    return QStringLiteral("第%1行的%2「%3」").arg(named.row - grid->FirstDataRow() + 1).arg(named.cell.master->noun, text);
}

} // namespace

qint64 DocumentForm::namedMasterId(const jqTxt_S* box) const
{
    return ValueConverter::ToId(box->Value());
}

QString DocumentForm::namedLineRow(const jqGrid*, int, MasterUse::Master, qint64 id) const
{
    return QString::number(id);
}

void DocumentForm::keepMasterBox(int index, const char* savedColumn)
{
    const QString column = QString::fromUtf8(savedColumn);
    for (const DocumentMaster& master : std::as_const(m_document.headerMasters)) {
        if (!column.isEmpty() && master.column.compare(column, Qt::CaseInsensitive) == 0)
            m_masterBoxes.append({index, master.master, master.fromSource});
    }
}

// What the stored document names, so that the save holds only what the clerk adds or changes: a
// row named already is kept by the stored document itself (a delete finds that use), and a line
// that names a row deleted before it was shown ("（已删除）") stays as it stands.
void DocumentForm::editStarted()
{
    rememberNamedRows();
}

void DocumentForm::rememberNamedRows()
{
    m_shownBoxIds.clear();
    m_shownLineIds.clear();
    keepNamedRows(false, nullptr, -1);
}

void DocumentForm::takenAsTheyStand(const jqGrid* grid, int row)
{
    if (!grid)
        sourceReplaced();
    keepNamedRows(true, grid, row);
}

void DocumentForm::sourceReplaced()
{
    // A stored document keeps the ids it named: a delete finds their stored use. A new one's
    // marks came from sources only, and a part of the earlier source typed again is the clerk's.
    if (!savesNew())
        return;
    m_shownBoxIds.clear();
    m_shownLineIds.clear();
}

// Keyed as the save looks them up: the lines of a stored document by their ids, those of a new
// one (and the new lines of a stored one) by the row they name alone.
void DocumentForm::keepNamedRows(bool fromSourceOnly, const jqGrid* only, int onlyRow)
{
    if (m_document.headerMasters.isEmpty() && m_document.lineMasters.isEmpty())
        return;
    for (const MasterBox& named : std::as_const(m_masterBoxes)) {
        const jqTxt_S* shown = only ? nullptr : box(named.box);
        if (shown && (!fromSourceOnly || named.fromSource))
            m_shownBoxIds.insert(named.box, namedMasterId(shown));
    }
    if (m_document.lineMasters.isEmpty())
        return;
    forEachNamedCell(savedGrids(), m_document.lineMasters, !savesNew(),
                     [&](const SavedGrid& saved, int row, qint64 line, const LineMaster& master, qint64 id) {
                         if ((!only || (saved.grid == only && row == onlyRow)) && (!fromSourceOnly || master.master->fromSource))
                             m_shownLineIds.insert(ShownLine{int(master.master->master), line, id});
                     });
}

bool DocumentForm::holdNamedRows(bool isNew, QString* error)
{
    if (m_document.headerMasters.isEmpty() && m_document.lineMasters.isEmpty())
        return true;
    QList<Named> named;
    for (const MasterBox& master : std::as_const(m_masterBoxes)) {
        jqTxt_S* shown = box(master.box);
        const qint64 id = shown ? namedMasterId(shown) : 0;
        if (id > 0 && m_shownBoxIds.value(master.box) != id)
            named.append({master.master, id, shown});
    }
    // Kept for the refusal's words, which the cells give.
    QList<SavedGrid> grids;
    if (!m_document.lineMasters.isEmpty()) {
        grids = savedGrids();
        forEachNamedCell(grids, m_document.lineMasters, !isNew,
                         [&](const SavedGrid& saved, int row, qint64 line, const LineMaster& master, qint64 id) {
                             const MasterUse::Master kind = master.master->master;
                             if (id > 0 && !m_shownLineIds.contains(ShownLine{int(kind), line, id}))
                                 named.append({kind, id, nullptr, &saved, row, master});
                         });
    }
    if (named.isEmpty())
        return true;
    // One statement for each master, always in the same order.
    QHash<int, QSet<qint64>> present;
    for (const MasterUse::Master master : {MasterUse::Master::Partner, MasterUse::Master::Vehicle, MasterUse::Master::Product,
                                           MasterUse::Master::Employee, MasterUse::Master::Department}) {
        QList<qint64> ids;
        QSet<qint64> seen;
        for (const Named& each : std::as_const(named)) {
            if (each.master == master && !seen.contains(each.id)) {
                seen.insert(each.id);
                ids.append(each.id);
            }
        }
        if (!ids.isEmpty() && !MasterUse::hold(*database(), master, ids, &present[int(master)], error))
            return false;
    }
    for (const Named& each : std::as_const(named)) {
        if (!present.value(int(each.master)).contains(each.id)) {
            const QString rowText = each.box || each.cell.column >= 0
                                        ? QString()
                                        : namedLineRow(each.lines->grid, each.row, each.master, each.id);
            refuseSave(namedText(each, rowText) + GoneTail, each.box, operationTitle());
            return false;
        }
    }
    return true;
}
