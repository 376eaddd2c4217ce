/*
 * Stores the grid's cells row by row in one vector and serves them to Qt's views. Callers write by
 * grid row through setCell, setText and setAmount, which end in cellChanged: it tells the views at
 * once or, while held, widens one pending rectangle that setHeld(false) sends. Views read through
 * data, which combines the cell with its column's GridColumnSetup. m_cells must hold m_rows times
 * m_cols cells and m_columns one setup per column, so a change of shape updates them together
 * between Qt's begin and end calls.
 */
#include "LineGridModel.h"

#include "EditTextRules.h"
#include "GridColumnSetup.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

using namespace EditTextRules;

LineGridModel::LineGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void LineGridModel::setGridRows(int rows)
{
    rows = qMax(1, rows);  // the title row always stays
    if (rows == m_rows)
        return;
    if (rows > m_rows) {
        // Qt wants view rows here, one less than grid rows: growing from 3 to 5 grid rows
        // announces view rows 2 to 3.
        beginInsertRows({}, m_rows - 1, rows - 2);
        // Cells lie row by row, so a resize adds or drops whole rows at the end and leaves the
        // other rows where they are.
        m_cells.resize(qsizetype(rows) * m_cols);
        m_rows = rows;
        endInsertRows();
    } else {
        beginRemoveRows({}, rows - 1, m_rows - 2);
        m_cells.resize(qsizetype(rows) * m_cols);
        m_rows = rows;
        endRemoveRows();
    }
}

void LineGridModel::setGridCols(int cols)
{
    cols = qMax(0, cols);
    if (cols == m_cols)
        return;
    // The row length is part of every cell's position, so a new column count moves the cells:
    // going from 2 to 3 columns, cell (1, 0) goes from position 2 to 3. m_cols keeps the old count
    // until the move is done, as the old positions are worked out from it.
    beginResetModel();
    QVector<Cell> cells(qsizetype(m_rows) * cols);
    const int kept = qMin(cols, m_cols);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < kept; ++c)
            cells[r * cols + c] = std::move(m_cells[r * m_cols + c]);
    m_cells = std::move(cells);
    while (m_columns.size() > cols)
        delete m_columns.takeLast();
    while (m_columns.size() < cols) {
        auto* setup = new GridColumnSetup(this);
        const int col = int(m_columns.size());
        // The captured number stays right because setups are added and removed only at the end of
        // the list; deleting a setup also ends its connection.
        connect(setup, &GridColumnSetup::changed, this, [this, col] {
            emit headerDataChanged(Qt::Horizontal, col, col);
            if (m_rows > 1)
                emit dataChanged(index(0, col), index(m_rows - 2, col));
            emit columnChanged(col);
        });
        m_columns.append(setup);
    }
    m_cols = cols;
    endResetModel();
}

QString LineGridModel::text(int row, int col) const
{
    if (!inRange(row, col))
        return {};
    // The line number hides whatever text the cell stores; amount and firstOutsideDomain read the
    // stored text, so they never see the number.
    if (col == 0 && row > 0 && m_rowNumbers)
        return QString::number(row);
    return at(row, col).text;
}

QVariant LineGridModel::value(int row, int col) const
{
    return inRange(row, col) ? at(row, col).value : QVariant();
}

Money LineGridModel::amount(int row, int col) const
{
    if (!inRange(row, col))
        return Money();
    // The bound amount wins over the text. Without one the text is brought to half width first, so
    // that digits typed in full width count too.
    const Cell& cell = at(row, col);
    if (cell.value.metaType() == QMetaType::fromType<Money>())
        return cell.value.value<Money>();
    return Money::leadingNumber(toHalfWidth(cell.text));
}

void LineGridModel::setAmount(int row, int col, Money amount)
{
    // The mark for a refused lookup is cleared as well, since setCell's last argument defaults to
    // false.
    setCell(row, col, amount.text(), amount.toVariant());
}

QString LineGridModel::shownText(int row, int col) const
{
    // Only a bound Money is formatted straight from its value; every other cell goes through its
    // text, line numbers included.
    if (inRange(row, col) && at(row, col).value.metaType() == QMetaType::fromType<Money>()) {
        const GridColumnSetup* setup = column(col);
        return formatNumber(at(row, col).value.value<Money>(), setup ? setup->Format() : QString());
    }
    return displayText(col, text(row, col));
}

bool LineGridModel::unmatched(int row, int col) const
{
    return inRange(row, col) && at(row, col).unmatched;
}

void LineGridModel::setCell(int row, int col, const QString& text, const QVariant& value, bool unmatched)
{
    if (!inRange(row, col))
        return;
    Cell& cell = at(row, col);
    cell.text = text;
    cell.value = value;
    cell.unmatched = unmatched;
    cellChanged(row, col);
}

void LineGridModel::setText(int row, int col, const QString& text)
{
    if (!inRange(row, col))
        return;
    Cell& cell = at(row, col);
    cell.text = text;
    cell.unmatched = false;
    // An amount written as text replaces the amount the cell held; any other value (a code
    // cell's id) stays bound under its new text.
    if (cell.value.metaType() == QMetaType::fromType<Money>())
        cell.value = QVariant();
    cellChanged(row, col);
}

bool LineGridModel::firstUnmatched(int* row, int* col) const
{
    for (int r = 1; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            if (at(r, c).unmatched) {
                *row = r;
                *col = c;
                return true;
            }
    return false;
}

// Judges the stored text, not the bound value. A domain that limits only the decimals is passed
// over, and row and col are written only when a cell is found.
bool LineGridModel::firstOutsideDomain(int* row, int* col) const
{
    for (int c = 0; c < m_cols; ++c) {
        const GridColumnSetup* setup = column(c);
        const NumberDomain domain = setup->Domain();
        // A column given a domain holds numbers, whether the grid or its form judges them.
        if (!domain.minimum && !domain.maximum)
            continue;
        for (int r = 1; r < m_rows; ++r) {
            if (liesOutside(at(r, c).text, domain)) {
                *row = r;
                *col = c;
                return true;
            }
        }
    }
    return false;
}

void LineGridModel::removeGridRow(int row)
{
    // Row 0 holds the titles and cannot be removed; a row outside the grid is ignored.
    if (row < 1 || row >= m_rows)
        return;
    beginRemoveRows({}, row - 1, row - 1);
    m_cells.remove(qsizetype(row) * m_cols, m_cols);
    --m_rows;
    endRemoveRows();
    // Line numbers below the removed row have moved up.
    if (m_rowNumbers && m_cols > 0 && row < m_rows)
        emit dataChanged(index(row - 1, 0), index(m_rows - 2, 0));
}

// Every write of a cell ends here. While held, the changes grow into one enclosing rectangle:
// cells (2, 1) and (5, 3) give rows 2 to 5 and columns 1 to 3, untouched cells between them
// included. Titles get only a flag, as they are announced by another signal.
void LineGridModel::cellChanged(int row, int col)
{
    if (m_held) {
        if (row == 0) {
            m_titlesChanged = true;
        } else if (m_changedTop > m_changedBottom) {
            m_changedTop = m_changedBottom = row;
            m_changedLeft = m_changedRight = col;
        } else {
            m_changedTop = qMin(m_changedTop, row);
            m_changedBottom = qMax(m_changedBottom, row);
            m_changedLeft = qMin(m_changedLeft, col);
            m_changedRight = qMax(m_changedRight, col);
        }
        return;
    }
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

// Holds do not nest: a second setHeld(true) does nothing, and the first setHeld(false) releases.
void LineGridModel::setHeld(bool on)
{
    if (on == m_held)
        return;
    m_held = on;
    if (on)
        return;
    // Rows or columns may have gone since the change was gathered.
    const int bottom = qMin(m_changedBottom, m_rows - 1);
    const int right = qMin(m_changedRight, m_cols - 1);
    // After clamping, the rectangle may be empty: a change in row 5 of a grid since cut to 3 rows
    // has top 5 and bottom 2, and nothing is sent. An untouched rectangle fails the same test.
    if (m_changedTop <= bottom && m_changedLeft <= right)
        emit dataChanged(index(m_changedTop - 1, m_changedLeft), index(bottom - 1, right));
    if (m_titlesChanged && m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    // Back to the empty state, so that the next hold does not announce these cells again.
    m_titlesChanged = false;
    m_changedTop = 0;
    m_changedBottom = -1;
    m_changedLeft = 0;
    m_changedRight = -1;
}

GridColumnSetup* LineGridModel::column(int col) const
{
    return col >= 0 && col < m_columns.size() ? m_columns.at(col) : nullptr;
}

bool LineGridModel::isBoolean(int col) const
{
    const GridColumnSetup* setup = column(col);
    return setup && setup->DataType() == TypeBoolean;
}

bool LineGridModel::cellEditable(int row, int col) const
{
    const GridColumnSetup* setup = column(col);
    // The title row is never editable, and a hidden column is not either, even when its setup says
    // Editable.
    return m_editable && setup && row >= 1 && row < m_rows && setup->Editable() && setup->Visible();
}

void LineGridModel::setEditable(bool on)
{
    m_editable = on;
    // The flags of all data cells depend on this switch, so the views are told of the whole block;
    // with no data rows or no columns there is no valid index to name.
    if (m_rows > 1 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 1));
}

void LineGridModel::setRowNumbers(bool on)
{
    m_rowNumbers = on;
    if (m_rows > 1 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 2, 0));
}

int LineGridModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_rows - 1;
}

int LineGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QString LineGridModel::displayText(int col, const QString& text) const
{
    const GridColumnSetup* setup = column(col);
    // Without a format only dates are given another look; blank text also leaves here, so it is
    // never formatted as a number.
    if (!setup || setup->Format().isEmpty() || text.trimmed().isEmpty())
        return shownDate(text);
    if (setup->DataType() == TypeDate) {
        const QDateTime date = parseDate(text, true);
        // Text that does not parse as a date is shown as it was entered, and so is text that is no
        // number further down.
        return date.isValid() ? formatDate(date, setup->Format()) : text;
    }
    const std::optional<QString> digits = numberDigits(text);
    if (!digits)
        return text;
    // Typed digits are an exact decimal: shown as the amount they are, rounded once.
    if (const std::optional<Money> exact = Money::parseExact(*digits))
        return formatNumber(*exact, setup->Format());
    // Only digits that parseExact cannot take reach this line; they go through double and may lose
    // exactness.
    return formatNumber(QLocale::c().toDouble(*digits), setup->Format());
}

QVariant LineGridModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row and column -1: the row becomes 0, the title row, but the column
    // still fails the range check.
    const int row = index.row() + 1;
    const int col = index.column();
    if (!inRange(row, col))
        return {};
    const GridColumnSetup* setup = column(col);
    switch (role) {
    case Qt::DisplayRole:
        // A Boolean cell shows only its check box; its stored text would otherwise stand beside
        // it.
        return isBoolean(col) ? QVariant() : QVariant(shownText(row, col));
    case Qt::EditRole:
        return text(row, col);
    case Qt::CheckStateRole:
        if (!isBoolean(col))
            return {};
        // Checked means text that starts with a number other than zero, or the word true in any
        // case: "1" and "True" are checked, "0" is not.
        return leadingNumber(text(row, col)) != 0 || text(row, col).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                   ? Qt::Checked
                   : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int((setup->Alignment() == GridColumnSetup::AlignRight    ? Qt::AlignRight
                    : setup->Alignment() == GridColumnSetup::AlignCenter ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        // The red of a refused lookup goes before the column's own colour.
        if (at(row, col).unmatched)
            return QBrush(Qt::red);
        const QColor fore = oleColor(setup->ForeColor());
        return fore.isValid() ? QVariant(QBrush(fore)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor back = oleColor(setup->BackColor());
        return back.isValid() ? QVariant(QBrush(back)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant LineGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return at(0, section).text;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags LineGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int row = index.row() + 1;
    if (!cellEditable(row, index.column()))
        return flags;
    // A Boolean cell is checkable but not editable, so LineGridView::edit does not ask the grid to
    // begin an edit there.
    return flags | (isBoolean(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool LineGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !isBoolean(index.column()) || !cellEditable(index.row() + 1, index.column()))
        return false;
    // Nothing is stored here; the receiver of the signal has to write the cell. The value is
    // compared with Qt::Checked, which is 2, so a plain 1 counts as unchecked.
    emit checkToggled(index.row() + 1, index.column(), value.toInt() == Qt::Checked);
    return true;
}

#include "moc_LineGridModel.cpp"
