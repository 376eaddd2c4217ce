#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QRect>
#include <QString>
#include <QVariant>

#include <optional>

// The look of one cell of a slip: font, size, weight, alignment and thin border lines.
struct SlipFormat
{
    enum Horizontal { NoHorizontal = 0, Left = 1, Centred = 2, Right = 3 };

    QString font = QStringLiteral("宋体");
    double size = 12;
    bool bold = false;
    int horizontal = NoHorizontal;
    bool vertical = false;  // set: centred vertically
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;

    SlipFormat& allBorders()
    {
        top = bottom = left = right = true;
        return *this;
    }
    bool operator==(const SlipFormat&) const = default;
};

// One sheet of a slip, laid out cell by cell (columns and rows from 1, as the slips are drawn)
// and written to an .xlsx file at the end. Widths are in pixels, heights in points.
class SlipSheet
{
public:
    explicit SlipSheet(const QString& sheetName) : m_name(sheetName) {}

    void setColumnWidth(int col, int pixels) { m_widths[col] = pixels; }
    void setRowHeight(int row, double points) { m_heights[row] = points; }
    // A text, or a number (any numeric QVariant); a later write replaces the cell.
    void write(int col, int row, const QVariant& value, const std::optional<SlipFormat>& format = std::nullopt);
    // The merged area shows the first cell's value in the first cell's format.
    void merge(int firstCol, int firstRow, int lastCol, int lastRow);

    // False with the writer's reason when the file cannot be written.
    bool saveAs(const QString& path, QString* error) const;

private:
    struct Cell
    {
        QVariant value;
        std::optional<SlipFormat> format;
    };

    QString m_name;
    QMap<int, int> m_widths;
    QMap<int, double> m_heights;
    QMap<QPair<int, int>, Cell> m_cells;  // (row, col)
    QList<QRect> m_merges;
};
