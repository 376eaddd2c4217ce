#pragma once

#include <QList>

#include <functional>

class QObject;
class jqGrid;

// Several records chosen at once in a line's picker spread over the lines: the first takes the
// row the pick was asked from, each further one the next row without a line after the last one
// filled; rows are appended when none is left.
namespace PickedLines {

// Whether a row holds a line (its product text, as the document reads it).
using HasLine = std::function<bool(int row)>;
// Fills a row from a picked record; false stops the spread at that record.
using Fill = std::function<bool(int row, QObject* record)>;

// The first row from `from` on without a line; a row appended when every row has one.
int emptyRow(jqGrid* grid, int from, const HasLine& hasLine);
// The records into the lines from `row`; the rows filled, in their order.
QList<int> spread(jqGrid* grid, int row, const QList<QObject*>& records, const HasLine& hasLine, const Fill& fill);

}
