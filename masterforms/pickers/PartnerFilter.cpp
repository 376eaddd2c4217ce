/*
 * Turns a picker's staff, kind and type restrictions into the text of a where clause plus a map of
 * values to bind. visibleStaff reads the staff list from the system; condition checks such lists
 * with numbersOf and writes them through inList, and conditions puts " where " in front. The
 * caller sets the text into its statement and then hands the same map to bindAll, so text and map
 * must stay together.
 */
#include "PartnerFilter.h"

#include "Database.h"
#include "Dialect.h"
#include "MessageTexts.h"
#include "Setting.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

namespace PartnerFilter {

// The two settings are independent: with both on, the two message texts are joined by a comma.
// Without a system the result is empty, which condition reads as no restriction.
QString visibleStaff(SystemObject* system)
{
    QString staff;
    if (!system)
        return staff;
    auto on = [system](const char* key) {
        return ValueConverter::ToLong(system->Setting(QString::fromLatin1(key), QStringLiteral("system")).Value()) == 1;
    };
    if (on("isxsyglkh"))
        staff = system->MessageTexts()->Item(2012);
    if (on("iscgyglgys")) {
        const QString buyers = system->MessageTexts()->Item(2016);
        staff = staff.isEmpty() ? buyers : staff + QLatin1Char(',') + buyers;
    }
    // An empty second text leaves a comma at the end: "3,5" joined with nothing gives "3,5," and
    // is cut back to "3,5".
    while (staff.endsWith(QLatin1Char(',')))
        staff.chop(1);
    return staff;
}

// "4, 7" gives 4 and 7, as parts are trimmed and empty ones skipped. "4,x" returns false with 4
// already in numbers, and a text of commas alone returns true with no numbers, so callers test
// both the result and the list.
bool numbersOf(const QString& text, QList<int>& numbers)
{
    numbers.clear();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (!ok)
            return false;
        numbers.append(number);
    }
    return true;
}

// Prefix "s" with 4 and 7 gives " in(:s0,:s1)" and the values s0=4, s1=7. Each list in one
// statement needs its own prefix, since a repeated name would overwrite the earlier value. An
// empty list would give " in()", so callers rule it out first.
QString inList(const QString& prefix, const QList<int>& numbers, QVariantMap& values)
{
    QStringList holders;
    for (int i = 0; i < numbers.size(); ++i) {
        const QString name = prefix + QString::number(i);
        holders.append(QLatin1Char(':') + name);
        values.insert(name, numbers.at(i));
    }
    return QStringLiteral(" in(%1)").arg(holders.join(QLatin1Char(',')));
}

QString conditions(Database& db, const QString& staff, const QString& kinds, const QString& typePrefix,
                   QVariantMap& values)
{
    return QStringLiteral(" where ") + condition(db, staff, kinds, typePrefix, values);
}

QString condition(Database& db, const QString& staff, const QString& kinds, const QString& typePrefix,
                  QVariantMap& values)
{
    QString where = QStringLiteral("A.是否明细=1 and A.是否停用=0");
    if (!staff.isEmpty()) {
        // numbersOf must run before isEmpty is asked, as it fills the list; && keeps that order. A
        // bad or empty list becomes 1=0, which matches no row.
        QList<int> employees;
        where += numbersOf(staff, employees) && !employees.isEmpty()
                     ? QStringLiteral(" and A.往来ID in(select 往来ID from pdmwlxsy where 销售员ID")
                           + inList(QStringLiteral("s"), employees, values) + QLatin1Char(')')
                     : QStringLiteral(" and 1=0");
    }
    if (!kinds.isEmpty()) {
        QList<int> numbers;
        where += numbersOf(kinds, numbers) && !numbers.isEmpty()
                     ? QStringLiteral(" and A.属性") + inList(QStringLiteral("k"), numbers, values)
                     : QStringLiteral(" and 1=0");
    }
    if (!typePrefix.isEmpty()) {
        where += QStringLiteral(" and 类型编码 like :kindprefix") + db.dialect().likeEscape();
        // Wildcards within the code are escaped before the closing % is added, so "01" finds the
        // codes that begin with 01 and a % in the code stands for itself.
        values.insert(QStringLiteral("kindprefix"), Dialect::escapeLike(typePrefix) + QLatin1Char('%'));
    }
    return where;
}

void bindAll(SqlCommand& command, const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
}

} // namespace PartnerFilter
