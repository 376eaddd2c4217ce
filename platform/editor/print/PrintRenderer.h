#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class PrintData;
class QPaintDevice;
class QPainter;

// Lays a print-data document out on sheets of paper without a template: a title, the fields as
// "name：text" pairs in two columns, then each table as a ruled grid whose title row (row 0)
// repeats on every sheet the table runs onto. Each page of the document starts a new sheet.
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

private:
    struct Line
    {
        enum Kind { Title, Fields, TableRow, Gap };
        Kind kind = Gap;
        QStringList texts;          // the cells of the line
        QList<qreal> widths;        // table rows: column widths
        bool heading = false;       // a table's row 0
        qreal height = 0;
    };
    using Sheet = QList<Line>;

    void addLine(const Line& line, const Line* repeatHeading);

    const PrintData& m_data;
    QString m_title;
    QFont m_font;
    QFont m_bold;
    QFont m_titleFont;
    QRectF m_page;
    QList<Sheet> m_sheets;
    qreal m_used = 0;
};
