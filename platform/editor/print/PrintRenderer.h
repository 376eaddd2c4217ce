#pragma once

#include <QFont>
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
// title, the header fields under their captions, the tables under theirs with numbers aligned
// right and their totals, the document's totals and lines to sign on; amounts with two decimals
// and no date where one stands for "no date", whatever text the page holds for them. A page without one shows a
// title, its fields as "name：text" pairs in two columns, then each table as a ruled grid. A
// table's title row (row 0) repeats on every sheet the table runs onto; each page of the document
// starts a new sheet.
//
// A table spans the printable width, each column as wide as its widest text on one line. On a
// described table the last column of text (where a remark or a description stands) takes the room
// the other columns leave, whatever it holds: beside a remark of some hundred characters they keep
// the widths they have without it. On a bare table the room left over is shared out in proportion.
// Where the columns cannot stand side by side so, the widest come down to a common width. A text
// wider than its column wraps inside it and its row grows as high as it needs, running on over the
// next sheets when no sheet holds it: no text is cut.
//
// layout() must run for the device that will be painted on (its resolution decides the metrics);
// paintSheet() then draws one sheet into the page rectangle given to layout().
class PrintRenderer
{
public:
    explicit PrintRenderer(const PrintData& data, const QString& title = {});

    // Returns the number of sheets (at least 1, an empty document gives one blank sheet).
    int layout(QPaintDevice* device, const QRectF& pageRect);
    int sheetCount() const { return m_sheets.size(); }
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

private:
    enum class Face { Normal, Bold, Title, Shop };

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
        qreal height = 0;           // of the whole line: the first line of text and the ones below
        qreal spacing = 0;          // from one line of text to the next within a cell

        int textLines() const;
        // The line with the lines of text [from, from + count) of each cell.
        Line part(int from, int count) const;
    };
    using Sheet = QList<Line>;

    void addLine(const Line& line, const Line* repeatHeading);
    // A line of several lines of text: onto the next sheet when it does not fit the room left, and
    // spread over sheets, the heading repeated on each, when no sheet holds it whole.
    void addTallLine(const Line& line, const Line* repeatHeading);
    void startSheet(const Line* repeatHeading);
    void addText(const QString& text, Face face, Qt::Alignment align, qreal height);
    void addGap(qreal height);
    // The table's cells, aligned and amounts shown as the description says; the room left over
    // goes to the column `stretch`, or is shared out when it is -1.
    void addTable(const PrintTable& table, const PrintLayoutTable& shown, int stretch);
    // The text as it wraps within `width` in that face: at spaces and between the characters of
    // Chinese text, inside a word only where the word alone is wider; at its own line breaks too.
    QStringList wrapped(const QString& text, Face face, qreal width) const;
    void layoutPlainPage(const PrintPage& page);
    void layoutDocumentPage(const PrintPage& page, const PrintDataLayout& layout);
    const QFont& font(Face face) const;

    const PrintData& m_data;
    QString m_title;
    QFont m_font;
    QFont m_bold;
    QFont m_titleFont;
    QFont m_shopFont;
    QRectF m_page;
    QPaintDevice* m_device = nullptr;  // during layout()
    qreal m_lineHeight = 0;
    qreal m_padding = 0;
    QList<Sheet> m_sheets;
    qreal m_used = 0;
};
