#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class Database;
class SqlCommand;
class SystemObject;

// Which partners a picker may offer: active ones filed under a contact type without sub-types,
// of the kinds and under the contact-type code asked for, and, where the system's settings limit
// users to the partners of their own staff, only those. Every value is bound.
namespace PartnerFilter {

// Comma-separated employee ids whose partners this user sees; empty: no restriction.
QString visibleStaff(SystemObject* system);

// Whole numbers of a comma-separated text; false when a part is no whole number.
bool numbersOf(const QString& text, QList<int>& numbers);

// " in(:p0,:p1,…)" with the numbers bound under the prefix and their position.
QString inList(const QString& prefix, const QList<int>& numbers, QVariantMap& values);

// The conditions on vtpdmwldw (named A), starting with " where". kinds: a comma-separated list
// of partner kinds, empty for every kind; typePrefix: a contact-type code, empty for every type.
// A staff or kind list that is no list of numbers offers nothing rather than reaching the statement.
QString conditions(Database& db, const QString& staff, const QString& kinds, const QString& typePrefix,
                   QVariantMap& values);

// The same conditions as one predicate, without " where": for a statement that reads beyond the
// partners offered and asks of each row whether its partner is.
QString condition(Database& db, const QString& staff, const QString& kinds, const QString& typePrefix,
                  QVariantMap& values);

void bindAll(SqlCommand& command, const QVariantMap& values);

} // namespace PartnerFilter
