#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class PrintData;
class PrintPage;
class PrintTable;
class QPaintDevice;
class QPainter;
struct PrintDataLayout;
struct PrintLayoutTable;

// Lays a print-data document out on sheets of paper without a template. A page that carries a
// layout (PrintDataLayout) comes out as its writer described it for a customer: the shop, the
// title, the header fields under their captions, the tables under theirs in the columns it names
// with numbers aligned right and their totals, the document's totals and lines to sign on; amounts
// with two decimals and no date where one stands for "no date", whatever text the page holds for
// them. A page without one shows a title, its fields as "name：text" pairs in two columns, then
// each table as a ruled grid. A table's title row (row 0) repeats on every sheet the table runs
// onto; each page of the document starts a new sheet. A table's caption and title row never end a sheet without its first line
// under them, nor does its 小计 line open one: the table's last line goes over with it. The
// document's totals stay on the sheet of the lines to sign on: several to a line, but one that its
// share of the line does not hold on a line of its own, whole. A page that runs over several
// sheets shows at the foot of each the document's number (the field its layout names) and
// "第n页/共m页", so that the sheets can be put back together; a page on one sheet shows none.
//
// A table spans the printable width, in a type a little smaller than the header's. Every column is
// as wide as its widest text on one line (titles included), but for the last column of text, where
// a remark or a description stands (on a bare table: the last column whose cells are not all
// numbers): it takes the room the others leave, and at least the room of twelve characters a line
// (of its longest text, when that is shorter). Where the others leave less, the columns of long
// texts (wider than that) come down to a common width, not below it; where even that leaves too
// little, the document's sheets are turned to landscape, and only where the turned sheet is still
// too narrow do the widest columns come down further. So a code, an order number, a plate or an
// amount stays on one line beside a remark of any length, and a remark of twenty characters takes
// two lines at most. A table without a column of text shares the room left over in proportion. A
// text wider than its column wraps inside it and its row grows as high as it needs, running on
// over the next sheets when no sheet holds it: no text is cut. A text on a line of its own (a
// remark under the header) starts where the one before it ends and runs on over the next sheets.
//
// The layout is made once, for a resolution (that of the device given to layout(), whose units it
// uses) but with the metrics of type at a resolution far above any printer's, and paintSheet()
// draws it on any device scaled to that device's resolution: the screen, the printer and the
// exported PDF break their sheets at the same lines.
class PrintRenderer
{
public:
    explicit PrintRenderer(const PrintData& data, const QString& title = {});

    // Lays the document out on sheets whose printable area is `pageRect`, in the units of `device`
    // (its resolution decides their size), or on the same sheets turned (the area transposed) when
    // its tables need them. Returns the number of sheets (at least 1, an empty document gives one
    // blank sheet).
    int layout(const QPaintDevice* device, const QRectF& pageRect);
    int sheetCount() const { return int(m_sheets.size()); }
    // The sheets are turned: their printable area is the one given to layout() transposed.
    bool landscape() const { return m_landscape; }
    // Draws one sheet with the top left corner of its printable area at the painter's origin, on a
    // device of any resolution.
    void paintSheet(QPainter& painter, int sheet) const;
    // Every text the sheet shows, line by line and cell by cell, before eliding; a cell that wraps
    // gives its lines on the sheet joined again.
    QStringList sheetTexts(int sheet) const;

    // A cell of a table as its sheet shows it: where it stands and its text, line by line.
    struct ShownCell
    {
        QRectF box;
        QStringList lines;
    };
    // The rows of the tables on the sheet, top to bottom, their title rows included.
    QList<QList<ShownCell>> sheetTableRows(int sheet) const;
    // What the foot of the sheet shows: the document's number under its caption (when the page
    // names one) and "第n页/共m页"; nothing on the sheet of a page that takes one sheet.
    QStringList sheetFoot(int sheet) const { return m_feet.value(sheet); }

private:
    enum class Face { Normal, Bold, Title, Shop, Cell, CellBold };

    struct Line
    {
        enum Kind { Text, Fields, TableRow, Gap, Signatures };
        Kind kind = Gap;
        QList<QStringList> texts;   // the cells of the line, each line by line (most hold one)
        QList<qreal> widths;        // table rows: column widths
        QList<bool> right;          // table rows: the columns aligned right
        int cells = 1;              // fields and signatures: cells sharing the width
        Qt::Alignment align = Qt::AlignLeft;
        Face face = Face::Normal;
        bool heading = false;       // a table's row 0
        bool keepWithNext = false;  // never the last line of a sheet
        qreal height = 0;           // of the whole line: the first line of text and the ones below
        qreal spacing = 0;          // from one line of text to the next within a cell

        int textLines() const;
        qreal firstLineHeight() const { return height - (textLines() - 1) * spacing; }
        // The line with the lines of text [from, from + count) of each cell.
        Line part(int from, int count) const;
    };
    using Sheet = QList<Line>;

    void addLine(const Line& line, const Line* repeatHeading);
    // A line that closes the table of `heading` (its 小计): never the first line of a sheet, the
    // table's last line goes over with it when the sheet has no room for it.
    void addClosingLine(const Line& line, const Line& heading);
    // Onto a new sheet, under the repeated `heading`, the table's last line (or the last line of its
    // text), so that `closing` of that height follows it there. False when the sheet ends with
    // nothing of the table that can go.
    bool carryLastRowOver(const Line& heading, qreal closing);
    // A line of several lines of text: onto the next sheet when it does not fit the room left, and
    // spread over sheets, the heading repeated on each, when no sheet holds it whole; with runsOn,
    // spread from the room left on.
    void addTallLine(const Line& line, const Line* repeatHeading, bool runsOn = false);
    // The lines kept for the one that follows them, onto a new sheet with it when the room left
    // does not hold them and the part of it that has to stand on their sheet.
    void placeKept(const Line& next, const Line* repeatHeading);
    void place(const Line& line, const Line* repeatHeading);
    void startSheet(const Line* repeatHeading);
    void addText(const QString& text, Face face, Qt::Alignment align, qreal height, bool keepWithNext = false);
    // A text on a line of its own across the sheet, over as many lines as it wraps to.
    void addWrappedText(const QString& text, Face face, Qt::Alignment align, bool keepWithNext = false);
    void addGap(qreal height, bool keepWithNext = false);
    // The table's columns that the description shows, aligned and amounts shown as it says; the
    // room left over goes to the shown column at place `stretch`, or is shared out when it is -1.
    // Gives the table's title row.
    Line addTable(const PrintTable& table, const PrintLayoutTable& shown, int stretch);
    QList<qreal> columnWidths(const QList<qreal>& oneLine, int stretch, qreal stretchTitle);
    // The text as it wraps within `width` in that face: at spaces and between the characters of
    // Chinese text, inside a word only where the word alone is wider; at its own line breaks too.
    QStringList wrapped(const QString& text, Face face, qreal width) const;
    void layoutPages();
    // The feet of the sheets of the page whose sheets are [from, to).
    void numberSheets(const PrintPage& page, int from, int to);
    // The height of the sheet the lines take: the printable area less the foot's.
    qreal bodyHeight() const;
    qreal footHeight() const { return m_lineHeight * 1.5; }
    void layoutPlainPage(const PrintPage& page);
    void layoutDocumentPage(const PrintPage& page, const PrintDataLayout& layout);
    const QFont& font(Face face) const;
    // Metrics of the type in the layout's units, the same whatever device the sheets go to.
    qreal advance(Face face, const QString& text) const;
    qreal textHeight(Face face) const;
    qreal lineSpacing(Face face) const;
    qreal descent(Face face) const;
    QString elided(const QString& text, Face face, qreal width) const;

    const PrintData& m_data;
    QString m_title;
    QList<QFont> m_fonts;       // by Face
    QList<QFontMetricsF> m_metrics;  // by Face, at the resolution type is measured at
    QRectF m_page;
    qreal m_units = 96;         // of the layout, per inch
    bool m_landscape = false;
    bool m_tooWide = false;     // a table needs a wider sheet than m_page
    bool m_footRoom = false;    // the sheets keep room at their foot for the page numbers
    qreal m_lineHeight = 0;
    qreal m_cellLineHeight = 0;
    qreal m_padding = 0;
    QList<Sheet> m_sheets;
    QList<QStringList> m_feet;  // by sheet
    QList<Line> m_kept;
    qreal m_used = 0;
};
