/*
 * Presents one row of column sums as a model of its own, computed from the LineGridModel whenever
 * a view asks. No sum is kept: the lines' signals lead to refresh, which tells the views to read
 * again, and data then adds up the column through totalText. The lines model is only pointed to,
 * not owned, and must outlive any reading of the totals.
 */
#include "LineGridTotals.h"

#include "EditTextRules.h"
#include "GridColumnSetup.h"
#include "LineGridModel.h"

#include <QFont>

LineGridTotals::LineGridTotals(const LineGridModel* lines, QObject* parent)
    : QAbstractTableModel(parent)
    , m_lines(lines)
{
    // A change of the column count arrives as a reset of the lines, and columnCount here follows
    // it, so this model resets too; dataChanged could not announce new columns.
    connect(lines, &QAbstractItemModel::modelReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(lines, &QAbstractItemModel::dataChanged, this, &LineGridTotals::refresh);
    connect(lines, &QAbstractItemModel::rowsInserted, this, &LineGridTotals::refresh);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, &LineGridTotals::refresh);
    connect(lines, &LineGridModel::columnChanged, this, &LineGridTotals::refresh);
}

double LineGridTotals::sum(int col) const
{
    // Converted to double only once, after the exact addition.
    return amountSum(col).toDouble();
}

Money LineGridTotals::amountSum(int col) const
{
    Money total;
    // Starts at 1 to pass over the title row. A column out of range gives zero, as each amount
    // read there is zero.
    for (int row = 1; row < m_lines->gridRows(); ++row)
        total += m_lines->amount(row, col);
    return total;
}

QString LineGridTotals::totalText(int col) const
{
    const GridColumnSetup* setup = m_lines->column(col);
    if (!setup)
        return {};
    if (setup->ShowTotal())
        return setup->Format().isEmpty() ? amountSum(col).text() : EditTextRules::formatNumber(amountSum(col), setup->Format());
    // The label stands only in column 0, and gives way to the sum when that column is itself
    // totalled.
    return col == 0 ? QStringLiteral("合计") : QString();
}

bool LineGridTotals::hasTotals() const
{
    for (int col = 0; col < m_lines->gridCols(); ++col)
        if (m_lines->column(col)->ShowTotal())
            return true;
    return false;
}

int LineGridTotals::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

int LineGridTotals::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_lines->gridCols();
}

QVariant LineGridTotals::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole)
        return totalText(index.column());
    if (role == Qt::TextAlignmentRole) {
        const GridColumnSetup* setup = m_lines->column(index.column());
        if (!setup || !setup->ShowTotal())
            return int(Qt::AlignCenter);
        // An alignment that is neither left nor centre falls to the right here, while in the lines
        // it falls to the left.
        return int((setup->Alignment() == GridColumnSetup::AlignLeft     ? Qt::AlignLeft
                    : setup->Alignment() == GridColumnSetup::AlignCenter ? Qt::AlignHCenter
                                                                         : Qt::AlignRight)
                   | Qt::AlignVCenter);
    }
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

void LineGridTotals::refresh()
{
    // Without columns index(0, 0) would be invalid, so nothing is announced.
    if (m_lines->gridCols() > 0)
        emit dataChanged(index(0, 0), index(0, m_lines->gridCols() - 1));
}

#include "moc_LineGridTotals.cpp"
