#include "PrintRenderer.h"

#include "PrintData.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace {
constexpr qreal cellPadding = 4;      // points, either side of a cell's text
constexpr qreal minimumColumn = 18;   // points, so an empty column still shows
constexpr int fieldColumns = 2;

qreal points(qreal value, const QPaintDevice* device)
{
    return value * device->logicalDpiX() / 72.0;
}
}

PrintRenderer::PrintRenderer(const PrintData& data, const QString& title)
    : m_data(data), m_title(title)
{
    m_font.setPointSizeF(10);
    m_bold = m_font;
    m_bold.setBold(true);
    m_titleFont = m_bold;
    m_titleFont.setPointSizeF(16);
}

int PrintRenderer::layout(QPaintDevice* device, const QRectF& pageRect)
{
    m_page = pageRect;
    m_sheets = {Sheet{}};
    m_used = 0;
    const QFontMetricsF metrics(m_font, device);
    const QFontMetricsF boldMetrics(m_bold, device);
    const qreal lineHeight = metrics.height() * 1.6;
    const qreal padding = points(cellPadding, device);

    if (!m_title.isEmpty()) {
        Line title;
        title.kind = Line::Title;
        title.texts = {m_title};
        title.height = QFontMetricsF(m_titleFont, device).height() * 2;
        addLine(title, nullptr);
    }

    bool firstPage = true;
    for (int number : m_data.pageNumbers()) {
        const PrintPage* page = m_data.page(number);
        if (!firstPage && !m_sheets.last().isEmpty()) {
            m_sheets.append(Sheet{});
            m_used = 0;
        }
        firstPage = false;

        const QStringList names = page->fieldNames();
        for (int i = 0; i < names.size(); i += fieldColumns) {
            Line fields;
            fields.kind = Line::Fields;
            for (int j = i; j < i + fieldColumns && j < names.size(); ++j)
                fields.texts.append(names.at(j) + QStringLiteral("：") + page->field(names.at(j)));
            fields.height = lineHeight;
            addLine(fields, nullptr);
        }

        for (const QString& name : page->tableNames()) {
            const PrintTable* table = page->Table(name);
            if (table->columns() == 0 || table->rows() == 0)
                continue;
            QList<qreal> widths(table->columns(), points(minimumColumn, device));
            for (int row = 0; row < table->rows(); ++row) {
                const QFontMetricsF& used = row == 0 ? boldMetrics : metrics;
                for (int column = 0; column < table->columns(); ++column)
                    widths[column] = qMax(widths[column],
                                          used.horizontalAdvance(table->cell(column, row)) + 3 * padding);
            }
            qreal total = 0;
            for (qreal width : widths)
                total += width;
            // A table spans the printable width: narrow tables widen, wide ones shrink, each
            // column keeping its share.
            for (qreal& width : widths)
                width *= pageRect.width() / total;

            Line gap;
            gap.height = lineHeight / 2;
            addLine(gap, nullptr);
            Line heading;
            heading.kind = Line::TableRow;
            heading.heading = true;
            heading.widths = widths;
            heading.height = lineHeight;
            for (int column = 0; column < table->columns(); ++column)
                heading.texts.append(table->cell(column, 0));
            addLine(heading, nullptr);
            for (int row = 1; row < table->rows(); ++row) {
                Line line = heading;
                line.heading = false;
                for (int column = 0; column < table->columns(); ++column)
                    line.texts[column] = table->cell(column, row);
                addLine(line, &heading);
            }
        }
    }
    return m_sheets.size();
}

void PrintRenderer::addLine(const Line& line, const Line* repeatHeading)
{
    if (m_used + line.height > m_page.height() && !m_sheets.last().isEmpty()) {
        m_sheets.append(Sheet{});
        m_used = 0;
        if (repeatHeading) {
            m_sheets.last().append(*repeatHeading);
            m_used += repeatHeading->height;
        }
    }
    if (line.kind == Line::Gap && m_sheets.last().isEmpty())
        return;
    m_sheets.last().append(line);
    m_used += line.height;
}

void PrintRenderer::paintSheet(QPainter& painter, int sheet) const
{
    if (sheet < 0 || sheet >= m_sheets.size())
        return;
    painter.save();
    const qreal padding = points(cellPadding, painter.device());
    qreal y = m_page.top();
    for (const Line& line : m_sheets.at(sheet)) {
        switch (line.kind) {
        case Line::Title:
            painter.setFont(m_titleFont);
            painter.drawText(QRectF(m_page.left(), y, m_page.width(), line.height), Qt::AlignCenter,
                             line.texts.value(0));
            break;
        case Line::Fields: {
            painter.setFont(m_font);
            const qreal width = m_page.width() / fieldColumns;
            for (int i = 0; i < line.texts.size(); ++i) {
                const QRectF box(m_page.left() + i * width, y, width - padding, line.height);
                const QString text = painter.fontMetrics().elidedText(line.texts.at(i), Qt::ElideRight,
                                                                      int(box.width()));
                painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
            }
            break;
        }
        case Line::TableRow: {
            painter.setFont(line.heading ? m_bold : m_font);
            qreal x = m_page.left();
            for (int column = 0; column < line.texts.size(); ++column) {
                const QRectF cell(x, y, line.widths.at(column), line.height);
                if (line.heading)
                    painter.fillRect(cell, QColor(0xE8, 0xE8, 0xE8));
                painter.setPen(Qt::black);
                painter.drawRect(cell);
                const QRectF textBox = cell.adjusted(padding, 0, -padding, 0);
                const QString text = painter.fontMetrics().elidedText(line.texts.at(column), Qt::ElideRight,
                                                                      int(textBox.width()));
                painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text);
                x += line.widths.at(column);
            }
            break;
        }
        case Line::Gap:
            break;
        }
        y += line.height;
    }
    painter.restore();
}
