/*
 * Computes a row order without touching the model. The cells of each sort column are first turned
 * into comparable keys, so that parsing and collation happen once per cell and not once per
 * comparison. Each stretch of data rows between subtotal rows is then stable-sorted by those keys,
 * while fixed and subtotal rows keep their places. The caller gets a permutation of old row
 * numbers, in the form that ListGridModel::reorderRows takes.
 */
#include "ListGridSorter.h"

#include "EditTextRules.h"
#include "ListGridModel.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <optional>

namespace {

enum class Mode { Numeric, Date, Text, Generic };

// Ranks put cells of different kinds in a fixed order: empty, then numbers or dates, then text.
enum Rank : quint8 { RankEmpty = 0, RankValue = 1, RankText = 2 };

// Three parallel arrays indexed by row minus the first data row. The rank tells which of the
// others holds a meaningful entry: value for RankValue, text for RankText, neither for RankEmpty.
struct ColumnKeys
{
    QVector<quint8> rank;
    QVector<double> value;
    std::vector<std::optional<QCollatorSortKey>> text;
};

// Only the generic settings look at the data type. The string settings land in the default branch
// and compare as text, even in a number column.
Mode modeFor(int setting, int dataType)
{
    switch (setting) {
    case ListGridSorter::NumericAscending:
    case ListGridSorter::NumericDescending:
        return Mode::Numeric;
    case ListGridSorter::GenericAscending:
    case ListGridSorter::GenericDescending:
        if (EditTextRules::isNumberType(dataType))
            return Mode::Numeric;
        if (dataType == EditTextRules::TypeDate)
            return Mode::Date;
        if (dataType == EditTextRules::TypeString)
            return Mode::Text;
        return Mode::Generic;
    default:
        return Mode::Text;
    }
}

// Builds keys for the rows first to last, both included. Subtotal rows get keys as well, although
// they are never compared, so that an index is always the row minus first.
ColumnKeys buildKeys(const ListGridModel& model, int col, int first, int last, Mode mode, const QCollator& collator)
{
    ColumnKeys keys;
    const int n = last - first + 1;
    keys.rank.resize(n);
    keys.value.resize(n);
    keys.text.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QString text = model.text(first + i, col);
        if (text.isEmpty()) {
            keys.rank[i] = RankEmpty;
            continue;
        }
        bool ok = false;
        double value = 0;
        if (mode == Mode::Numeric || mode == Mode::Generic) {
            value = EditTextRules::parseNumber(text, &ok);
        } else if (mode == Mode::Date) {
            // Dates become milliseconds since the epoch, so they compare as plain numbers. A text
            // that is no date leaves ok false and is ranked as text.
            const QDateTime date = EditTextRules::parseDate(text, true);
            ok = date.isValid();
            value = ok ? double(date.toMSecsSinceEpoch()) : 0;
        }
        if (ok) {
            keys.rank[i] = RankValue;
            keys.value[i] = value;
        } else if (mode == Mode::Numeric) {
            // A numeric sort puts what is no number with the empty cells.
            keys.rank[i] = RankEmpty;
        } else {
            keys.rank[i] = RankText;
            keys.text[size_t(i)] = collator.sortKey(text);
        }
    }
    return keys;
}

// Different ranks decide at once; values or sort keys are compared only when both cells have the
// same rank. That keeps the optional sort key from being read where none was stored.
int compareAt(const ColumnKeys& keys, int a, int b)
{
    if (keys.rank[a] != keys.rank[b])
        return keys.rank[a] < keys.rank[b] ? -1 : 1;
    if (keys.rank[a] == RankValue) {
        if (keys.value[a] == keys.value[b])
            return 0;
        return keys.value[a] < keys.value[b] ? -1 : 1;
    }
    if (keys.rank[a] == RankText)
        return keys.text[size_t(a)]->compare(*keys.text[size_t(b)]);
    return 0;
}

}  // namespace

QVector<int> ListGridSorter::order(const ListGridModel& model, int col1, int col2, int setting)
{
    const int rows = model.rows();
    QVector<int> result(rows);
    for (int r = 0; r < rows; ++r)
        result[r] = r;
    const int first = model.fixedRows();
    // With fewer than two data rows, or a column range outside the grid, the order stays as it is.
    if (!isSorting(setting) || first >= rows - 1 || col1 < 0 || col2 < col1 || col2 >= model.cols())
        return result;

    QCollator collator;
    collator.setCaseSensitivity(setting == StringAscending || setting == StringDescending ? Qt::CaseSensitive
                                                                                          : Qt::CaseInsensitive);
    std::vector<ColumnKeys> keys;
    for (int c = col1; c <= col2; ++c)
        keys.push_back(buildKeys(model, c, first, rows - 1, modeFor(setting, model.column(c).dataType), collator));

    const bool ascending = isAscending(setting);
    // Receives old row numbers and stops at the first column that differs. Descending flips the
    // whole comparison, ranks included, so empty cells then come last. Equal rows return false in
    // both directions, as std::stable_sort requires, and keep their order.
    auto less = [&](int a, int b) {
        for (const ColumnKeys& k : keys) {
            const int cmp = compareAt(k, a - first, b - first);
            if (cmp != 0)
                return ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    };

    int runStart = first;
    // Running up to r == rows closes the last run, and testing r < rows first keeps rowFlag inside
    // the grid. With 7 rows, one of them fixed, and a subtotal at row 4, this sorts rows 1 to 3
    // and then rows 5 to 6.
    for (int r = first; r <= rows; ++r) {
        if (r < rows && !model.rowFlag(r, ListGridModel::RowSubtotal))
            continue;
        std::stable_sort(result.begin() + runStart, result.begin() + r, less);
        runStart = r + 1;
    }
    return result;
}
