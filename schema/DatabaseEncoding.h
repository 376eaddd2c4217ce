#pragma once

#include <QString>

#include <optional>

class Database;

// Which server databases can hold an account set. The set's text is Chinese, and the schema's
// statements name characters beyond Latin-1 (the blanks the plate's key takes out): a database in
// UTF8 holds them, and so does one in SQL_ASCII, which stores the bytes it is given as they are
// (older shops' servers, made under the C locale without an encoding). Any other encoding (LATIN1
// and the like) refuses them at the first such row, part way through a build or an upgrade.
namespace DatabaseEncoding {

// The encoding of the server database `name` (the connection's own when empty) by the server's
// name for it ("UTF8", "LATIN1"); nothing when it could not be read (db.Errors() says why).
std::optional<QString> of(Database& db, const QString& name = QString());
// The database CREATE DATABASE copies when it names no template: a new set's database has its encoding.
inline const QString NewDatabaseTemplate = QStringLiteral("template1");
bool holdsSets(const QString& encoding);

enum class Use { Create, Upgrade };
// Words of our own refusing the database `name` in `encoding` for the use, saying how to make one
// in UTF8.
QString refusalText(const QString& name, const QString& encoding, Use use);
// Words refusing a set in its own database `name` where a new database would be in `encoding`.
QString newDatabaseRefusalText(const QString& name, const QString& encoding);

} // namespace DatabaseEncoding
