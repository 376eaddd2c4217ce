#pragma once

#include <QHeaderView>

// The column titles of a jqGrid. They are row 0 of the grid's model and reach the header through
// headerDataChanged; the cells below them never change a title's size. Qt's header takes any
// change of a cell for a possible change of its own height and measures every title again at the
// next layout, each Chinese title shaped through the font fallback: twice for every refill of the
// grid (once for its current cell, once for its paint). So a cell's change leaves the header as it
// is, unless a section sizes itself by the contents, whose width the cells do change.
class LineGridHeader : public QHeaderView
{
public:
    // Takes the place of the table's standard header, behaving as it does.
    LineGridHeader(const QHeaderView* standard, QWidget* parent);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

private:
    bool sizedByContents() const;
};
