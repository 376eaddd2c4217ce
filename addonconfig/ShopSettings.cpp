/*
 * Reads and writes the shop-wide settings, which lie in three different tables, with bound SQL
 * statements. read() and write() share the keys declared at the top, so both address the same
 * rows. Each statement has its own check, and the first failure leaves through fail(), which keeps
 * the database's message for lastError(). write() puts its updates under one transaction guard and
 * reports success after the commit.
 */
#include "ShopSettings.h"

#include "Database.h"
#include "ProgramNumbers.h"
#include "SqlCommand.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"

namespace {

const QString reminderSection = QStringLiteral("COP");
const QString reminderKey = QStringLiteral("byyj");
const QString dispatchAttribute = QStringLiteral("员工多选");
const QString dispatchCaption = QStringLiteral("合并显示");

// The three programs whose forms fetch a line's default price.
const QString priceProgramsCondition = QStringLiteral("ProgID IN (:order, :settlement, :quotation)");

// Hands back the command it was given, so that a caller can go straight on to Scalar() or
// Execute(). The placeholder names have to match those in priceProgramsCondition.
SqlCommand& bindPricePrograms(SqlCommand& command)
{
    return command.bind(QStringLiteral(":order"), ProgramNumber::RepairOrder)
        .bind(QStringLiteral(":settlement"), ProgramNumber::Settlement)
        .bind(QStringLiteral(":quotation"), ProgramNumber::Quotation);
}

// A null value becomes an empty text, so a missing reminder row shows as an empty field and not as
// an error.
QString shopSettingText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// The false result lets a caller write "return fail()". In write() the message is thus copied
// before the transaction guard is destroyed.
bool ShopSettings::fail()
{
    m_error = m_db.Errors().Description();
    return false;
}

bool ShopSettings::read(Values* values)
{
    m_error.clear();
    *values = Values();
    SqlCommand days = m_db.Command(QStringLiteral(
        "SELECT item_value FROM xt_accinformation WHERE system_code = :section AND item_code = :key"));
    days.bind(QStringLiteral(":section"), reminderSection).bind(QStringLiteral(":key"), reminderKey);
    // An empty text does not tell a missing row from a failed query, so the error list is asked
    // after the call.
    values->reminderDays = shopSettingText(days.Scalar());
    if (!m_db.Errors().isEmpty())
        return fail();

    // Ticked only when every one of the three forms takes the customer's latest price: any other
    // mode (a price rule of its own, the list price) is what a save with the box clear would end.
    SqlCommand prices = m_db.Command(QStringLiteral("SELECT COUNT(*) FROM xt_objects WHERE fetchPrice = :latest AND ")
                                     + priceProgramsCondition);
    prices.bind(QStringLiteral(":latest"), latestCustomerPriceMode);
    // Modes 4, 4, 6 count 2 and leave the flag false; 4, 4, 4 count 3 and set it. The comparison
    // presumes one row per program.
    values->lastCustomerPrice = ValueConverter::leadingNumber(shopSettingText(bindPricePrograms(prices).Scalar())) == 3;
    if (!m_db.Errors().isEmpty())
        return fail();

    SqlCommand merged = m_db.Command(QStringLiteral(
        "SELECT text FROM xt_billattribute WHERE ProgID = :prog AND attribute = :attribute AND caption = :caption"));
    merged.bind(QStringLiteral(":prog"), ProgramNumber::Dispatch)
        .bind(QStringLiteral(":attribute"), dispatchAttribute)
        .bind(QStringLiteral(":caption"), dispatchCaption);
    // The text is compared as a number: "1" gives true, while "0", "2" and an empty text give
    // false.
    values->mergedDispatch = ValueConverter::leadingNumber(shopSettingText(merged.Scalar())) == 1;
    if (!m_db.Errors().isEmpty())
        return fail();
    return true;
}

bool ShopSettings::write(double reminderDays, bool lastCustomerPrice, bool mergedDispatch)
{
    m_error.clear();
    // Has to stand before the first update: an early return below destroys the guard uncommitted,
    // and the updates already made do not stay.
    TransactionGuard transaction(m_db, Database::Level::FailsTogether);
    SqlCommand days = m_db.Command(QStringLiteral(
        "UPDATE xt_accinformation SET item_value = :days WHERE system_code = :section AND item_code = :key"));
    days.bind(QStringLiteral(":days"), ValueConverter::NumberText(reminderDays))
        .bind(QStringLiteral(":section"), reminderSection)
        .bind(QStringLiteral(":key"), reminderKey);
    // A negative result means failure. An update that finds no row passes, so a missing setting
    // does not stop the other two.
    if (days.Execute() < 0)
        return fail();

    SqlCommand prices = m_db.Command(QStringLiteral("UPDATE xt_objects SET fetchPrice = :mode WHERE ")
                                     + priceProgramsCondition);
    // One mode goes to all three programs: 1, 2, 3 saved with the flag false become 6, 6, 6.
    prices.bind(QStringLiteral(":mode"), fetchMode(lastCustomerPrice));
    if (bindPricePrograms(prices).Execute() < 0)
        return fail();

    SqlCommand merged = m_db.Command(QStringLiteral(
        "UPDATE xt_billattribute SET text = :merged WHERE ProgID = :prog AND attribute = :attribute AND caption = :caption"));
    merged.bind(QStringLiteral(":merged"), mergedDispatch ? QStringLiteral("1") : QStringLiteral("0"))
        .bind(QStringLiteral(":prog"), ProgramNumber::Dispatch)
        .bind(QStringLiteral(":attribute"), dispatchAttribute)
        .bind(QStringLiteral(":caption"), dispatchCaption);
    if (merged.Execute() < 0)
        return fail();
    if (!transaction.commit())
        return fail();
    return true;
}
