/*
 * Lays out the temporary folder and writes the program's configuration into it as XML. Both
 * constructors make the subfolders and then write a first configuration; a test may replace it
 * later through writeConfig(), or through writeConfigText() with any bytes. The dotted setting
 * keys are first gathered into a tree, so that keys with a common beginning end up inside one
 * shared element.
 */
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>

#include <map>

namespace {

// Settings keyed by dotted paths, written as nested elements in the order of their keys.
struct Node
{
    // A node may hold text and children at once, as with the keys "a" and "a.b"; the text is
    // written first.
    QString text;
    std::map<QString, Node> children;
};

// Recurses through the children within the open element; the writer escapes markup characters in
// the text.
void writeNode(QXmlStreamWriter& xml, const QString& name, const Node& node)
{
    xml.writeStartElement(name);
    if (!node.text.isEmpty())
        xml.writeCharacters(node.text);
    for (const auto& [childName, child] : node.children)
        writeNode(xml, childName, child);
    xml.writeEndElement();
}

} // namespace

TempProgramFolder::TempProgramFolder()
{
    ConnectionSettings database;
    database.driver = QStringLiteral("sqlite");
    // Only the path goes into the configuration; no database file is created here.
    database.file = m_dir.filePath(QStringLiteral("data.db"));
    for (const char* sub : {"temp", "selfbb", "selfPrint", "plugin", "themes", "Language"})
        QDir(m_dir.path()).mkpath(QLatin1String(sub));
    writeConfig(database);
}

TempProgramFolder::TempProgramFolder(const ConnectionSettings& database)
{
    for (const char* sub : {"temp", "selfbb", "selfPrint", "plugin", "themes", "Language"})
        QDir(m_dir.path()).mkpath(QLatin1String(sub));
    writeConfig(database);
}

QString TempProgramFolder::configFile() const
{
    return m_dir.filePath(configFileName());
}

QString TempProgramFolder::filePath(const QString& relative) const
{
    return m_dir.filePath(relative);
}

// Builds the whole document in memory before touching the file, and replaces all earlier settings:
// a key not passed again is gone.
bool TempProgramFolder::writeConfig(const ConnectionSettings& database, const QMap<QString, QString>& settings,
                                    const QString& temporaryPath)
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("configuration"));
    xml.writeStartElement(QStringLiteral("system"));

    // The password never goes into the file; a test that needs one uses a pgpass file.
    xml.writeStartElement(QStringLiteral("database"));
    xml.writeAttribute(QStringLiteral("driver"), database.driver);
    // SQLite needs only its file; a server connection gets host, port, user and name, with options
    // and passfile only when they are set.
    if (database.isSqlite()) {
        xml.writeAttribute(QStringLiteral("file"), database.file);
    } else {
        xml.writeAttribute(QStringLiteral("host"), database.host);
        xml.writeAttribute(QStringLiteral("port"), QString::number(database.port));
        xml.writeAttribute(QStringLiteral("user"), database.user);
        xml.writeAttribute(QStringLiteral("name"), database.database);
        if (!database.options.isEmpty())
            xml.writeAttribute(QStringLiteral("options"), database.options);
        if (!database.passfile.isEmpty())
            xml.writeAttribute(QStringLiteral("passfile"), database.passfile);
    }
    xml.writeEndElement();

    if (!temporaryPath.isEmpty())
        xml.writeTextElement(QStringLiteral("temporarypath"), temporaryPath);

    Node root;
    // Naming the key creates the node, so an empty settings element is written even when no
    // settings are passed.
    root.children[QStringLiteral("settings")];
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        Node* node = &root;
        // Walks down from the root, creating what is missing: "settings.a.b" leads through
        // settings and a to b, which takes the value. Empty parts are skipped, so "settings..a"
        // means the same as "settings.a".
        for (const QString& part : it.key().split(QLatin1Char('.'), Qt::SkipEmptyParts))
            node = &node->children[part];
        node->text = it.value();
    }
    // The root stands for the system element already open, so only its children are written.
    for (const auto& [name, child] : root.children)
        writeNode(xml, name, child);

    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return writeConfigText(content);
}

bool TempProgramFolder::writeConfigText(const QByteArray& content)
{
    // Truncating matters when a shorter text replaces a longer one, as the old ending would
    // otherwise remain.
    QFile file(configFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}
