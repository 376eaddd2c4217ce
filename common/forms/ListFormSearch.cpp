#include "ListFormSearch.h"

#include "Dialect.h"
#include "SearchFilter.h"
#include "VSFlexGrid.h"

#include <QStringList>
#include <QStringMatcher>

#include <algorithm>

namespace {

bool matches(const VSFlexGrid* grid, int row, const QList<int>& columns, const QStringMatcher& matcher, bool spansCells)
{
    // A text without "%" can only be found inside one cell: the cells are then looked at one by
    // one, without joining them.
    if (spansCells) {
        QStringList cells;
        for (int col : columns)
            cells << (col >= 0 ? grid->TextMatrix(row, col) : QString());
        return matcher.indexIn(cells.join(QLatin1Char('%'))) >= 0;
    }
    for (int col : columns) {
        if (col >= 0 && matcher.indexIn(grid->TextMatrix(row, col)) >= 0)
            return true;
    }
    return false;
}

} // namespace

bool ListFormSearch::rowMatches(const VSFlexGrid* grid, int row, const QList<int>& columns, const QString& text)
{
    const QStringMatcher matcher(text, Qt::CaseInsensitive);
    return matches(grid, row, columns, matcher, text.contains(QLatin1Char('%')));
}

int ListFormSearch::apply(VSFlexGrid* grid, const QList<int>& columns, const QString& text, bool filter)
{
    // A text searched for may be in a row not read yet; an empty one shows every row as it is.
    if (!text.isEmpty() && !grid->FetchAll())
        return -1;
    const QStringMatcher matcher(text, Qt::CaseInsensitive);
    const bool spansCells = text.contains(QLatin1Char('%'));
    int first = -1;
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        const bool found = (filter || first < 0) && matches(grid, row, columns, matcher, spansCells);
        if (found && first < 0)
            first = row;
        grid->setRowHidden(row, filter && !found);
    }
    if (first < 0)
        return first;
    const int current = grid->Row();
    const bool currentShown = current >= grid->FixedRows() && current < grid->Rows() && !grid->RowHidden(current);
    if (!filter || !currentShown) {
        grid->setRow(first);
        grid->ShowCell(first, grid->Col() >= 0 ? grid->Col() : 0);
    }
    return first;
}

bool ListFormSearch::foldsAlikeInSql(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && (c.toLower() != c || c.toUpper() != c))
            return false;
    }
    return true;
}

bool ListFormSearch::mayLieInRowNumber(const QString& text)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // Across cells a match may take a row number's digits with the "%" beside them; within a
    // cell it must be digits only.
    if (text.contains(QLatin1Char('%')))
        return std::any_of(text.begin(), text.end(), isDigit);
    return std::all_of(text.begin(), text.end(), isDigit);
}

QString ListFormSearch::sqlCondition(const Dialect& dialect, const QList<int>& columns, const QString& text,
                                     const std::function<QString(int)>& storedText, QVariantMap* values,
                                     int rowNumberColumn)
{
    // A text the statement could not search for as typed (a NUL, a pattern past the file
    // database's LIKE) is left to the grid too.
    const QString pattern = text.isEmpty() ? QString() : SearchFilter::containsPattern(text);
    if (pattern.isEmpty() || !foldsAlikeInSql(text))
        return QString();
    const bool spansCells = text.contains(QLatin1Char('%'));
    // A row number no match can touch stands, in the joined cells, where an empty cell would.
    const bool rowNumberEmpty = rowNumberColumn >= 0 && !mayLieInRowNumber(text);
    QStringList expressions;
    for (int col : columns) {
        const bool empty = col < 0 || (rowNumberEmpty && col == rowNumberColumn);
        const QString expression = empty ? QStringLiteral("''") : storedText(col);
        if (expression.isEmpty())
            return QString();
        // A column not there joins as an empty cell, and alone finds nothing.
        if (!empty || spansCells)
            expressions << expression;
    }
    if (expressions.isEmpty())
        return QString();
    const QString like = QLatin1Char(' ') + dialect.caseInsensitiveLike() + QStringLiteral(" :searched") + dialect.likeEscape();
    QString condition;
    if (spansCells) {
        QStringList joined;
        for (qsizetype i = 0; i < expressions.size(); ++i) {
            if (i > 0)
                joined << QStringLiteral("'%'");
            joined << expressions.at(i);
        }
        condition = QStringLiteral("(") + dialect.concat(joined) + QStringLiteral(")") + like;
    } else {
        for (QString& expression : expressions)
            expression += like;
        condition = QStringLiteral("(") + expressions.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    values->insert(QStringLiteral("searched"), pattern);
    return condition;
}
