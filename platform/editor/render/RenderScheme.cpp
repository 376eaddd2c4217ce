#include "RenderScheme.h"

#include "XmlHelper.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace {

const QString groupsPath = QStringLiteral("//map/report/render/colorscheme");

QString attribute(const XmlHelper& xml, const QString& path, const char* name)
{
    return xml.ReadAttribute(path, QString::fromLatin1(name)).toString();
}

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
    return mode.trimmed().toLower() == QLatin1String("cell");
}

bool RenderRule::differs() const
{
    return logic == QLatin1String("<>") || logic == QStringLiteral("＜＞");
}

bool RenderScheme::fromXml(const QString& text, RenderScheme* scheme)
{
    scheme->groups.clear();
    if (text.trimmed().isEmpty())
        return true;
    XmlHelper xml;
    xml.Initialize(99);
    if (!xml.OpenFromString(text))
        return false;
    // Older parsers counted XPath positions from 0; the lists still ask which one they have.
    const int first = xml.ParserVersion() > 3 ? 1 : 0;
    const int groupCount = xml.NodeCount(groupsPath);
    for (int g = 0; g < groupCount; ++g) {
        const QString groupPath = groupsPath + QStringLiteral("[%1]").arg(g + first);
        RenderGroup group;
        group.title = attribute(xml, groupPath, "title");
        const int ruleCount = xml.NodeCount(groupPath + QStringLiteral("/color"));
        for (int r = 0; r < ruleCount; ++r) {
            const QString rulePath = groupPath + QStringLiteral("/color[%1]").arg(r + first);
            RenderRule rule;
            rule.compare = attribute(xml, rulePath, "compare");
            rule.value = attribute(xml, rulePath, "value");
            rule.forevalue = attribute(xml, rulePath, "forevalue");
            rule.mode = attribute(xml, rulePath, "mode");
            rule.logic = attribute(xml, rulePath, "logic");
            rule.caption = attribute(xml, rulePath, "caption");
            group.rules.append(rule);
        }
        scheme->groups.append(group);
    }
    return true;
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
    xml.writeEndDocument();
    return text;
}

bool RenderScheme::parseColor(const QString& text, quint32* color)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    quint32 parsed = 0;
    if (!trimmed.contains(QLatin1Char(','))) {
        if (!parseWhole(trimmed, 0xFFFFFF, &parsed))
            return false;
        *color = parsed;
        return true;
    }
    const QStringList parts = trimmed.split(QLatin1Char(','));
    if (parts.size() > 3)
        return false;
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
    return QStringLiteral("%1,%2,%3").arg(color & 0xFF).arg((color >> 8) & 0xFF).arg((color >> 16) & 0xFF);
}

QString RenderScheme::legendText(const QString& title, const RenderRule& rule)
{
    QString text = rule.caption.trimmed().isEmpty() ? title + rule.logic + rule.compare : rule.caption;
    text.replace(QStringLiteral("＜＞"), QStringLiteral("不等于"));
    text.replace(QStringLiteral("<>"), QStringLiteral("不等于"));
    text.replace(QStringLiteral("="), QStringLiteral("等于"));
    return text;
}
