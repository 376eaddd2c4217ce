#include "PrintRenderer.h"

#include "Money.h"
#include "PrintData.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace {
constexpr qreal cellPadding = 4;      // points, either side of a cell's text
constexpr qreal minimumColumn = 18;   // points, so an empty column still shows
constexpr int plainFieldCells = 2;
constexpr int documentFieldCells = 3;
constexpr int totalCells = 4;
const QString colon = QStringLiteral("：");
const QString wideGap = QStringLiteral("　　");

qreal points(qreal value, const QPaintDevice* device)
{
    return value * device->logicalDpiX() / 72.0;
}

// What a reader is shown for a value of a described page: money with two decimals (an empty amount
// stays empty), nothing for a date that stands for "no date", any other text as written.
QString shownValue(const QString& text, PrintValueKind kind)
{
    switch (kind) {
    case PrintValueKind::Amount:
        return text.trimmed().isEmpty() ? QString() : Money::leadingNumber(text).fixed(2);
    case PrintValueKind::Date: {
        const QDate date = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
        return date.isValid() && date <= QDate(1900, 1, 1) ? QString() : text;
    }
    case PrintValueKind::Text:
        break;
    }
    return text;
}

QString itemText(const PrintLayoutItem& item, const PrintPage& page)
{
    return item.caption + colon + shownValue(page.field(item.field), item.kind);
}
}

PrintRenderer::PrintRenderer(const PrintData& data, const QString& title)
    : m_data(data), m_title(title)
{
    m_font.setPointSizeF(10);
    m_bold = m_font;
    m_bold.setBold(true);
    m_titleFont = m_bold;
    m_titleFont.setPointSizeF(18);
    m_shopFont = m_bold;
    m_shopFont.setPointSizeF(13);
}

const QFont& PrintRenderer::font(Face face) const
{
    switch (face) {
    case Face::Bold:
        return m_bold;
    case Face::Title:
        return m_titleFont;
    case Face::Shop:
        return m_shopFont;
    case Face::Normal:
        break;
    }
    return m_font;
}

int PrintRenderer::layout(QPaintDevice* device, const QRectF& pageRect)
{
    m_page = pageRect;
    m_device = device;
    m_sheets = {Sheet{}};
    m_used = 0;
    m_lineHeight = QFontMetricsF(m_font, device).height() * 1.6;
    m_padding = points(cellPadding, device);

    bool described = false;
    for (int number : m_data.pageNumbers())
        described = described || !m_data.page(number)->layout().isEmpty();
    // A described page names its document itself; the caller's title would say it twice.
    if (!m_title.isEmpty() && !described)
        addText(m_title, Face::Title, Qt::AlignHCenter, QFontMetricsF(m_titleFont, device).height() * 2);

    bool firstPage = true;
    for (int number : m_data.pageNumbers()) {
        const PrintPage* page = m_data.page(number);
        if (!firstPage && !m_sheets.last().isEmpty()) {
            m_sheets.append(Sheet{});
            m_used = 0;
        }
        firstPage = false;
        if (page->layout().isEmpty())
            layoutPlainPage(*page);
        else
            layoutDocumentPage(*page, page->layout());
    }
    m_device = nullptr;
    return m_sheets.size();
}

void PrintRenderer::layoutPlainPage(const PrintPage& page)
{
    const QStringList names = page.fieldNames();
    for (int i = 0; i < names.size(); i += plainFieldCells) {
        Line fields;
        fields.kind = Line::Fields;
        fields.cells = plainFieldCells;
        for (int j = i; j < i + plainFieldCells && j < names.size(); ++j)
            fields.texts.append(names.at(j) + colon + page.field(names.at(j)));
        fields.height = m_lineHeight;
        addLine(fields, nullptr);
    }
    for (const QString& name : page.tableNames()) {
        const PrintTable* table = page.Table(name);
        if (table->columns() == 0 || table->rows() == 0)
            continue;
        addGap(m_lineHeight / 2);
        addTable(*table, PrintLayoutTable{});
    }
}

void PrintRenderer::layoutDocumentPage(const PrintPage& page, const PrintDataLayout& layout)
{
    QStringList contact;
    for (const PrintLayoutItem& item : layout.letterhead) {
        const QString text = page.field(item.field).trimmed();
        if (text.isEmpty())
            continue;
        if (item.caption.isEmpty())
            addText(text, Face::Shop, Qt::AlignHCenter, QFontMetricsF(m_shopFont, m_device).height() * 1.5);
        else
            contact << item.caption + colon + text;
    }
    if (!contact.isEmpty())
        addText(contact.join(wideGap), Face::Normal, Qt::AlignHCenter, m_lineHeight);
    if (!layout.title.isEmpty())
        addText(layout.title, Face::Title, Qt::AlignHCenter, QFontMetricsF(m_titleFont, m_device).height() * 1.8);

    Line fields;
    fields.kind = Line::Fields;
    fields.cells = documentFieldCells;
    fields.height = m_lineHeight;
    const auto flush = [&] {
        if (!fields.texts.isEmpty())
            addLine(fields, nullptr);
        fields.texts.clear();
    };
    for (const PrintLayoutItem& item : layout.fields) {
        const QString text = itemText(item, page);
        if (item.wide) {
            flush();
            Line wide = fields;
            wide.cells = 1;
            wide.texts = {text};
            addLine(wide, nullptr);
            continue;
        }
        fields.texts << text;
        if (fields.texts.size() == documentFieldCells)
            flush();
    }
    flush();

    for (const PrintLayoutTable& shown : layout.tables) {
        const PrintTable* table = page.Table(shown.table);
        // A kind of line the document has none of is left out rather than shown as an empty grid.
        if (!table || table->columns() == 0 || table->rows() < 2)
            continue;
        addGap(m_lineHeight / 2);
        addText(shown.caption, Face::Bold, Qt::AlignLeft, m_lineHeight);
        addTable(*table, shown);
        QStringList totals;
        for (const PrintLayoutItem& item : shown.totals)
            totals << itemText(item, page);
        if (!totals.isEmpty())
            addText(QStringLiteral("小计") + wideGap + totals.join(wideGap), Face::Normal, Qt::AlignRight, m_lineHeight);
    }

    if (!layout.totals.isEmpty())
        addGap(m_lineHeight / 2);
    for (qsizetype i = 0; i < layout.totals.size(); i += totalCells) {
        Line totals;
        totals.kind = Line::Fields;
        totals.cells = totalCells;
        totals.align = Qt::AlignRight;
        totals.face = Face::Bold;
        totals.height = m_lineHeight;
        const qsizetype end = qMin(i + totalCells, layout.totals.size());
        // A short last line keeps its totals at the right edge, under the amounts.
        for (qsizetype k = end - i; k < totalCells; ++k)
            totals.texts << QString();
        for (qsizetype j = i; j < end; ++j)
            totals.texts << itemText(layout.totals[j], page);
        addLine(totals, nullptr);
    }

    if (!layout.signatures.isEmpty()) {
        addGap(m_lineHeight);
        Line signatures;
        signatures.kind = Line::Signatures;
        signatures.cells = int(layout.signatures.size());
        signatures.texts = layout.signatures;
        signatures.height = m_lineHeight * 1.5;
        addLine(signatures, nullptr);
    }
}

void PrintRenderer::addTable(const PrintTable& table, const PrintLayoutTable& shown)
{
    const QFontMetricsF metrics(m_font, m_device);
    const QFontMetricsF boldMetrics(m_bold, m_device);
    const auto text = [&](int column, int row) {
        const bool amount = row > 0 && shown.amountColumns.contains(column);
        return shownValue(table.cell(column, row), amount ? PrintValueKind::Amount : PrintValueKind::Text);
    };
    QList<qreal> widths(table.columns(), points(minimumColumn, m_device));
    for (int row = 0; row < table.rows(); ++row) {
        const QFontMetricsF& used = row == 0 ? boldMetrics : metrics;
        for (int column = 0; column < table.columns(); ++column)
            widths[column] = qMax(widths[column], used.horizontalAdvance(text(column, row)) + 3 * m_padding);
    }
    qreal total = 0;
    for (qreal width : widths)
        total += width;
    // A table spans the printable width: narrow tables widen, wide ones shrink, each column
    // keeping its share.
    for (qreal& width : widths)
        width *= m_page.width() / total;

    Line heading;
    heading.kind = Line::TableRow;
    heading.heading = true;
    heading.widths = widths;
    heading.height = m_lineHeight;
    for (int column = 0; column < table.columns(); ++column) {
        heading.texts.append(table.cell(column, 0));
        heading.right.append(shown.numericColumns.contains(column) || shown.amountColumns.contains(column));
    }
    addLine(heading, nullptr);
    for (int row = 1; row < table.rows(); ++row) {
        Line line = heading;
        line.heading = false;
        for (int column = 0; column < table.columns(); ++column)
            line.texts[column] = text(column, row);
        addLine(line, &heading);
    }
}

void PrintRenderer::addText(const QString& text, Face face, Qt::Alignment align, qreal height)
{
    Line line;
    line.kind = Line::Text;
    line.texts = {text};
    line.face = face;
    line.align = align;
    line.height = height;
    addLine(line, nullptr);
}

void PrintRenderer::addGap(qreal height)
{
    Line gap;
    gap.height = height;
    addLine(gap, nullptr);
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

QStringList PrintRenderer::sheetTexts(int sheet) const
{
    QStringList texts;
    for (const Line& line : m_sheets.value(sheet)) {
        for (const QString& text : line.texts) {
            if (!text.isEmpty())
                texts << text;
        }
    }
    return texts;
}

void PrintRenderer::paintSheet(QPainter& painter, int sheet) const
{
    if (sheet < 0 || sheet >= m_sheets.size())
        return;
    painter.save();
    const qreal padding = points(cellPadding, painter.device());
    const auto drawElided = [&](const QRectF& box, const QString& text, Qt::Alignment align) {
        const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, int(box.width()));
        painter.drawText(box, align | Qt::AlignVCenter, shown);
    };
    qreal y = m_page.top();
    for (const Line& line : m_sheets.at(sheet)) {
        painter.setFont(line.heading ? m_bold : font(line.face));
        painter.setPen(Qt::black);
        switch (line.kind) {
        case Line::Text:
            drawElided(QRectF(m_page.left(), y, m_page.width(), line.height), line.texts.value(0), line.align);
            break;
        case Line::Fields: {
            const qreal width = m_page.width() / line.cells;
            for (int i = 0; i < line.texts.size(); ++i)
                drawElided(QRectF(m_page.left() + i * width, y, width - padding, line.height), line.texts.at(i), line.align);
            break;
        }
        case Line::TableRow: {
            qreal x = m_page.left();
            for (int column = 0; column < line.texts.size(); ++column) {
                const QRectF cell(x, y, line.widths.at(column), line.height);
                if (line.heading)
                    painter.fillRect(cell, QColor(0xE8, 0xE8, 0xE8));
                painter.drawRect(cell);
                const bool right = !line.heading && line.right.value(column);
                drawElided(cell.adjusted(padding, 0, -padding, 0), line.texts.at(column),
                           line.heading ? Qt::AlignHCenter : (right ? Qt::AlignRight : Qt::AlignLeft));
                x += line.widths.at(column);
            }
            break;
        }
        case Line::Signatures: {
            const qreal width = m_page.width() / line.cells;
            for (int i = 0; i < line.texts.size(); ++i) {
                const QString caption = line.texts.at(i) + colon;
                const qreal left = m_page.left() + i * width;
                const qreal captionWidth = painter.fontMetrics().horizontalAdvance(caption);
                painter.drawText(QRectF(left, y, width, line.height), Qt::AlignLeft | Qt::AlignBottom, caption);
                const qreal baseline = y + line.height - painter.fontMetrics().descent();
                painter.drawLine(QPointF(left + captionWidth, baseline), QPointF(left + width - 3 * padding, baseline));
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
