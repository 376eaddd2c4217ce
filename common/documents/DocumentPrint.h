#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "DocumentModel.h"
#include "PrintDataLayout.h"

class PrintPage;
class QWidget;
class Recordset;
class SystemObject;
class jqGrid;

// The print data of the business documents. A form's print hook names its file with
// documentPrintFile and fills it with writeDocumentPrintFile and the print layout its family
// declares beside its forms; the editor hands the file to the print preview. The writer puts one
// page: the shop ("单位名称", "单位地址", "单位电话" from the system settings), the header fields,
// and one table "jqGrid_<kind>" per line kind, row 0 the titles, each with a subtotal field
// "jqGrid_<kind><column>小计" per summed column. Values are the stored values as plain text, amounts
// without trailing zeros: the shops' templates read them so. The page carries the layout the
// preview shows it in when the shop keeps no template.
struct DocumentPrintLayout
{
    // A header field: the name the print templates know and the column it shows; a field without
    // a column is worked out from the header row, by name from the columns other fields print and
    // from those it reads besides.
    struct HeaderField
    {
        QString name;
        QString column;
        QString (*compute)(const Recordset& header) = nullptr;
        PrintValueKind shown = PrintValueKind::Text;
        QStringList reads{};
    };

    // A column of a line table: its title and the column it shows, a bare name for a column of the
    // line table itself; no column is the line number. Numeric columns are aligned right.
    struct LineColumn
    {
        QString title;
        QString column;
        PrintValueKind shown = PrintValueKind::Text;
        bool numeric = false;
    };

    // The lines of one kind (the line table's 类型) under their caption.
    struct LineTable
    {
        int kind = 0;
        QString caption;
        QList<LineColumn> columns;
    };

    // The header row, joined to what its fields read (" LEFT JOIN …"); the lines, joined likewise.
    QString headerTable;
    QString headerJoins;
    QString lineTable;
    QString lineJoins;
    QList<HeaderField> fields;
    QList<LineTable> tables;
    // The line columns whose values each table adds up into its subtotal fields.
    QStringList summedColumns;
    // The page a customer is handed when the shop keeps no template: its title, the header fields
    // in the order they are read (a field named with a caption after "=" is shown under that
    // caption; "备注" takes a line of its own), the totals under the lines and the signatures.
    QString title;
    QStringList shownFields;
    QStringList shownTotals;
    QStringList signatures;
    // The field of the document's number, shown as the header shows it ("维修单号=预约单号"), at
    // the foot of every sheet of a document that takes several.
    QString number{};
    // The order of each table's lines as the document's form shows them, ORDER BY terms over the
    // line table and its joins; empty: the order they were made in (单据明细ID).
    QString lineOrder{};
};

// <program folder>/temp/selfPrint/n<program>.txt, or <program folder>/selfPrint/<program>.txt for
// the documents that print there: one file per program that every print of it replaces. The last
// folder (selfPrint) is made when missing; false (why in *error, and no path) when it cannot be.
bool documentPrintFile(const SystemObject* system, int progId, QString* path, QString* error = nullptr,
                       PrintFolder folder = PrintFolder::TempNumbered);

// The document <headerTable>.单据ID = id with its lines, as the layout declares them. True once the
// file is saved, with an empty page when there is no such document; false after a failure, which
// has been shown and leaves an earlier file of that name as it was.
bool writeDocumentPrintFile(SystemObject* system, const DocumentPrintLayout& layout, int id, const QString& fileName);

// Tells the clerk that a print-data file was not written, as every writer tells it: "sfSetToPrintFile:"
// and the reason, in a plain box.
void tellPrintFailure(const QString& reason);

// The page a clerk is handed of a document that prints from its form's own controls (the
// requisitions, the tool documents). Their print data hold a field per header box under the box's
// trimmed caption, their totals, and the line grid as the table "jqGrid" with every column, the
// internal ones too, as the shops' templates read them. The family declares what the page shows of
// that: the header boxes in the order read, the grid columns a clerk reads (each only while the
// grid shows it), the totals under the lines and the lines to sign on.
struct GridPrintLayout
{
    QString title;
    QString linesCaption;
    QList<PrintLayoutItem> fields;  // see printedBox
    QList<int> columns;             // grid columns, in the order printed
    QList<int> numericColumns;      // grid columns aligned right
    QList<int> amountColumns;       // grid columns of money, aligned right with two decimals
    QList<PrintLayoutItem> totals;  // fields of the page: the document's totals under the lines
    QStringList signatures;
    PrintLayoutItem number{};       // the box of the document's number, at the foot of each sheet
};

// A header box's field as the page shows it: under its caption without the blanks that line it up
// on the form ("车 牌 号" shows as "车牌号"); the remark on a line of its own.
PrintLayoutItem printedBox(const QString& field, PrintValueKind kind = PrintValueKind::Text);

// The title a document form shows over itself (the program's menu name where the form takes it).
QString shownDocumentTitle(const QWidget& form);

// Adds to a page written from a form the shop's fields and the layout of the page, whose table
// shows of "jqGrid" the columns that the family names and the grid shows.
void describeGridPrintPage(const SystemObject& system, PrintPage* page, const jqGrid& grid, const GridPrintLayout& layout);
