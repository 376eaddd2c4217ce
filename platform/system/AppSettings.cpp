#include "AppSettings.h"

#include <QFile>
#include <QStringList>

#include <pugixml.hpp>

namespace {

pugi::xml_node childNamed(const pugi::xml_node& parent, const QString& name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element
            && QString::fromUtf8(child.name()).compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return {};
}

} // namespace

AppSettings::AppSettings(QObject* parent)
    : QObject(parent), m_document(std::make_unique<pugi::xml_document>())
{
}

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
    const pugi::xml_parse_result result = m_document->load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!result) {
        if (error)
            *error = QStringLiteral("参数文件[%1]格式错误：%2").arg(configFile, QString::fromUtf8(result.description()));
        m_document->reset();
        return false;
    }
    if (error)
        error->clear();
    return true;
}

QVariant AppSettings::node(const QStringList& path) const
{
    pugi::xml_node current = childNamed(childNamed(*m_document, QStringLiteral("configuration")),
                                        QStringLiteral("system"));
    for (const QString& name : path) {
        if (!current || name.isEmpty())
            return {};
        current = childNamed(current, name);
    }
    if (!current)
        return {};
    return QString::fromUtf8(current.text().get());
}

QVariant AppSettings::Item(const QString& key) const
{
    const auto changed = m_changed.constFind(key.toLower());
    if (changed != m_changed.constEnd())
        return changed.value();
    return node(key.split(QLatin1Char('.')));
}

void AppSettings::setItem(const QString& key, const QVariant& value)
{
    m_changed.insert(key.toLower(), value);
}
