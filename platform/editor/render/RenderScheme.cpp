/*
 * Converts a colour scheme between its stored XML and the list of groups with their rules, and
 * interprets the texts inside a rule. fromXml and toXml use the same element and attribute names,
 * so a name changed in one must change in the other or saved schemes lose that part. Colours stay
 * as text in the rules and pass through both directions unchecked; parseColor and colorText
 * convert them separately.
 */
#include "RenderScheme.h"

#include <QStringList>
#include <QXmlStreamWriter>

#include <climits>

#include <pugixml.hpp>

namespace {

QString attribute(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

// Writes the number only on success: empty text, a minus sign, a fraction or a value above the
// maximum leaves it untouched.
bool parseWhole(const QString& text, quint32 maximum, quint32* number)
{
    bool ok = false;
    const uint parsed = text.trimmed().toUInt(&ok);
    if (!ok || parsed > maximum)
        return false;
    *number = parsed;
    return true;
}

} // namespace

bool RenderRule::coloursCellOnly() const
{
    // Case and outer spaces are ignored, so " Cell " still limits the colour to one cell.
    return mode.trimmed().toLower() == QLatin1String("cell");
}

bool RenderRule::differs() const
{
    // Compared exactly, without trimming: "<>" with a space beside it counts as a test for
    // equality.
    return logic == QLatin1String("<>") || logic == QStringLiteral("＜＞");
}

bool RenderScheme::fromXml(const QString& text, RenderScheme* scheme)
{
    // Emptied before parsing, so text that fails to open leaves an empty scheme, not the previous
    // groups.
    scheme->groups.clear();
    if (text.trimmed().isEmpty())
        return true;
    const QByteArray bytes = text.toUtf8();
    pugi::xml_document document;
    if (!document.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_full, pugi::encoding_utf8))
        return false;
    // One walk over the document: asking for each rule by its position searched the whole
    // document again for every rule, and a long scheme took minutes to open.
    pugi::xpath_node_set groups = document.select_nodes("//map/report/render/colorscheme");
    // An XPath result has no guaranteed order; sorting restores document order, which the group
    // order depends on.
    groups.sort();
    for (const pugi::xpath_node& match : groups) {
        const pugi::xml_node node = match.node();
        RenderGroup group;
        group.title = attribute(node, "title");
        for (const pugi::xml_node color : node.children("color")) {
            RenderRule rule;
            rule.compare = attribute(color, "compare");
            rule.value = attribute(color, "value");
            rule.forevalue = attribute(color, "forevalue");
            rule.mode = attribute(color, "mode");
            rule.logic = attribute(color, "logic");
            rule.caption = attribute(color, "caption");
            group.rules.append(rule);
        }
        scheme->groups.append(group);
    }
    return true;
}

int RenderScheme::ruleCount() const
{
    qsizetype count = 0;
    for (const RenderGroup& group : groups)
        count += group.rules.size();
    return int(qMin<qsizetype>(count, INT_MAX));
}

QString RenderScheme::toXml() const
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("map"));
    xml.writeStartElement(QStringLiteral("report"));
    xml.writeStartElement(QStringLiteral("render"));
    for (const RenderGroup& group : groups) {
        xml.writeStartElement(QStringLiteral("colorscheme"));
        xml.writeAttribute(QStringLiteral("title"), group.title);
        for (const RenderRule& rule : group.rules) {
            // An empty element closes itself once its attributes are written, so the
            // writeEndElement after the loop closes the colorscheme.
            xml.writeEmptyElement(QStringLiteral("color"));
            xml.writeAttribute(QStringLiteral("compare"), rule.compare);
            xml.writeAttribute(QStringLiteral("logic"), rule.logic);
            xml.writeAttribute(QStringLiteral("value"), rule.value);
            xml.writeAttribute(QStringLiteral("forevalue"), rule.forevalue);
            xml.writeAttribute(QStringLiteral("mode"), rule.mode);
            xml.writeAttribute(QStringLiteral("caption"), rule.caption);
        }
        xml.writeEndElement();
    }
    // Also closes the map, report and render elements still open here.
    xml.writeEndDocument();
    return text;
}

bool RenderScheme::parseColor(const QString& text, quint32* color)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    quint32 parsed = 0;
    // Without a comma the text is one packed number: "255" is full red, while "256" is green 1.
    if (!trimmed.contains(QLatin1Char(','))) {
        if (!parseWhole(trimmed, 0xFFFFFF, &parsed))
            return false;
        *color = parsed;
        return true;
    }
    const QStringList parts = trimmed.split(QLatin1Char(','));
    if (parts.size() > 3)
        return false;
    // Red takes the lowest byte: "255,128,0" gives 255 + 128 × 256 = 33023, and ",128" gives 32768
    // because its empty red part counts 0.
    for (int i = 0; i < parts.size(); ++i) {
        quint32 part = 0;
        if (!parts[i].trimmed().isEmpty() && !parseWhole(parts[i], 255, &part))
            return false;
        parsed |= part << (8 * i);
    }
    *color = parsed;
    return true;
}

QString RenderScheme::colorText(quint32 color)
{
    // The reverse of the packing in parseColor: 33023 becomes "255,128,0". Bits above the lowest
    // 24 are dropped.
    return QStringLiteral("%1,%2,%3").arg(color & 0xFF).arg((color >> 8) & 0xFF).arg((color >> 16) & 0xFF);
}

QString RenderScheme::legendText(const QString& title, const RenderRule& rule)
{
    // The replacements below run on the whole label, a written caption included: "A=B" shows as
    // "A等于B". Without a caption, title "状态", logic "<>" and compare "已审核" give "状态不等于已审核".
    QString text = rule.caption.trimmed().isEmpty() ? title + rule.logic + rule.compare : rule.caption;
    text.replace(QStringLiteral("＜＞"), QStringLiteral("不等于"));
    text.replace(QStringLiteral("<>"), QStringLiteral("不等于"));
    text.replace(QStringLiteral("="), QStringLiteral("等于"));
    return text;
}
