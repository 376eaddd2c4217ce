#include "LanguageTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

namespace {

bool loadXml(const QString& path, pugi::xml_document& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bool(document.load_buffer(bytes.constData(), size_t(bytes.size())));
}

void collect(const pugi::xml_node& node, const QString& prefix, QHash<QString, QString>& texts)
{
    bool hasElements = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        hasElements = true;
        collect(child, prefix + QLatin1Char('/') + QString::fromUtf8(child.name()), texts);
    }
    if (!hasElements && !prefix.isEmpty())
        texts.insert(prefix, QString::fromUtf8(node.text().get()));
}

} // namespace

void LanguageTexts::clear()
{
    m_texts.clear();
    m_fileName.clear();
}

bool LanguageTexts::describe(const QString& path, QString* alias, QString* name)
{
    pugi::xml_document document;
    if (!loadXml(path, document))
        return false;
    const pugi::xml_node node = document.child("language").child("information").child("name");
    if (!node)
        return false;
    if (alias)
        *alias = QString::fromUtf8(node.attribute("alias").value());
    if (name)
        *name = QString::fromUtf8(node.text().get());
    return true;
}

bool LanguageTexts::loadFile(const QString& path)
{
    pugi::xml_document document;
    if (!loadXml(path, document))
        return false;
    const pugi::xml_node root = document.child("language");
    if (!root)
        return false;
    collect(root, QString(), m_texts);
    m_fileName = QFileInfo(path).fileName();
    return true;
}

bool LanguageTexts::load(const QString& languageFolder, const QString& setting, QString* error)
{
    clear();
    // The setting is a file name; a path in it never leads out of the language folder.
    const QString wanted = QFileInfo(setting.trimmed()).fileName();
    if (wanted.isEmpty())
        return true;
    const QDir folder(languageFolder);
    QString path;
    if (QFileInfo(folder.filePath(wanted)).isFile()) {
        path = folder.filePath(wanted);
    } else {
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        for (const QString& file : files) {
            QString alias;
            if (describe(folder.filePath(file), &alias, nullptr) && alias == setting.trimmed()) {
                path = folder.filePath(file);
                break;
            }
        }
    }
    if (path.isEmpty() || !loadFile(path)) {
        if (error)
            *error = QStringLiteral("找不到语言文件[%1]").arg(setting.trimmed());
        return false;
    }
    return true;
}

QString LanguageTexts::text(const QString& key, const QString& defaultText) const
{
    const auto found = m_texts.constFind(key);
    return found == m_texts.constEnd() ? defaultText : found.value();
}
