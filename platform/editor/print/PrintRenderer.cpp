#include "PrintRenderer.h"

#include "Money.h"
#include "PrintData.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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

// A text's own lines, whichever line breaks it was written with.
QStringList paragraphs(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

qreal widestLine(const QFontMetricsF& metrics, const QString& text)
{
    qreal widest = 0;
    for (const QString& line : paragraphs(text))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The widest columns brought down to a common width at which all of them fit `width`, none below
// `least`; the others keep theirs. Only the texts of the widest wrap.
QList<qreal> levelled(QList<qreal> widths, qreal width, qreal least)
{
    QList<qreal> ascending = widths;
    std::sort(ascending.begin(), ascending.end());
    qreal level = ascending.isEmpty() ? least : ascending.last();
    qreal remaining = width;
    for (qsizetype i = 0; i < ascending.size(); ++i) {
        const qreal share = remaining / qreal(ascending.size() - i);
        if (ascending[i] > share) {
            level = share;
            break;
        }
        remaining -= ascending[i];
    }
    level = qMax(level, least);
    qreal fitted = 0;
    for (qreal& column : widths) {
        column = qMin(column, level);
        fitted += column;
    }
    // So many columns that even their least widths overflow: all of them narrow alike.
    if (fitted > width) {
        for (qreal& column : widths)
            column *= width / fitted;
    }
    return widths;
}

qreal sum(const QList<qreal>& widths)
{
    qreal total = 0;
    for (qreal width : widths)
        total += width;
    return total;
}

// The columns across `width`, from the width each needs for its widest text on one line. The
// column `stretch` takes the room the others leave, at least `stretchLeast`: what it holds never
// moves them. Without one, the room left over is shared out in proportion, and where the columns
// overflow, the widest come down to a common width.
QList<qreal> fittedWidths(const QList<qreal>& natural, int stretch, qreal stretchLeast, qreal width, qreal least)
{
    if (stretch < 0) {
        const qreal total = sum(natural);
        if (total > width)
            return levelled(natural, width, least);
        QList<qreal> widths = natural;
        for (qreal& column : widths)
            column *= width / total;
        return widths;
    }
    QList<qreal> widths = natural;
    widths.removeAt(stretch);
    if (sum(widths) > width - stretchLeast)
        widths = levelled(widths, width - stretchLeast, least);
    widths.insert(stretch, width - sum(widths));
    return widths;
}

// The last column of a described table that holds text rather than numbers or amounts: where a
// remark or a description stands. -1 when the table has none.
int textColumnToStretch(const PrintTable& table, const PrintLayoutTable& shown)
{
    for (int column = table.columns() - 1; column >= 0; --column) {
        if (!shown.numericColumns.contains(column) && !shown.amountColumns.contains(column))
            return column;
    }
    return -1;
}
}

int PrintRenderer::Line::textLines() const
{
    qsizetype most = 1;
    for (const QStringList& cell : texts)
        most = qMax(most, cell.size());
    return int(most);
}

PrintRenderer::Line PrintRenderer::Line::part(int from, int count) const
{
    Line part = *this;
    for (QStringList& cell : part.texts)
        cell = cell.mid(from, count);
    part.height = height - (textLines() - count) * spacing;
    return part;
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
            fields.texts.append({names.at(j) + colon + page.field(names.at(j))});
        fields.height = m_lineHeight;
        addLine(fields, nullptr);
    }
    for (const QString& name : page.tableNames()) {
        const PrintTable* table = page.Table(name);
        if (table->columns() == 0 || table->rows() == 0)
            continue;
        addGap(m_lineHeight / 2);
        addTable(*table, PrintLayoutTable{}, -1);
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
            wide.texts = {wrapped(text, Face::Normal, m_page.width() - m_padding)};
            wide.spacing = QFontMetricsF(m_font, m_device).lineSpacing();
            wide.height = m_lineHeight + (wide.textLines() - 1) * wide.spacing;
            addTallLine(wide, nullptr);
            continue;
        }
        fields.texts << QStringList{text};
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
        addTable(*table, shown, textColumnToStretch(*table, shown));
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
            totals.texts << QStringList{QString()};
        for (qsizetype j = i; j < end; ++j)
            totals.texts << QStringList{itemText(layout.totals[j], page)};
        addLine(totals, nullptr);
    }

    if (!layout.signatures.isEmpty()) {
        addGap(m_lineHeight);
        Line signatures;
        signatures.kind = Line::Signatures;
        signatures.cells = int(layout.signatures.size());
        for (const QString& signature : layout.signatures)
            signatures.texts << QStringList{signature};
        signatures.height = m_lineHeight * 1.5;
        addLine(signatures, nullptr);
    }
}

void PrintRenderer::addTable(const PrintTable& table, const PrintLayoutTable& shown, int stretch)
{
    const QFontMetricsF metrics(m_font, m_device);
    const QFontMetricsF boldMetrics(m_bold, m_device);
    const auto text = [&](int column, int row) {
        const bool amount = row > 0 && shown.amountColumns.contains(column);
        return shownValue(table.cell(column, row), amount ? PrintValueKind::Amount : PrintValueKind::Text);
    };
    const qreal least = points(minimumColumn, m_device);
    QList<qreal> natural(table.columns(), least);
    for (int row = 0; row < table.rows(); ++row) {
        const QFontMetricsF& used = row == 0 ? boldMetrics : metrics;
        for (int column = 0; column < table.columns(); ++column)
            natural[column] = qMax(natural[column], widestLine(used, text(column, row)) + 3 * m_padding);
    }
    // A title wider than half the page wraps rather than leave the other columns nothing.
    const qreal stretchLeast =
        stretch < 0 ? 0 : qBound(least, widestLine(boldMetrics, text(stretch, 0)) + 3 * m_padding, m_page.width() / 2);
    const QList<qreal> widths = fittedWidths(natural, stretch, stretchLeast, m_page.width(), least);

    const auto fill = [&](Line& line, int row) {
        line.texts.clear();
        for (int column = 0; column < table.columns(); ++column)
            line.texts.append(wrapped(text(column, row), line.face, widths[column] - 2 * m_padding));
        line.spacing = QFontMetricsF(font(line.face), m_device).lineSpacing();
        line.height = m_lineHeight + (line.textLines() - 1) * line.spacing;
    };
    Line heading;
    heading.kind = Line::TableRow;
    heading.heading = true;
    heading.face = Face::Bold;
    heading.widths = widths;
    for (int column = 0; column < table.columns(); ++column)
        heading.right.append(shown.numericColumns.contains(column) || shown.amountColumns.contains(column));
    fill(heading, 0);
    addTallLine(heading, nullptr);
    for (int row = 1; row < table.rows(); ++row) {
        Line line = heading;
        line.heading = false;
        line.face = Face::Normal;
        fill(line, row);
        addTallLine(line, &heading);
    }
}

QStringList PrintRenderer::wrapped(const QString& text, Face face, qreal width) const
{
    const QFont& used = font(face);
    const QFontMetricsF metrics(used, m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : paragraphs(text)) {
        if (metrics.horizontalAdvance(paragraph) <= std::floor(width)) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, used, m_device);
        layout.setTextOption(option);
        layout.beginLayout();
        // Whole pixels, as the painter elides a line to them.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(qMax<qreal>(std::floor(width), 1));
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

void PrintRenderer::addText(const QString& text, Face face, Qt::Alignment align, qreal height)
{
    Line line;
    line.kind = Line::Text;
    line.texts = {{text}};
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

void PrintRenderer::startSheet(const Line* repeatHeading)
{
    m_sheets.append(Sheet{});
    m_used = 0;
    if (repeatHeading) {
        m_sheets.last().append(*repeatHeading);
        m_used += repeatHeading->height;
    }
}

void PrintRenderer::addLine(const Line& line, const Line* repeatHeading)
{
    if (m_used + line.height > m_page.height() && !m_sheets.last().isEmpty())
        startSheet(repeatHeading);
    if (line.kind == Line::Gap && m_sheets.last().isEmpty())
        return;
    m_sheets.last().append(line);
    m_used += line.height;
}

void PrintRenderer::addTallLine(const Line& line, const Line* repeatHeading)
{
    const qreal headingHeight = repeatHeading ? repeatHeading->height : 0;
    Line rest = line;
    while (rest.height > m_page.height() - m_used && rest.height > m_page.height() - headingHeight) {
        const qreal first = rest.height - (rest.textLines() - 1) * rest.spacing;
        const qreal room = m_page.height() - m_used;
        int fit = room < first ? 0 : 1 + int((room - first) / rest.spacing);
        if (fit == 0 && m_used > headingHeight) {
            startSheet(repeatHeading);
            continue;
        }
        fit = qMax(fit, 1);
        const Line shown = rest.part(0, fit);
        m_sheets.last().append(shown);
        m_used += shown.height;
        rest = rest.part(fit, rest.textLines() - fit);
        startSheet(repeatHeading);
    }
    addLine(rest, repeatHeading);
}

QStringList PrintRenderer::sheetTexts(int sheet) const
{
    QStringList texts;
    for (const Line& line : m_sheets.value(sheet)) {
        for (const QStringList& cell : line.texts) {
            const QString text = cell.join(QString());
            if (!text.isEmpty())
                texts << text;
        }
    }
    return texts;
}

QList<QList<PrintRenderer::ShownCell>> PrintRenderer::sheetTableRows(int sheet) const
{
    QList<QList<ShownCell>> rows;
    qreal y = m_page.top();
    for (const Line& line : m_sheets.value(sheet)) {
        if (line.kind == Line::TableRow) {
            QList<ShownCell> row;
            qreal x = m_page.left();
            for (int column = 0; column < line.texts.size(); ++column) {
                row.append({QRectF(x, y, line.widths.at(column), line.height), line.texts.at(column)});
                x += line.widths.at(column);
            }
            rows.append(row);
        }
        y += line.height;
    }
    return rows;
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
    // Each line of a cell's text in a band as high as a line of one text, the first at the top. A
    // wrapped line keeps the space it was broken at, which takes no room at the end of the line.
    const auto drawLines = [&](const QRectF& box, const Line& line, const QStringList& lines, Qt::Alignment align) {
        const qreal band = line.height - (line.textLines() - 1) * line.spacing;
        for (int i = 0; i < lines.size(); ++i) {
            QString shown = lines.at(i);
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
            drawElided(QRectF(box.left(), box.top() + i * line.spacing, box.width(), band), shown, align);
        }
    };
    qreal y = m_page.top();
    for (const Line& line : m_sheets.at(sheet)) {
        painter.setFont(line.heading ? m_bold : font(line.face));
        painter.setPen(Qt::black);
        switch (line.kind) {
        case Line::Text:
            drawLines(QRectF(m_page.left(), y, m_page.width(), line.height), line, line.texts.value(0), line.align);
            break;
        case Line::Fields: {
            const qreal width = m_page.width() / line.cells;
            for (int i = 0; i < line.texts.size(); ++i)
                drawLines(QRectF(m_page.left() + i * width, y, width - padding, line.height), line, line.texts.at(i),
                          line.align);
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
                drawLines(cell.adjusted(padding, 0, -padding, 0), line, line.texts.at(column),
                          line.heading ? Qt::AlignHCenter : (right ? Qt::AlignRight : Qt::AlignLeft));
                x += line.widths.at(column);
            }
            break;
        }
        case Line::Signatures: {
            const qreal width = m_page.width() / line.cells;
            for (int i = 0; i < line.texts.size(); ++i) {
                const QString caption = line.texts.at(i).value(0) + colon;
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
