#pragma once

#include <QString>
#include <QVector>

class ListGridModel;

// Builds and removes the total rows of a list grid. The data rows are expected to be ordered by
// the group column already; a group is a run of consecutive data rows whose texts agree from
// the match-from column to the group column. Existing subtotal rows end a run.
class ListGridSubtotals
{
public:
    enum Function {
        None = 0,
        Clear = 1,
        Sum = 2,
        Count = 4,
        Average = 5,
        Max = 6,
        Min = 7,
    };

    struct Request
    {
        int function = Sum;
        int groupOn = -1;    // -1: one total over the whole grid
        int totalOn = -1;
        QString format;      // number format of the totals; empty: plain decimal text
        qint64 backColor = -1;  // -1: leave the colour alone
        qint64 foreColor = -1;
        bool bold = false;
        QString caption;     // "%s" stands for the group's value
        int matchFrom = -1;  // -1: the first non-fixed column
        // false: the row repeats the texts from the match-from column up to the group column and
        // names the group in the group column; true: it holds the caption, in the first non-fixed
        // column, and the totals only.
        bool totalOnly = false;
        bool above = false;      // SubtotalPosition 1: the total row comes before its group
    };

    static bool isSupported(int function);
    // Both return the order applied to the rows (new row i was old row result[i], -1 for a new
    // row), or an empty vector when the rows stayed as they were.
    static QVector<int> clear(ListGridModel& model);
    static QVector<int> add(ListGridModel& model, const Request& request);
};
