/*
 * Reads a server database's encoding from the PostgreSQL catalogue, judges whether it can hold a
 * set, and words the refusal. The functions share no state: the caller passes the answer of one to
 * the next.
 */
#include "DatabaseEncoding.h"

#include "Database.h"

namespace DatabaseEncoding {

namespace {

const QString MakeInUtf8 = QStringLiteral("CREATE DATABASE 数据库名 ENCODING 'UTF8' TEMPLATE template0");

} // namespace

std::optional<QString> of(Database& db, const QString& name)
{
    // current_database() is an SQL call and must stand in the statement's text; a given name
    // travels as a bound value, so its quotes need no escaping.
    const QString database = name.isEmpty() ? QStringLiteral("current_database()") : QStringLiteral(":name");
    SqlCommand query = db.Command(
        QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = %1").arg(database));
    if (!name.isEmpty())
        query.bind(QStringLiteral(":name"), name);
    const QVariant encoding = query.Scalar();
    if (!db.Errors().isEmpty())
        return std::nullopt;
    // A null result becomes an empty string, which holdsSets() refuses.
    return encoding.toString();
}

bool holdsSets(const QString& encoding)
{
    return encoding == QLatin1String("UTF8") || encoding == QLatin1String("SQL_ASCII");
}

QString refusalText(const QString& name, const QString& encoding, Use use)
{
    if (use == Use::Upgrade)
        return QStringLiteral("服务器上的数据库[%1]的编码是%2，存不下帐套的中文，升级没有进行：请在服务器上用 %3"
                              " 建立UTF8编码的数据库，把帐套移入其中再升级")
            .arg(name, encoding, MakeInUtf8);
    // One arg() call with three values fills the places in a single pass, so a %1 inside a
    // database name is not replaced again.
    return QStringLiteral("服务器上的数据库[%1]的编码是%2，存不下帐套的中文，帐套没有建立：请在服务器上用 %3"
                          " 建立UTF8编码的数据库，连接它再建帐套")
        .arg(name, encoding, MakeInUtf8);
}

QString newDatabaseRefusalText(const QString& name, const QString& encoding)
{
    return QStringLiteral("服务器新建的数据库沿用 %1 的编码%2，帐套数据库[%3]存不下帐套的中文，帐套没有建立："
                          "请先把 %1 改建为UTF8编码（删去后用 CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0"
                          " IS_TEMPLATE true 重建），再建帐套")
        .arg(NewDatabaseTemplate, encoding, name);
}

} // namespace DatabaseEncoding
