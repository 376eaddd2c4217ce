#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "ReportFrame.h"

class MouseWheel;
class jqTxt_S;

// What the four tool reports add to the report frame: their title, a row of filter boxes (the
// control array jqTxt by index, each a picker's box or a date box), the double click on a result
// row, and the ledger's period range that the detail ledger and the summary start from.
class ToolReport : public ReportFrame
{
    Q_OBJECT

public:
    enum class Filter { Employee, Department, Product, Category, Date };
    struct FilterBox
    {
        int index;
        const char* caption;
        Filter kind;
    };

    jqTxt_S* filterBox(int index) const;
    // The box's id (0 when empty) and its date (invalid when empty or no date).
    qint64 boxId(int index) const;
    QDate boxDate(int index) const;
    QString boxText(int index) const;

    // The double click on the current row.
    void openCurrentRow();
    // The wheel moved to a position: the grid's top row follows (rows per position: the scroll
    // rate, setting mouseeventscrollrate, 5 for none).
    void wheelMoved(int position);
    double scrollRate() const { return m_rate; }
    MouseWheel* wheel() const { return m_wheel; }
    bool Refresh() override;
    bool Clear() override;

protected:
    ToolReport(const QString& name, const QString& title, const QList<FilterBox>& boxes, QWidget* parent);

    // The row the user double-clicked (a data row).
    virtual void openRow(int row) { Q_UNUSED(row) }
    // A grid row count for the status bar: "共n条记录".
    QString refreshedMessage(int rows) const override;
    QString defaultLayoutName() const override { return m_name; }
    // The grid through the report printer: set-up shows the preview, a print prints or previews.
    // A report that leaves printing to a host naming its own print file answers false and prints
    // nothing then.
    bool printReport(bool realPrint, bool setup) override;
    void leavePrintingToTheHost() { m_hostMayPrint = true; }
    // The tool reports keep a sort the user chose, with the totals and decimals of their layout.
    bool keepsGridView() const override { return true; }

    // The earliest and latest periods of the ledger (0 when it is empty).
    bool ledgerPeriods(Database* db, int* earliest, int* latest, QString* error) const;
    // The period the start date falls in, kept within the ledger's periods (the earliest one
    // without a start date).
    int startPeriod(const QDate& start, int earliest, int latest) const;
    int closingDay() const;
    // Init's own part for every tool report: the wheel's rate.
    void readScrollRate();
    // Every column shown and their headings, from a format text "a|b|c"; fixedCols columns at the
    // left stay in place (the grid's default is one).
    void setUpGrid(const QString& format, const QList<int>& hidden, const QList<int>& right, int fixedCols = 1);
    // A quantity as the grid shows it: decimals by setting xsnumber, empty for 0 where asked.
    QString quantityText(const QVariant& value, bool emptyForZero = false) const;

private:
    QString m_name;
    QList<jqTxt_S*> m_boxes;
    MouseWheel* m_wheel = nullptr;
    double m_rate = 5;
    bool m_hostMayPrint = false;
    int m_decimals = 0;  // xsnumber, read at each refresh
};
