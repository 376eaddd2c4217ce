#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a test reads back from an .xlsx file: the first sheet's cells, row heights and merged
// areas, and for each cell the font, alignment and border lines of its style.
struct XlsxStyle
{
    QString font;
    double size = 0;
    bool bold = false;
    QString horizontal;  // "", "left", "center", "right"
    QString vertical;
    bool top = false, bottom = false, left = false, right = false;

    // "宋体 12 bold center borders:TBLR": what the slip tests compare.
    QString describe() const;
};

struct XlsxCell
{
    QString text;       // a text cell's text, or a number cell's value as written in the file
    bool number = false;
    int style = 0;
};

class XlsxReader
{
public:
    // False when the file is no readable workbook.
    bool open(const QString& path);

    bool has(const QString& ref) const { return m_cells.contains(ref); }
    XlsxCell cell(const QString& ref) const { return m_cells.value(ref); }
    double number(const QString& ref) const { return m_cells.value(ref).text.toDouble(); }
    XlsxStyle style(const QString& ref) const { return m_styles.value(m_cells.value(ref).style); }
    // A row of the sheet's default height is not written out: it reads as that height.
    double height(int row) const { return m_heights.value(row, m_defaultHeight); }
    const QStringList& merges() const { return m_merges; }
    QString sheetName() const { return m_sheetName; }

private:
    bool readStrings(const QByteArray& xml);
    bool readStyles(const QByteArray& xml);
    bool readSheet(const QByteArray& xml);

    QStringList m_strings;
    QList<XlsxStyle> m_styles;
    QMap<QString, XlsxCell> m_cells;
    QMap<int, double> m_heights;
    double m_defaultHeight = 0;
    QStringList m_merges;
    QString m_sheetName;
};
