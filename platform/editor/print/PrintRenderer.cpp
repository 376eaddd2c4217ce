#include "PrintRenderer.h"

#include "Money.h"
#include "PrintData.h"
#include "RecordHelper.h"
#include "ValueConverter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr qreal cellPadding = 3;      // points, either side of a cell's text
constexpr qreal minimumColumn = 18;   // points, so an empty column still shows
constexpr qreal textPoints = 10;
constexpr qreal cellPoints = 9;       // the type of the tables
constexpr int remarkCharacters = 12;  // a line of a remark holds at least as many
constexpr int plainFieldCells = 2;
constexpr int documentFieldCells = 3;
constexpr int totalCells = 4;
const QString colon = QStringLiteral("：");
const QString wideGap = QStringLiteral("　　");

// Type is measured at this resolution, where no advance of a character is rounded to a whole pixel
// of any screen or printer: the layout is the same whichever device it is made for.
constexpr int metricsDpi = 1200;

const QPaintDevice* metricsDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(metricsDpi / 0.0254));
        image.setDotsPerMeterY(qRound(metricsDpi / 0.0254));
        return image;
    }();
    return &device;
}

// What a reader is shown for a value of a described page: money with two decimals (an empty amount
// stays empty), a date as a form's date box shows it (the day alone, nothing for "no date"), any
// other text as written.
QString shownValue(const QString& text, PrintValueKind kind)
{
    switch (kind) {
    case PrintValueKind::Amount:
        return text.trimmed().isEmpty() ? QString() : Money::leadingNumber(text).fixed(2);
    case PrintValueKind::Date:
        return ValueConverter::toDateTime(text).isValid() ? RecordHelper::DateText(text) : text;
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

// The columns of a table without a column of text across `width`, from the width each needs for
// its widest text on one line: the room left over is shared out in proportion, and where the
// columns overflow, the widest come down to a common width.
QList<qreal> sharedWidths(const QList<qreal>& natural, qreal width, qreal least)
{
    const qreal total = sum(natural);
    if (total > width)
        return levelled(natural, width, least);
    QList<qreal> widths = natural;
    for (qreal& column : widths)
        column *= width / total;
    return widths;
}

// The columns of the table that its description shows, in their order: those it names that the
// table has, or all of them when it names none.
QList<int> shownColumns(const PrintTable& table, const PrintLayoutTable& shown)
{
    QList<int> columns;
    if (shown.columns.isEmpty()) {
        for (int column = 0; column < table.columns(); ++column)
            columns << column;
    }
    for (int column : shown.columns) {
        if (column >= 0 && column < table.columns())
            columns << column;
    }
    return columns;
}

// Of the columns a described table shows, the last that holds text rather than numbers or amounts:
// where a remark or a description stands. Its place among the shown columns, -1 when there is none.
int textColumnToStretch(const PrintTable& table, const PrintLayoutTable& shown)
{
    const QList<int> columns = shownColumns(table, shown);
    for (int place = int(columns.size()) - 1; place >= 0; --place) {
        if (!shown.numericColumns.contains(columns[place]) && !shown.amountColumns.contains(columns[place]))
            return place;
    }
    return -1;
}

// The same for a bare table, told by what its lines hold: the last column whose cells are not all
// numbers (a column of empty cells counts as text).
int bareTextColumn(const PrintTable& table)
{
    for (int column = table.columns() - 1; column >= 0; --column) {
        bool numbers = false;
        bool text = false;
        for (int row = 1; row < table.rows() && !text; ++row) {
            const QString cell = table.cell(column, row).trimmed();
            if (cell.isEmpty())
                continue;
            bool number = false;
            cell.toDouble(&number);
            numbers = numbers || number;
            text = !number;
        }
        if (text || !numbers)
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
    const auto make = [](qreal points, bool bold) {
        QFont font;
        font.setPointSizeF(points);
        font.setBold(bold);
        return font;
    };
    // In the order of Face.
    m_fonts = {make(textPoints, false), make(textPoints, true), make(18, true),
               make(13, true),          make(cellPoints, false), make(cellPoints, true)};
    // Measured once: every cell of a long table is measured, most of them more than once.
    for (const QFont& face : std::as_const(m_fonts))
        m_metrics.append(QFontMetricsF(face, metricsDevice()));
}

const QFont& PrintRenderer::font(Face face) const
{
    return m_fonts.at(int(face));
}

qreal PrintRenderer::advance(Face face, const QString& text) const
{
    return m_metrics.at(int(face)).horizontalAdvance(text) * m_units / metricsDpi;
}

qreal PrintRenderer::textHeight(Face face) const
{
    return m_metrics.at(int(face)).height() * m_units / metricsDpi;
}

qreal PrintRenderer::lineSpacing(Face face) const
{
    return m_metrics.at(int(face)).lineSpacing() * m_units / metricsDpi;
}

qreal PrintRenderer::descent(Face face) const
{
    return m_metrics.at(int(face)).descent() * m_units / metricsDpi;
}

QString PrintRenderer::elided(const QString& text, Face face, qreal width) const
{
    return m_metrics.at(int(face)).elidedText(text, Qt::ElideRight, width * metricsDpi / m_units);
}

int PrintRenderer::layout(const QPaintDevice* device, const QRectF& pageRect)
{
    m_units = device->logicalDpiY();
    m_lineHeight = textHeight(Face::Normal) * 1.6;
    m_cellLineHeight = textHeight(Face::Cell) * 1.6;
    m_padding = cellPadding * m_units / 72.0;
    // A document whose tables do not fit the sheet is laid out again on the sheet turned.
    for (const bool turned : {false, true}) {
        m_landscape = turned;
        m_page = turned ? pageRect.transposed() : pageRect;
        m_tooWide = false;
        // The sheets keep room at their foot for the page numbers. A document on three sheets or
        // more so takes several without it too, and one on a single sheet lies on it as it would
        // without: only a document on two is laid out again, to see whether one sheet holds it
        // without the foot, which a single sheet does not show.
        m_footRoom = true;
        layoutPages();
        if (sheetCount() == 2) {
            QList<Sheet> footed = std::exchange(m_sheets, {});
            QList<QStringList> feet = std::exchange(m_feet, {});
            const bool tooWide = m_tooWide;
            m_footRoom = false;
            layoutPages();
            if (sheetCount() > 1) {
                m_sheets = std::move(footed);
                m_feet = std::move(feet);
                m_tooWide = tooWide;
                m_footRoom = true;
            }
        }
        if (!m_tooWide || turned || pageRect.width() >= pageRect.height())
            break;
    }
    return sheetCount();
}

void PrintRenderer::layoutPages()
{
    m_sheets = {Sheet{}};
    m_kept.clear();
    m_used = 0;

    bool described = false;
    for (int number : m_data.pageNumbers())
        described = described || !m_data.page(number)->layout().isEmpty();
    // A described page names its document itself; the caller's title would say it twice.
    if (!m_title.isEmpty() && !described)
        addText(m_title, Face::Title, Qt::AlignHCenter, textHeight(Face::Title) * 2);

    // What a page keeps for a line that never comes (a table without lines) ends its sheets.
    const auto placeLeftOver = [this] {
        for (const Line& kept : std::exchange(m_kept, {}))
            place(kept, nullptr);
    };
    bool firstPage = true;
    QList<int> firstSheets;  // of each page
    for (int number : m_data.pageNumbers()) {
        const PrintPage* page = m_data.page(number);
        placeLeftOver();
        if (!firstPage && !m_sheets.last().isEmpty()) {
            m_sheets.append(Sheet{});
            m_used = 0;
        }
        firstPage = false;
        firstSheets << int(m_sheets.size()) - 1;
        if (page->layout().isEmpty())
            layoutPlainPage(*page);
        else
            layoutDocumentPage(*page, page->layout());
    }
    placeLeftOver();

    m_feet = QList<QStringList>(m_sheets.size());
    const QList<int> numbers = m_data.pageNumbers();
    for (int i = 0; i < numbers.size(); ++i)
        numberSheets(*m_data.page(numbers[i]), firstSheets[i], i + 1 < numbers.size() ? firstSheets[i + 1] : sheetCount());
}

void PrintRenderer::numberSheets(const PrintPage& page, int from, int to)
{
    if (to - from < 2)
        return;
    const PrintLayoutItem& number = page.layout().number;
    const QString text = number.field.isEmpty() ? QString() : page.field(number.field).trimmed();
    QString shownNumber;
    if (!text.isEmpty())
        shownNumber = number.caption.isEmpty() ? text : number.caption + colon + text;
    for (int sheet = from; sheet < to; ++sheet) {
        QStringList& foot = m_feet[sheet];
        if (!shownNumber.isEmpty())
            foot << shownNumber;
        foot << QStringLiteral("第%1页/共%2页").arg(sheet - from + 1).arg(to - from);
    }
}

qreal PrintRenderer::bodyHeight() const
{
    return m_page.height() - (m_footRoom ? footHeight() : 0);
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
        addTable(*table, PrintLayoutTable{}, bareTextColumn(*table));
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
            addText(text, Face::Shop, Qt::AlignHCenter, textHeight(Face::Shop) * 1.5);
        else
            contact << item.caption + colon + text;
    }
    if (!contact.isEmpty())
        addText(contact.join(wideGap), Face::Normal, Qt::AlignHCenter, m_lineHeight);
    if (!layout.title.isEmpty())
        addText(layout.title, Face::Title, Qt::AlignHCenter, textHeight(Face::Title) * 1.8);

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
            addWrappedText(text, Face::Normal, Qt::AlignLeft);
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
        if (!table || shownColumns(*table, shown).isEmpty() || table->rows() < 2)
            continue;
        // The caption and the title row go with the table's first line.
        addGap(m_lineHeight / 2, true);
        addText(shown.caption, Face::Bold, Qt::AlignLeft, m_lineHeight, true);
        const Line heading = addTable(*table, shown, textColumnToStretch(*table, shown));
        QStringList totals;
        for (const PrintLayoutItem& item : shown.totals)
            totals << itemText(item, page);
        if (totals.isEmpty())
            continue;
        Line subtotal;
        subtotal.kind = Line::Text;
        subtotal.texts = {{QStringLiteral("小计") + wideGap + totals.join(wideGap)}};
        subtotal.align = Qt::AlignRight;
        subtotal.height = m_lineHeight;
        addClosingLine(subtotal, heading);
    }

    // The document's totals stand on the sheet of the lines to sign on, at the right under the
    // amounts, several to a line in equal shares of the width. A total that its share does not hold
    // (an amount in words) or that is wide takes a line of its own, wrapping where even that is too
    // narrow: no total is cut.
    const bool keepTotals = !layout.signatures.isEmpty();
    if (!layout.totals.isEmpty())
        addGap(m_lineHeight / 2, keepTotals);
    Line totals;
    totals.kind = Line::Fields;
    totals.cells = totalCells;
    totals.align = Qt::AlignRight;
    totals.face = Face::Bold;
    totals.height = m_lineHeight;
    totals.keepWithNext = keepTotals;
    const auto flushTotals = [&] {
        if (totals.texts.isEmpty())
            return;
        // A short line keeps its totals at the right edge.
        while (totals.texts.size() < totalCells)
            totals.texts.prepend(QStringList{QString()});
        addLine(totals, nullptr);
        totals.texts.clear();
    };
    const qreal share = m_page.width() / totalCells - m_padding;
    for (const PrintLayoutItem& item : layout.totals) {
        const QString text = itemText(item, page);
        if (!item.wide && advance(totals.face, text) <= share) {
            totals.texts << QStringList{text};
            if (totals.texts.size() == totalCells)
                flushTotals();
            continue;
        }
        flushTotals();
        addWrappedText(text, totals.face, totals.align, keepTotals);
    }
    flushTotals();

    if (!layout.signatures.isEmpty()) {
        addGap(m_lineHeight, keepTotals);
        Line signatures;
        signatures.kind = Line::Signatures;
        signatures.cells = int(layout.signatures.size());
        for (const QString& signature : layout.signatures)
            signatures.texts << QStringList{signature};
        signatures.height = m_lineHeight * 1.5;
        addLine(signatures, nullptr);
    }
}

PrintRenderer::Line PrintRenderer::addTable(const PrintTable& table, const PrintLayoutTable& shown, int stretch)
{
    const QList<int> columns = shownColumns(table, shown);
    const int count = int(columns.size());
    // The text of the shown column at `place`; a title without the blanks that line it up in a grid.
    const auto text = [&](int place, int row) {
        const int column = columns[place];
        if (row == 0)
            return table.cell(column, row).trimmed();
        const bool amount = shown.amountColumns.contains(column);
        return shownValue(table.cell(column, row), amount ? PrintValueKind::Amount : PrintValueKind::Text);
    };
    const auto widest = [&](Face face, const QString& text) {
        qreal widest = 0;
        for (const QString& line : paragraphs(text))
            widest = qMax(widest, advance(face, line));
        return widest;
    };
    // A cell's text on one line, and a pixel to spare.
    const qreal around = 2 * m_padding + m_units / 96.0;
    const qreal least = minimumColumn * m_units / 72.0;
    QList<qreal> oneLine(count, least);
    for (int row = 0; row < table.rows(); ++row) {
        for (int place = 0; place < count; ++place)
            oneLine[place] = qMax(oneLine[place], widest(row == 0 ? Face::CellBold : Face::Cell, text(place, row)) + around);
    }
    m_tooWide = m_tooWide || (stretch < 0 && sum(oneLine) > m_page.width());
    const QList<qreal> widths =
        stretch < 0 ? sharedWidths(oneLine, m_page.width(), least)
                    : columnWidths(oneLine, stretch, widest(Face::CellBold, text(stretch, 0)) + around);

    const auto fill = [&](Line& line, int row) {
        line.texts.clear();
        for (int place = 0; place < count; ++place)
            line.texts.append(wrapped(text(place, row), line.face, widths[place] - 2 * m_padding));
        line.spacing = lineSpacing(line.face);
        line.height = m_cellLineHeight + (line.textLines() - 1) * line.spacing;
    };
    Line heading;
    heading.kind = Line::TableRow;
    heading.heading = true;
    heading.keepWithNext = true;
    heading.face = Face::CellBold;
    heading.widths = widths;
    for (int column : columns)
        heading.right.append(shown.numericColumns.contains(column) || shown.amountColumns.contains(column));
    fill(heading, 0);
    addTallLine(heading, nullptr);
    heading.keepWithNext = false;
    for (int row = 1; row < table.rows(); ++row) {
        Line line = heading;
        line.heading = false;
        line.face = Face::Cell;
        fill(line, row);
        addTallLine(line, &heading);
    }
    return heading;
}

// The columns of a table across the sheet, from the width each takes on one line; the column
// `stretch` (its title `stretchTitle` wide) holds the remark and wraps.
QList<qreal> PrintRenderer::columnWidths(const QList<qreal>& oneLine, int stretch, qreal stretchTitle)
{
    const qreal width = m_page.width();
    // The room of twelve characters a line; the remark's is that or the room of its longest text
    // when that is shorter, and of its title at least.
    const qreal twelve = qMin(advance(Face::Cell, QString(remarkCharacters, QChar(0x5B57))) + 2 * m_padding, width / 2);
    const qreal remark = qMax(qMin(twelve, oneLine[stretch]), qMin(stretchTitle, width / 2));
    QList<qreal> widths = oneLine;
    widths.removeAt(stretch);
    if (sum(widths) > width - remark) {
        // Long texts (wider than twelve characters) wrap at a common width, not below that.
        qreal shortest = 0;
        for (qreal column : widths)
            shortest += qMin(column, twelve);
        if (shortest <= width - remark) {
            widths = levelled(widths, width - remark, twelve);
        } else {
            // Short texts do not fit: the sheet is turned, and where even that is too narrow the
            // widest columns come down further, the remark keeping its twelve characters.
            m_tooWide = true;
            widths = levelled(widths, width - qMax(twelve, remark), minimumColumn * m_units / 72.0);
        }
    }
    widths.insert(stretch, width - sum(widths));
    return widths;
}

QStringList PrintRenderer::wrapped(const QString& text, Face face, qreal width) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qreal measured = qMax<qreal>(width * metricsDpi / m_units, 1);
    QStringList lines;
    for (const QString& paragraph : paragraphs(text)) {
        if (advance(face, paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font(face), metricsDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(measured);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

void PrintRenderer::addText(const QString& text, Face face, Qt::Alignment align, qreal height, bool keepWithNext)
{
    Line line;
    line.kind = Line::Text;
    line.texts = {{text}};
    line.face = face;
    line.align = align;
    line.height = height;
    line.keepWithNext = keepWithNext;
    addLine(line, nullptr);
}

void PrintRenderer::addWrappedText(const QString& text, Face face, Qt::Alignment align, bool keepWithNext)
{
    Line line;
    line.kind = Line::Fields;
    line.texts = {wrapped(text, face, m_page.width() - m_padding)};
    line.face = face;
    line.align = align;
    line.spacing = lineSpacing(face);
    line.height = m_lineHeight + (line.textLines() - 1) * line.spacing;
    line.keepWithNext = keepWithNext;
    // A remark runs on from where it starts over the sheets after: moved whole onto the next, it
    // would leave its first sheet blank below the header.
    addTallLine(line, nullptr, true);
}

void PrintRenderer::addGap(qreal height, bool keepWithNext)
{
    Line gap;
    gap.height = height;
    gap.keepWithNext = keepWithNext;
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

void PrintRenderer::place(const Line& line, const Line* repeatHeading)
{
    if (m_used + line.height > bodyHeight() && !m_sheets.last().isEmpty())
        startSheet(repeatHeading);
    if (line.kind == Line::Gap && m_sheets.last().isEmpty())
        return;
    m_sheets.last().append(line);
    m_used += line.height;
}

void PrintRenderer::placeKept(const Line& next, const Line* repeatHeading)
{
    if (m_kept.isEmpty())
        return;
    qreal kept = 0;
    for (const Line& line : m_kept)
        kept += line.height;
    // A line that a sheet holds whole goes whole; a taller one starts with its first line of text.
    const qreal headingHeight = repeatHeading ? repeatHeading->height : 0;
    const qreal first = next.height <= bodyHeight() - headingHeight ? next.height : next.firstLineHeight();
    if (m_used + kept + first > bodyHeight() && !m_sheets.last().isEmpty())
        startSheet(nullptr);
    for (const Line& line : std::exchange(m_kept, {}))
        place(line, nullptr);
}

void PrintRenderer::addLine(const Line& line, const Line* repeatHeading)
{
    if (line.keepWithNext) {
        m_kept.append(line);
        return;
    }
    placeKept(line, repeatHeading);
    place(line, repeatHeading);
}

void PrintRenderer::addClosingLine(const Line& line, const Line& heading)
{
    placeKept(line, nullptr);
    if (m_used + line.height > bodyHeight() && !m_sheets.last().isEmpty())
        carryLastRowOver(heading, line.height);
    place(line, nullptr);
}

bool PrintRenderer::carryLastRowOver(const Line& heading, qreal closing)
{
    Sheet& sheet = m_sheets.last();
    if (sheet.isEmpty() || sheet.last().kind != Line::TableRow || sheet.last().heading)
        return false;
    // The row with what is kept with it: the caption and title row of a table that starts over it.
    qsizetype from = sheet.size() - 1;
    while (from > 0 && sheet.at(from - 1).keepWithNext)
        --from;
    const bool ownHeading = from < sheet.size() - 1;
    qreal height = closing + (ownHeading ? 0 : heading.height);
    for (qsizetype i = from; i < sheet.size(); ++i)
        height += sheet.at(i).height;
    // Taken whole, the row would leave its sheet empty or with a title row alone, or not fit the
    // next with the line that closes it: the last line of its text goes over instead.
    const bool alone = from == 0 || sheet.at(from - 1).heading;
    if (alone || height > bodyHeight()) {
        const Line last = sheet.last();
        const int lines = last.textLines();
        if (lines < 2)
            return false;
        sheet.last() = last.part(0, lines - 1);
        startSheet(&heading);
        place(last.part(lines - 1, 1), &heading);
        return true;
    }
    const QList<Line> moved = sheet.mid(from);
    sheet.remove(from, moved.size());
    startSheet(ownHeading ? nullptr : &heading);
    for (const Line& line : moved)
        place(line, &heading);
    return true;
}

void PrintRenderer::addTallLine(const Line& line, const Line* repeatHeading, bool runsOn)
{
    if (line.keepWithNext) {
        m_kept.append(line);
        return;
    }
    placeKept(line, repeatHeading);
    const qreal headingHeight = repeatHeading ? repeatHeading->height : 0;
    Line rest = line;
    while (rest.height > bodyHeight() - m_used && (runsOn || rest.height > bodyHeight() - headingHeight)) {
        const qreal first = rest.firstLineHeight();
        const qreal room = bodyHeight() - m_used;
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
    place(rest, repeatHeading);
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
    return texts + sheetFoot(sheet);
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
    // The layout's units on the painter's device, and type that comes out at its size there.
    const qreal scale = painter.device()->logicalDpiY() / m_units;
    painter.scale(scale, scale);
    const auto useFace = [&](Face face) {
        QFont used = font(face);
        used.setPointSizeF(used.pointSizeF() / scale);
        painter.setFont(used);
    };
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    // Each line of a cell's text in a band as high as a line of one text, the first at the top. A
    // wrapped line keeps the space it was broken at, which takes no room at the end of the line. A
    // text of one line that its room does not hold ends in "…"; wrapped texts fit as they were laid out.
    const auto drawLines = [&](const QRectF& box, const Line& line, const QStringList& lines, Qt::Alignment align,
                               bool elide) {
        const qreal band = line.firstLineHeight();
        for (int i = 0; i < lines.size(); ++i) {
            QString shown = lines.at(i);
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
            if (elide)
                shown = elided(shown, line.face, box.width());
            painter.drawText(QRectF(box.left(), box.top() + i * line.spacing, box.width(), band), int(align) | flags, shown);
        }
    };
    qreal y = m_page.top();
    for (const Line& line : m_sheets.at(sheet)) {
        useFace(line.face);
        // Rules a little finer than a pixel of the screen, on paper too.
        painter.setPen(QPen(Qt::black, 0.5));
        switch (line.kind) {
        case Line::Text:
            drawLines(QRectF(m_page.left(), y, m_page.width(), line.height), line, line.texts.value(0), line.align, true);
            break;
        case Line::Fields: {
            const qreal width = m_page.width() / line.cells;
            for (int i = 0; i < line.texts.size(); ++i)
                drawLines(QRectF(m_page.left() + i * width, y, width - m_padding, line.height), line, line.texts.at(i),
                          line.align, line.cells > 1);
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
                drawLines(cell.adjusted(m_padding, 0, -m_padding, 0), line, line.texts.at(column),
                          line.heading ? Qt::AlignHCenter : (right ? Qt::AlignRight : Qt::AlignLeft), false);
                x += line.widths.at(column);
            }
            break;
        }
        case Line::Signatures: {
            const qreal width = m_page.width() / line.cells;
            for (int i = 0; i < line.texts.size(); ++i) {
                const QString caption = line.texts.at(i).value(0) + colon;
                const qreal left = m_page.left() + i * width;
                const qreal captionWidth = advance(line.face, caption);
                painter.drawText(QRectF(left, y, width, line.height), Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip,
                                 caption);
                const qreal baseline = y + line.height - descent(line.face);
                painter.drawLine(QPointF(left + captionWidth, baseline), QPointF(left + width - 3 * m_padding, baseline));
            }
            break;
        }
        case Line::Gap:
            break;
        }
        y += line.height;
    }
    // The number at the left of the foot, the sheet's place among the document's at the right.
    const QStringList& foot = m_feet.at(sheet);
    if (!foot.isEmpty()) {
        useFace(Face::Normal);
        const QRectF band(m_page.left(), m_page.bottom() - m_lineHeight, m_page.width(), m_lineHeight);
        if (foot.size() > 1)
            painter.drawText(band, Qt::AlignLeft | flags, elided(foot.first(), Face::Normal, band.width() / 2));
        painter.drawText(band, Qt::AlignRight | flags, foot.last());
    }
    painter.restore();
}
