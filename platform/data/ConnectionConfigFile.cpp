/*
 * Turns the database element of an XML configuration file into ConnectionSettings and converts the
 * paths written there. read makes its checks in turn, from finding the file to the values of the
 * chosen driver; the first that fails fills in the error text and ends the reading. resolvePath
 * makes a written path one the program can open, and keptPath goes the other way.
 */
#include "ConnectionConfigFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

namespace {

QString attr(const pugi::xml_node& node, const char* name)
{
    // pugixml gives an empty value for an absent attribute, so callers see absent and blank alike.
    return QString::fromUtf8(node.attribute(name).value()).trimmed();
}

// Why the server element is refused when it writes a secret in clear (every user of the
// installation reads this file); empty when it doesn't. Of libpq's connection keys only password
// (the login) and sslpassword (the client key's passphrase) carry one; passfile, sslkey and service
// name files that keep their secret under their own permissions, and are allowed.
QString secretIn(const pugi::xml_node& node, const QString& options)
{
    const QString loginPassword =
        QStringLiteral("a database password is not kept in the configuration file; "
                       "name a pgpass file with the attribute passfile or set PGPASSWORD");
    // Tests that the attribute is there, whatever its value: an empty password attribute is
    // refused too.
    if (node.attribute("password"))
        return loginPassword;
    // Split the way libpq will read it, so the word password inside another key's quoted value is
    // not taken for a key.
    for (const auto& [key, value] : ConnectionSettings::optionPairs(options)) {
        Q_UNUSED(value)
        if (key == QLatin1String("password"))
            return loginPassword + QStringLiteral(" (options: password)");
        if (key == QLatin1String("sslpassword"))
            return QStringLiteral("the passphrase of the client key is not kept in the configuration file "
                                  "(options: sslpassword); keep the key file unencrypted and readable by its owner only");
    }
    return QString();
}

} // namespace

QString ConnectionConfigFile::resolvePath(QString path, const QString& configFolder)
{
    // Replaced before the relative test: a path that begins with %app.path% is absolute by then
    // and configFolder plays no part.
    path.replace(QLatin1String("%app.path%"), QCoreApplication::applicationDirPath(), Qt::CaseInsensitive);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path))
        path = QDir(configFolder).filePath(path);
    return QDir::cleanPath(path);
}

QString ConnectionConfigFile::keptPath(const QString& given, const QString& path, const QString& configFolder)
{
    // The copy serves only the test for an absolute path; a path returned as given keeps its
    // backslashes.
    QString plain = given;
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (given.contains(QLatin1String("%app.path%"), Qt::CaseInsensitive) || QDir::isAbsolutePath(plain))
        return given;
    // For /opt/app/data/a.db and the folder /opt/app/conf this gives ../data/a.db, which
    // resolvePath turns back into the first path.
    return QDir(configFolder).relativeFilePath(path);
}

bool ConnectionConfigFile::read(const QString& configFile, ConnectionSettings* settings, QString* error)
{
    QFile file(configFile);
    if (configFile.isEmpty() || !QFileInfo(configFile).isFile()) {
        *error = QStringLiteral("configuration file not found: %1").arg(configFile);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read configuration file %1: %2").arg(configFile, file.errorString());
        return false;
    }
    const QByteArray content = file.readAll();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(content.constData(), size_t(content.size()));
    if (!parsed) {
        *error = QStringLiteral("configuration file %1 is not valid XML: %2 at byte %3")
                     .arg(configFile, QString::fromUtf8(parsed.description()))
                     .arg(qint64(parsed.offset));
        return false;
    }
    const pugi::xml_node node = doc.select_node("/configuration/system/database").node();
    if (!node) {
        *error = QStringLiteral("configuration file %1 has no /configuration/system/database element").arg(configFile);
        return false;
    }

    // Filled aside and handed over only at the end, so a refused file leaves the caller's settings
    // as they were.
    ConnectionSettings s;
    // Relative paths in the file start from its own folder, not from the directory the program was
    // started in.
    const QString folder = QFileInfo(configFile).absolutePath();
    // isSqlite and isPgsql compare exactly, so the lower case is what lets a driver written as
    // PgSQL match.
    s.driver = attr(node, "driver").toLower();
    if (s.isSqlite()) {
        const QString path = attr(node, "file");
        if (path.isEmpty()) {
            *error = QStringLiteral("configuration file %1: the database element names no file").arg(configFile);
            return false;
        }
        s.file = resolvePath(path, folder);
    } else if (s.isPgsql()) {
        s.options = attr(node, "options");
        const QString secret = secretIn(node, s.options);
        // The reason names the key and not its value, so the password itself does not get into the
        // error text.
        if (!secret.isEmpty()) {
            *error = QStringLiteral("configuration file %1: %2").arg(configFile, secret);
            return false;
        }
        s.host = attr(node, "host");
        s.user = attr(node, "user");
        s.database = attr(node, "name");
        const QString port = attr(node, "port");
        // Without a port attribute the default of ConnectionSettings, 5432, stays.
        if (!port.isEmpty()) {
            bool ok = false;
            s.port = port.toInt(&ok);
            // ok catches text such as 54a; the range catches numbers that convert but are no port,
            // such as 0 or 70000.
            if (!ok || s.port <= 0 || s.port > 65535) {
                *error = QStringLiteral("configuration file %1: invalid database port \"%2\"").arg(configFile, port);
                return false;
            }
        }
        const QString passfile = attr(node, "passfile");
        // An empty text is left alone because resolvePath would make the configuration folder
        // itself of it.
        if (!passfile.isEmpty())
            s.passfile = resolvePath(passfile, folder);
    } else {
        *error = QStringLiteral("configuration file %1: unknown database driver \"%2\" (expected sqlite or pgsql)")
                     .arg(configFile, attr(node, "driver"));
        return false;
    }
    *settings = s;
    return true;
}
