#pragma once

#include <QString>
#include <QStringList>

#include "Database.h"
#include "PlateKeyIndex.h"

// The index on the plate's key of pdmcar as the builds in shops left it, for the upgrade's tests
// and benchmarks: step 087's (written out in its files with upper() and two blanks) and step 088's
// (the key of a plate's first twenty characters, spelt flat), both named pdmcar_plate_key.
namespace EarlierPlateIndex {

enum class Build { Step087, Step088 };

// The expression the build's index and its look-ups compared, as that build spelt it.
inline QString keyExpression(Build build, const QString& column)
{
    if (build == Build::Step087)
        return QStringLiteral("upper(replace(replace(%1,' ',''),'\u3000',''))").arg(column);
    constexpr char16_t blanks[] = {0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
                                   0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                   0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    const QString lowerLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString removed;
    for (const char16_t blank : blanks)
        removed.append(QChar(blank));
    const QString lower = QLatin1Char('\'') + lowerLetters + QLatin1Char('\'');
    removed = QLatin1Char('\'') + removed + lowerLetters + QLatin1Char('\'');
    QStringList parts;
    for (int i = 1; i <= 20; ++i) {
        const QString character = QStringLiteral("substr(%1,%2,1)").arg(column).arg(i);
        parts << QStringLiteral("substr('%1',length(rtrim(replace(%2,%3,'#'),%2)),1)")
                         .arg(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), lower, character)
                     + QStringLiteral("||trim(%1,%2)").arg(character, removed);
    }
    parts << QStringLiteral("substr(%1,21)").arg(column);
    return QLatin1Char('(') + parts.join(QStringLiteral("||")) + QLatin1Char(')');
}

// The set as the build left it, its rows as they are: today's index gone, the build's in its
// place, and the steps after the build's not recorded, for the upgrade to apply. False with *error.
inline bool putBack(Database& db, Build build, QString* error)
{
    QStringList statements{QStringLiteral("DROP INDEX %1").arg(PlateKeyIndex::Name),
                           QStringLiteral("CREATE INDEX %1 ON pdmcar (%2)")
                               .arg(PlateKeyIndex::Earlier, keyExpression(build, QStringLiteral("车牌号"))),
                           QStringLiteral("DELETE FROM xt_upgrade WHERE version = '089'")};
    if (build == Build::Step087)
        statements << QStringLiteral("DELETE FROM xt_upgrade WHERE version = '088'");
    for (const QString& sql : statements) {
        if (db.Command(sql).Execute() < 0) {
            *error = sql.left(200) + QStringLiteral(": ") + db.Errors().detail();
            return false;
        }
    }
    return true;
}

} // namespace EarlierPlateIndex
