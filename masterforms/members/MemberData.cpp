/*
 * Reads member cards, holds a member's row and reads a program's numeric option, straight from the
 * database on each call. Both card lookups share one query and differ just in their condition;
 * lockMember() relies on a transaction that the caller has already begun.
 */
#include "MemberData.h"

#include "CommandLine.h"
#include "ControlCodes.h"
#include "Database.h"
#include "Dialect.h"
#include "ParameterCollection.h"
#include "ValueConverter.h"

#include <QWidget>

namespace MemberData {

namespace {

Card cardWhere(Database& db, const QString& condition, const QString& name, const QVariant& value, QString* error)
{
    Card card;
    // The condition is joined in as text, so it must be fixed text with one placeholder, named by
    // `name`. Where several usable cards match, the order makes the one with the lowest member id
    // win.
    const Recordset rs = db.Command(QStringLiteral("select 会员ID,往来ID,会员卡号,会员名称 from pdmhy where inactive=1 and ")
                                    + condition + QStringLiteral(" order by 会员ID"))
                             .bind(name, value)
                             .Recordset();
    // Set before the empty test, so that a caller can tell "no card" (empty text) from a failed
    // query.
    if (error)
        *error = db.Errors().Description();
    if (!rs.isValid() || rs.IsEmpty())
        return card;
    card.found = true;
    card.memberId = ValueConverter::ToLong(rs.Fields(QStringLiteral("会员ID")));
    card.partnerId = ValueConverter::ToLong(rs.Fields(QStringLiteral("往来ID")));
    card.cardNumber = ValueConverter::ToText(rs.Fields(QStringLiteral("会员卡号")));
    card.memberName = ValueConverter::ToText(rs.Fields(QStringLiteral("会员名称")));
    return card;
}

} // namespace

Card cardByNumber(Database& db, const QString& cardNumber, QString* error)
{
    return cardWhere(db, QStringLiteral("会员卡号=:card"), QStringLiteral("card"), cardNumber, error);
}

Card cardOfPartner(Database& db, qint64 partnerId, QString* error)
{
    return cardWhere(db, QStringLiteral("往来ID=:partner"), QStringLiteral("partner"), partnerId, error);
}

bool lockMember(Database& db, qint64 memberId, bool* usable, QString* error)
{
    const QVariant inactive = db.Command(QStringLiteral("select inactive from pdmhy where 会员ID=:id") + db.dialect().forUpdate())
                                  .bind(QStringLiteral("id"), memberId)
                                  .Scalar();
    *usable = ValueConverter::ToDouble(inactive) != 0;
    // A missing row is not a failure: the result is true and *usable carries the answer.
    if (db.Errors().isEmpty())
        return true;
    *error = db.Errors().Description();
    return false;
}

QString numericProgramOption(Database& db, int progId, const QString& option, QString* error)
{
    const Recordset rs = db.Command(QStringLiteral("SELECT progName,progCommandLine From xt_objects Where ProgID=:id"))
                             .bind(QStringLiteral("id"), progId)
                             .Recordset();
    if (error)
        *error = db.Errors().Description();
    if (!rs.isValid() || rs.IsEmpty())
        return QString();
    CommandLine options;
    options.Parse(ValueConverter::ToText(rs.Fields(QStringLiteral("progCommandLine"))));
    // Empty text is kept for a missing option, so callers can test isEmpty(), as
    // MemberLedgerForm::initCard() does.
    if (!options.Exists(option))
        return QString();
    return ValueConverter::NumberText(ValueConverter::leadingNumber(options.Item(option).Value()));
}


} // namespace MemberData
