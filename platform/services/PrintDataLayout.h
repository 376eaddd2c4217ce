#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// How the print preview's built-in layout shows a page when the shop keeps no print template for
// it: what a customer reads, in place of the names by which templates refer to the values. The
// writer of a document describes its page; a page without a layout is shown field by field and
// table by table under the names it was written with.

// What a value of the page stands for, which decides how a reader is shown it: a text as written,
// an amount of money with two decimals (an empty one stays empty), a date as a form's date box
// shows it: the day without its time, nothing where it stands for "no date" (1900-01-01 or
// earlier). The page's values stay as written; only the built-in layout reads them so.
enum class PrintValueKind { Text, Amount, Date };

// A field of the page shown under a caption ("送修日期：2024-12-26"); an empty caption shows the
// text alone. A wide item takes a line of its own.
struct PrintLayoutItem
{
    QString field;
    QString caption;
    bool wide = false;
    PrintValueKind kind = PrintValueKind::Text;

    bool operator==(const PrintLayoutItem&) const = default;
};

// A table of the page under its caption. Row 0 holds the column titles; the table shows the
// columns named, in their order (none named: all of them, as the table holds them). Columns are
// counted from 0 in the table itself, shown or not: the numeric columns are aligned right, the
// amount columns too, their cells shown as money. The last shown column that is neither (a
// remark, a description) takes the room the other shown columns leave. The totals are fields of
// the page shown on a line under the table. A table without lines is left out.
struct PrintLayoutTable
{
    QString table;
    QString caption;
    QList<int> numericColumns;
    QList<PrintLayoutItem> totals;
    QList<int> amountColumns;
    QList<int> columns{};

    bool operator==(const PrintLayoutTable&) const = default;
};

struct PrintDataLayout
{
    QString title;                        // the document's name, large over the page
    QList<PrintLayoutItem> letterhead;    // the shop: above the title, centred; empty texts left out
    QList<PrintLayoutItem> fields;        // the header, in rows of several
    QList<PrintLayoutTable> tables;
    QList<PrintLayoutItem> totals;        // under the tables, aligned right; a wide one on a line of its own
    QStringList signatures;               // captions of the lines left to sign on
    PrintLayoutItem number;               // the document's number: on the foot of each sheet it runs over

    bool isEmpty() const { return title.isEmpty() && fields.isEmpty() && tables.isEmpty(); }
    bool operator==(const PrintDataLayout&) const = default;

    QJsonObject toJson() const;
    // What the object holds of a layout; an object that is none gives an empty layout.
    static PrintDataLayout fromJson(const QJsonObject& object);
};
