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
    // Every text the sheet shows, line by line and cell by cell, before eliding.
    QStringList sheetTexts(int sheet) const;

private:
    enum class Face { Normal, Bold, Title, Shop };

    struct Line
    {
        enum Kind { Text, Fields, TableRow, Gap, Signatures };
        Kind kind = Gap;
        QStringList texts;          // the cells of the line
        QList<qreal> widths;        // table rows: column widths
        QList<bool> right;          // table rows: the columns aligned right
        int cells = 1;              // fields and signatures: cells sharing the width
        Qt::Alignment align = Qt::AlignLeft;
        Face face = Face::Normal;
        bool heading = false;       // a table's row 0
        qreal height = 0;
    };
    using Sheet = QList<Line>;

    void addLine(const Line& line, const Line* repeatHeading);
    void addText(const QString& text, Face face, Qt::Alignment align, qreal height);
    void addGap(qreal height);
    // The table's cells, aligned and amounts shown as the description says.
    void addTable(const PrintTable& table, const PrintLayoutTable& shown);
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
