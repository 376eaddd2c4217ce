/*
 * Reads an .xlsx package with libzip and Qt's XML stream reader into lookup tables keyed by cell
 * reference, row number and style index. open() copies the needed XML members into memory and
 * closes the archive, then parses strings, styles and the sheet in that order. The strings must
 * come first, because readSheet() swaps string indexes for their text as it meets them. A cell
 * keeps only its style index, which is looked up when a caller asks for the style. Malformed XML
 * makes a parser return false, and the parsers after it do not run.
 */
#include "XlsxReader.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// Gives the member's uncompressed bytes, or an empty array when it cannot be found, opened or read
// in full; the caller cannot tell these cases from an empty member.
QByteArray zipMemberOf(zip_t* zip, const char* member)
{
    QByteArray data;
    zip_stat_t stat;
    if (zip_stat(zip, member, 0, &stat) != 0)
        return data;
    if (zip_file_t* file = zip_fopen(zip, member, 0)) {
        data.resize(qsizetype(stat.size));
        if (zip_fread(file, data.data(), stat.size) != zip_int64_t(stat.size))
            data.clear();
        zip_fclose(file);
    }
    return data;
}

// Fonts and borders live only while the styles are parsed: a cell format names them by position,
// and their values are copied into its XlsxStyle.
struct XlsxFont
{
    QString name;
    double size = 0;
    bool bold = false;
};

struct XlsxBorder
{
    bool top = false, bottom = false, left = false, right = false;
};

} // namespace

// Attributes that are unset add nothing, and the border letters have a fixed order, so equal
// styles give equal text: font "Sans", size 10, with top and left lines gives "Sans 10
// borders:TL". The vertical alignment is left out, so styles differing only there read alike.
QString XlsxStyle::describe() const
{
    QString text = font + QLatin1Char(' ') + QString::number(size);
    if (bold)
        text += QStringLiteral(" bold");
    if (!horizontal.isEmpty())
        text += QLatin1Char(' ') + horizontal;
    QString lines;
    if (top)
        lines += u'T';
    if (bottom)
        lines += u'B';
    if (left)
        lines += u'L';
    if (right)
        lines += u'R';
    if (!lines.isEmpty())
        text += QStringLiteral(" borders:") + lines;
    return text;
}

bool XlsxReader::open(const QString& path)
{
    int error = 0;
    // The encoded path is a temporary that lives until the end of this statement, long enough for
    // the call.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return false;
    const QByteArray strings = zipMemberOf(zip, "xl/sharedStrings.xml");
    const QByteArray styles = zipMemberOf(zip, "xl/styles.xml");
    const QByteArray sheet = zipMemberOf(zip, "xl/worksheets/sheet1.xml");
    const QByteArray workbook = zipMemberOf(zip, "xl/workbook.xml");
    zip_close(zip);

    QXmlStreamReader names(workbook);
    while (!names.atEnd() && m_sheetName.isEmpty()) {
        names.readNext();
        if (names.isStartElement() && names.name() == QLatin1String("sheet"))
            m_sheetName = names.attributes().value(QLatin1String("name")).toString();
    }
    // An empty sheet member fails at once, while a missing workbook member only leaves the sheet
    // name empty.
    return !sheet.isEmpty() && readStrings(strings) && readStyles(styles) && readSheet(sheet);
}

bool XlsxReader::readStrings(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si")) {
            inItem = true;
            // One item may hold several text runs, which are joined: "Hel" and "lo" become
            // "Hello". An item without text still adds an empty string, since cells refer to items
            // by position.
            current.clear();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("t") && inItem) {
            current += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("si")) {
            m_strings << current;
            inItem = false;
        }
    }
    return !reader.hasError();
}

bool XlsxReader::readStyles(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    QList<XlsxFont> fonts;
    QList<XlsxBorder> borders;
    // The container being read. Element names recur between containers: cellStyleXfs also holds xf
    // elements, and counting those would shift the indexes that cells use into m_styles.
    QString section;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto name = reader.name();
        const auto attributes = reader.attributes();
        if (name == QLatin1String("fonts") || name == QLatin1String("borders") || name == QLatin1String("cellXfs")
            || name == QLatin1String("cellStyleXfs"))
            section = name.toString();
        else if (section == QLatin1String("fonts") && name == QLatin1String("font"))
            fonts.append(XlsxFont());
        else if (section == QLatin1String("fonts") && name == QLatin1String("b"))
            fonts.last().bold = true;
        else if (section == QLatin1String("fonts") && name == QLatin1String("sz"))
            fonts.last().size = attributes.value(QLatin1String("val")).toDouble();
        else if (section == QLatin1String("fonts") && name == QLatin1String("name"))
            fonts.last().name = attributes.value(QLatin1String("val")).toString();
        else if (section == QLatin1String("borders") && name == QLatin1String("border"))
            borders.append(XlsxBorder());
        else if (section == QLatin1String("borders") && !attributes.value(QLatin1String("style")).isEmpty()) {
            XlsxBorder& b = borders.last();
            (name == QLatin1String("top") ? b.top : name == QLatin1String("bottom") ? b.bottom
                                                : name == QLatin1String("left")     ? b.left
                                                                                    : b.right) = true;
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf")) {
            XlsxStyle style;
            // fontId="1" takes the second font. A missing id converts to 0, the first font, and
            // value() gives a default font for an index out of range.
            const XlsxFont font = fonts.value(attributes.value(QLatin1String("fontId")).toInt());
            style.font = font.name;
            style.size = font.size;
            style.bold = font.bold;
            const XlsxBorder border = borders.value(attributes.value(QLatin1String("borderId")).toInt());
            style.top = border.top;
            style.bottom = border.bottom;
            style.left = border.left;
            style.right = border.right;
            m_styles.append(style);
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("alignment")) {
            // The alignment element is nested in its xf, so it belongs to the style appended last.
            m_styles.last().horizontal = attributes.value(QLatin1String("horizontal")).toString();
            m_styles.last().vertical = attributes.value(QLatin1String("vertical")).toString();
        }
    }
    return !reader.hasError();
}

bool XlsxReader::readSheet(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    // ref and shared carry over from a cell's start tag to the value element inside it.
    QString ref;
    XlsxCell cell;
    bool shared = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto attributes = reader.attributes();
            if (reader.name() == QLatin1String("sheetFormatPr")) {
                m_defaultHeight = attributes.value(QLatin1String("defaultRowHeight")).toDouble();
            } else if (reader.name() == QLatin1String("row") && attributes.hasAttribute(QLatin1String("ht"))) {
                m_heights[attributes.value(QLatin1String("r")).toInt()] = attributes.value(QLatin1String("ht")).toDouble();
            } else if (reader.name() == QLatin1String("c")) {
                ref = attributes.value(QLatin1String("r")).toString();
                cell = {};
                cell.style = attributes.value(QLatin1String("s")).toInt();
                const auto type = attributes.value(QLatin1String("t"));
                shared = type == QLatin1String("s");
                // A cell without a type attribute is a number.
                cell.number = type.isEmpty() || type == QLatin1String("n");
                // Stored before any value is seen, so a blank cell that only carries a style is
                // still found by has() and style().
                m_cells[ref] = cell;
            } else if (reader.name() == QLatin1String("v")) {
                const QString value = reader.readElementText();
                // For a shared cell the value is an index: 5 gives the sixth string, and an index
                // out of range gives empty text.
                m_cells[ref].text = shared ? m_strings.value(value.toInt()) : value;
            } else if (reader.name() == QLatin1String("mergeCell")) {
                m_merges << attributes.value(QLatin1String("ref")).toString();
            }
        }
    }
    // After an error, whatever was read before it stays in the tables.
    return !reader.hasError();
}
