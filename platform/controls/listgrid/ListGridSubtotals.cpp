/*
 * Computes totals over data rows and writes them into subtotal rows, inserted or reused, and also
 * removes such rows again. Adding works in two phases: the first only reads, collecting the new
 * row order in source and one PendingRow per total. After the model has been reordered, the second
 * phase fills the total rows at their recorded positions. Group texts and captions are fetched
 * between the phases, because old row numbers no longer hold once the rows move. Callers that keep
 * row numbers of their own can map them with the returned order.
 */
#include "ListGridSubtotals.h"

#include "EditTextRules.h"
#include "ListGridModel.h"

#include <QStringList>

#include <limits>

namespace {

// Gathers the figures for all functions in one pass, so the function matters only when result is
// asked. A cell with text that is not a number counts as filled but adds nothing to the sum,
// maximum or minimum.
struct Aggregate
{
    double sum = 0;
    // Starting at the infinities lets the first number replace both limits; result hands out 0
    // instead of them when no number came in.
    double max = -std::numeric_limits<double>::infinity();
    double min = std::numeric_limits<double>::infinity();
    int numbers = 0;
    int filled = 0;

    void add(const QString& text)
    {
        if (text.isEmpty())
            return;
        ++filled;
        bool ok = false;
        const double v = EditTextRules::parseNumber(text, &ok);
        if (!ok)
            return;
        ++numbers;
        sum += v;
        max = qMax(max, v);
        min = qMin(min, v);
    }

    // Count is returned as a bare integer and ignores the format. Average divides by the cells
    // that were numbers: for 10, 20 and "n/a" it gives 15, while Count gives 3.
    QString result(int function, const QString& format) const
    {
        double v = 0;
        switch (function) {
        case ListGridSubtotals::Count:
            return QString::number(filled);
        case ListGridSubtotals::Average:
            v = numbers ? sum / numbers : 0;
            break;
        case ListGridSubtotals::Max:
            v = numbers ? max : 0;
            break;
        case ListGridSubtotals::Min:
            v = numbers ? min : 0;
            break;
        default:
            v = sum;
            break;
        }
        return format.isEmpty() ? EditTextRules::plainNumber(v) : EditTextRules::formatNumber(v, format);
    }
};

// A total row still to be written once the rows are in their new places.
struct PendingRow
{
    // Stays valid only because positions are indexes into the finished source, which becomes the
    // model's row order before any of them is used.
    int position = 0;  // index in the new order
    bool isNew = true;
    int firstOfGroup = -1;  // old row whose texts name the group
    Aggregate totals;
};

bool isSubtotal(const ListGridModel& m, int row)
{
    return m.rowFlag(row, ListGridModel::RowSubtotal);
}

// Compares the raw cell texts, not the displayed ones, so two values that merely look alike in the
// column's format remain separate groups.
QStringList groupKey(const ListGridModel& m, int row, int from, int to)
{
    QStringList key;
    for (int c = from; c <= to; ++c)
        key << m.text(row, c);
    return key;
}

}  // namespace

// The accepted numbers have gaps; 3, for instance, is refused.
bool ListGridSubtotals::isSupported(int function)
{
    switch (function) {
    case None: case Clear: case Sum: case Count: case Average: case Max: case Min:
        return true;
    default:
        return false;
    }
}

// Collects the rows to keep and lets reorderRows drop the others. Fixed rows are kept even if they
// carry the subtotal mark.
QVector<int> ListGridSubtotals::clear(ListGridModel& model)
{
    QVector<int> source;
    bool any = false;
    for (int r = 0; r < model.rows(); ++r) {
        if (r >= model.fixedRows() && isSubtotal(model, r))
            any = true;
        else
            source.append(r);
    }
    // An empty result tells the caller that nothing moved, and spares the model a reorder that
    // would change nothing.
    if (!any)
        return {};
    model.reorderRows(source);
    return source;
}

QVector<int> ListGridSubtotals::add(ListGridModel& model, const Request& request)
{
    const int rows = model.rows();
    const int first = model.fixedRows();
    const int cols = model.cols();
    const bool grand = request.groupOn < 0;
    // Keeps the lower bound from passing the upper one when the group column is itself a fixed
    // column. With one fixed column and groupOn 3, a matchFrom of -1 becomes 1 and a matchFrom of
    // 5 becomes 3.
    const int lowest = qMin(model.fixedCols(), request.groupOn);
    const int matchFrom =
        grand ? -1 : qBound(lowest, request.matchFrom < 0 ? model.fixedCols() : request.matchFrom, request.groupOn);

    QVector<int> source;
    source.reserve(rows + 16);
    for (int r = 0; r < qMin(first, rows); ++r)
        source.append(r);
    QVector<PendingRow> pending;

    // The total over the whole grid skips every subtotal row, so group totals are not counted
    // twice. The first grand total row already there is reused in place, wherever it stands;
    // otherwise a new one goes before or after all the data.
    if (grand) {
        PendingRow total;
        int existing = -1;
        int dataRows = 0;
        for (int r = first; r < rows; ++r) {
            if (!isSubtotal(model, r)) {
                total.totals.add(model.text(r, request.totalOn));
                ++dataRows;
            } else if (model.rowInfo(r).group == ListGridModel::GrandTotal && existing < 0) {
                existing = r;
            }
        }
        // An empty list gets no total row: it would pass for a document row.
        if (dataRows == 0 && existing < 0)
            return {};
        if (existing < 0 && request.above) {
            total.position = int(source.size());
            source.append(-1);
        }
        for (int r = first; r < rows; ++r) {
            if (r == existing) {
                total.position = int(source.size());
                total.isNew = false;
            }
            source.append(r);
        }
        if (existing < 0 && !request.above) {
            total.position = int(source.size());
            source.append(-1);
        }
        pending.append(total);
    } else {
        // Subtotal rows are copied through and split the data. With fixed row 0 and data rows 1 to
        // 3 reading A, A, B, totals below give the order 0, 1, 2, -1, 3, -1, with total rows at
        // positions 3 and 5.
        int r = first;
        while (r < rows) {
            if (isSubtotal(model, r)) {
                source.append(r++);
                continue;
            }
            const QStringList key = groupKey(model, r, matchFrom, request.groupOn);
            int end = r;
            // Each run is compared with its own first row, and end finishes on the last row that
            // still belongs to it.
            while (end + 1 < rows && !isSubtotal(model, end + 1)
                   && groupKey(model, end + 1, matchFrom, request.groupOn) == key)
                ++end;
            PendingRow total;
            total.firstOfGroup = r;
            for (int i = r; i <= end; ++i)
                total.totals.add(model.text(i, request.totalOn));
            // A total row of the same group next to the run is given this total too, so that
            // several totalled columns share one row.
            const int neighbour = request.above ? r - 1 : end + 1;
            const bool reuse = neighbour >= first && neighbour < rows && isSubtotal(model, neighbour)
                               && model.rowInfo(neighbour).group == request.groupOn;
            // A reused row below is not in source yet, so its place is computed: with 5 rows
            // already placed and a run of 3, it will land at index 8.
            if (reuse) {
                total.isNew = false;
                // The neighbour above was already placed; the one below is placed with the next run.
                total.position = request.above ? int(source.lastIndexOf(neighbour)) : int(source.size()) + (end - r + 1);
            } else if (request.above) {
                total.position = int(source.size());
                source.append(-1);
            }
            for (int i = r; i <= end; ++i)
                source.append(i);
            if (!reuse && !request.above) {
                total.position = int(source.size());
                source.append(-1);
            }
            pending.append(total);
            r = end + 1;
        }
    }

    // Texts naming each group are read before the rows move.
    // A row that repeats the group's texts names the group in the group column; a totals-only
    // row and the grand total name it in the first non-fixed column.
    const int captionCol = grand || request.totalOnly ? model.fixedCols() : request.groupOn;
    QVector<QStringList> groupTexts;
    QVector<QString> captions;
    for (const PendingRow& p : pending) {
        QStringList texts;
        if (!grand && !request.totalOnly) {
            for (int c = matchFrom; c < request.groupOn; ++c)
                texts << model.text(p.firstOfGroup, c);
        }
        groupTexts.append(texts);
        QString caption = request.caption;
        // Replaces every "%s" in the caption with the group column's text. The grand total has no
        // group row to read from, so its caption is left as given.
        if (!grand)
            caption.replace(QLatin1String("%s"), model.text(p.firstOfGroup, request.groupOn));
        captions.append(caption);
    }

    // Without a -1, source lists every row in its old order, so the model can stay as it is and
    // the recorded positions are right already.
    const bool inserts = source.contains(-1);
    if (inserts)
        model.reorderRows(source);

    for (qsizetype i = 0; i < pending.size(); ++i) {
        const PendingRow& p = pending[i];
        const int row = p.position;
        // A reused row keeps its caption and group texts; just the total cell and the requested
        // formatting are written to it.
        if (p.isNew) {
            ListGridModel::RowInfo& info = model.rowInfo(row);
            info.group = qint16(grand ? ListGridModel::GrandTotal : request.groupOn);
            model.setRowFlag(row, ListGridModel::RowSubtotal, true);
            for (qsizetype k = 0; k < groupTexts[i].size(); ++k)
                model.setText(row, matchFrom + int(k), groupTexts[i][k]);
            if (captionCol < cols)
                model.setText(row, captionCol, captions[i]);
        }
        // Written after the caption, so when both fall in the same column the total is what
        // remains.
        model.setText(row, request.totalOn, p.totals.result(request.function, request.format));
        if (cols > model.fixedCols() && (request.backColor >= 0 || request.foreColor >= 0 || request.bold)) {
            // Amends the formats the cells already have. A has bit is set only for what the
            // request names, so a second total with no colour of its own leaves the earlier colour
            // standing.
            model.editFormats(row, model.fixedCols(), row, cols - 1, [&](ListGridModel::CellFormat& f) {
                if (request.backColor >= 0) {
                    f.back = quint32(request.backColor);
                    f.has |= ListGridModel::CellFormat::HasBack;
                }
                if (request.foreColor >= 0) {
                    f.fore = quint32(request.foreColor);
                    f.has |= ListGridModel::CellFormat::HasFore;
                }
                if (request.bold) {
                    f.bold = true;
                    f.has |= ListGridModel::CellFormat::HasBold;
                }
            });
        }
    }
    return inserts ? source : QVector<int>();
}
