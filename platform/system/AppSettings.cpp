/*
 * Answers settings from an XML file held in memory as a pugixml document. Item looks in m_changed
 * first and then walks the document by the parts of the key, while node walks the document only
 * and so does not see values given to setItem. load empties both stores, so setItem has to come
 * after it to last. Until a load succeeds, the document is empty and lookups in it give null.
 */
#include "AppSettings.h"

#include <QFile>
#include <QStringList>

#include <pugixml.hpp>

#include <algorithm>

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether an element's name is `name` without regard to case. Plain ASCII on both sides, the
// usual case, is compared in place; anything else through Qt's case folding.
bool sameName(const char* element, QStringView name, bool asciiName)
{
    if (asciiName) {
        qsizetype i = 0;
        for (; element[i] != '\0'; ++i) {
            const auto c = static_cast<unsigned char>(element[i]);
            // A name with a non-ASCII byte goes to Qt after all, since such a character can fold
            // to an ASCII letter (the Kelvin sign to k).
            if (c >= 0x80)
                return QString::fromUtf8(element).compare(name, Qt::CaseInsensitive) == 0;
            if (i >= name.size())
                return false;
            const char16_t n = name[i].unicode();
            const auto lower = [](char16_t x) { return x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x; };
            if (lower(char16_t(c)) != lower(n))
                return false;
        }
        // The element's name has ended; "them" matches up to here against "theme" but stops at 4
        // of 5 characters, so it is refused.
        return i == name.size();
    }
    return QString::fromUtf8(element).compare(name, Qt::CaseInsensitive) == 0;
}

// The first match in document order wins and later duplicates are ignored. A null parent has no
// children, so a missing level simply yields another null node.
pugi::xml_node childNamed(const pugi::xml_node& parent, QStringView name)
{
    const bool asciiName = isAscii(name);
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && sameName(child.name(), name, asciiName))
            return child;
    }
    return {};
}

pugi::xml_node systemNode(const pugi::xml_document& document)
{
    return childNamed(childNamed(document, u"configuration"), u"system");
}

// Keeps a missing element (null QVariant) apart from one that is present but empty (empty string).
QVariant textOf(const pugi::xml_node& node)
{
    if (!node)
        return {};
    return QString::fromUtf8(node.text().get());
}

} // namespace

AppSettings::AppSettings(QObject* parent)
    : QObject(parent), m_document(std::make_unique<pugi::xml_document>())
{
}

// Defined here because unique_ptr needs the complete pugi::xml_document to delete it, and the
// header only declares that class.
AppSettings::~AppSettings() = default;

bool AppSettings::load(const QString& configFile, QString* error)
{
    m_document->reset();
    m_changed.clear();
    QFile file(configFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法打开参数文件[%1]").arg(configFile);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // load_buffer parses its own copy, so the document does not depend on bytes after the return.
    const pugi::xml_parse_result result = m_document->load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!result) {
        if (error)
            *error = QStringLiteral("参数文件[%1]格式错误：%2").arg(configFile, QString::fromUtf8(result.description()));
        // pugixml keeps what it parsed before the error; without this reset, half a file would
        // answer lookups.
        m_document->reset();
        return false;
    }
    if (error)
        error->clear();
    return true;
}

QVariant AppSettings::node(const QStringList& path) const
{
    pugi::xml_node current = systemNode(*m_document);
    for (const QString& name : path) {
        if (!current || name.isEmpty())
            return {};
        current = childNamed(current, name);
    }
    return textOf(current);
}

QVariant AppSettings::Item(const QString& key) const
{
    const auto changed = m_changed.constFind(key.toLower());
    if (changed != m_changed.constEnd())
        return changed.value();
    // The key's parts, empty ones included, walked as node() walks a list of them.
    pugi::xml_node current = systemNode(*m_document);
    // "settings.theme" has its dot at 8, giving "settings", then goes on from 9 to "theme". An
    // empty key or a trailing dot yields an empty name and so null.
    const QStringView rest(key);
    qsizetype from = 0;
    while (true) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'), from);
        const QStringView name = rest.mid(from, dot < 0 ? -1 : dot - from);
        if (!current || name.isEmpty())
            return {};
        current = childNamed(current, name);
        if (dot < 0)
            break;
        from = dot + 1;
    }
    return textOf(current);
}

void AppSettings::setItem(const QString& key, const QVariant& value)
{
    m_changed.insert(key.toLower(), value);
}

#include "moc_AppSettings.cpp"
