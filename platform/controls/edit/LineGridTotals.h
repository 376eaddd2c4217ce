#pragma once

#include <QAbstractTableModel>

#include "Money.h"

class LineGridModel;

// The one-row totals line below a jqGrid's lines: the sum of each column marked ShowTotal, shown
// through the column's format, and "合计" in the row-number column. It lies outside the grid's
// rows, so the forms' loops over Rows never meet it.
class LineGridTotals : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit LineGridTotals(const LineGridModel* lines, QObject* parent = nullptr);

    // The sum over the data rows, each cell's amount (LineGridModel::amount) added exactly.
    Money amountSum(int col) const;
    double sum(int col) const;
    QString totalText(int col) const;
    bool hasTotals() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void refresh();

private:
    const LineGridModel* m_lines;
};
