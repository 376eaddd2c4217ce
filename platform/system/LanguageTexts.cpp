#include "LanguageTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <vector>

namespace {

bool loadXml(const QString& path, pugi::xml_document& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bool(document.load_buffer(bytes.constData(), size_t(bytes.size())));
}

// Every leaf element's text under its path below the root, in one pass over the tree: the path is
// one buffer that grows and shrinks with the depth, so a deep file costs no more than a wide one.
// False when the elements nest deeper than LanguageTexts::maxDepth.
bool collect(const pugi::xml_node& root, QHash<QString, QString>& texts)
{
    struct Level
    {
        pugi::xml_node child;  // the next element to visit at this level
        qsizetype pathLength;  // the length of the parent's path, which this level's names extend
    };
    QString path;
    std::vector<Level> levels;
    auto firstElement = [](pugi::xml_node node) {
        while (node && node.type() != pugi::node_element)
            node = node.next_sibling();
        return node;
    };
    levels.push_back({firstElement(root.first_child()), 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (!level.child) {
            levels.pop_back();
            continue;
        }
        const pugi::xml_node node = level.child;
        level.child = firstElement(node.next_sibling());
        path.truncate(level.pathLength);
        path += QLatin1Char('/') + QString::fromUtf8(node.name());
        const pugi::xml_node inner = firstElement(node.first_child());
        if (!inner) {
            texts.insert(path, QString::fromUtf8(node.text().get()));
            continue;
        }
        if (qsizetype(levels.size()) >= LanguageTexts::maxDepth)
            return false;
        levels.push_back({inner, path.size()});
    }
    return true;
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

bool LanguageTexts::loadFile(const QString& path, QString* error)
{
    pugi::xml_document document;
    const pugi::xml_node root = loadXml(path, document) ? document.child("language") : pugi::xml_node();
    if (!root)
        return false;
    if (!collect(root, m_texts)) {
        m_texts.clear();
        *error = QStringLiteral("语言文件[%1]的元素嵌套超过%2层，不能读取").arg(QFileInfo(path).fileName()).arg(maxDepth);
        return false;
    }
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
    QString failure = QStringLiteral("找不到语言文件[%1]").arg(setting.trimmed());
    if (path.isEmpty() || !loadFile(path, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

QString LanguageTexts::text(const QString& key, const QString& defaultText) const
{
    const auto found = m_texts.constFind(key);
    return found == m_texts.constEnd() ? defaultText : found.value();
}
