/*
 * Carries the three parts of a letterhead between the struct and its two homes: one row per part
 * in a set's xt_accinformation, and three columns of the set's row in sysdatabase. Blanks are
 * trimmed both on reading and on writing. The four database functions return false with the reason
 * in *error, whether the statement failed or the rows were not there. No transaction is begun
 * here, so keeping several updates together is up to the caller.
 */
#include "Letterhead.h"

#include <array>

#include "Database.h"

namespace {

const std::array<QString, 3>& itemCodes()
{
    // The order must match parts(): read() and write() pair the two arrays by position, so index 1
    // is companyaddress here and the address there.
    static const std::array<QString, 3> codes{QStringLiteral("companyname"), QStringLiteral("companyaddress"),
                                              QStringLiteral("companyphone")};
    return codes;
}

// The pointers lead into the caller's letterhead and are good for as long as it lives.
std::array<QString*, 3> parts(Letterhead& letterhead)
{
    return {&letterhead.company, &letterhead.address, &letterhead.phone};
}

// Returns false so that a caller can report the database's error and leave in one statement.
bool failed(Database& db, QString* error)
{
    *error = db.Errors().Description();
    return false;
}

} // namespace

bool Letterhead::isEmpty() const
{
    return company.trimmed().isEmpty() && address.trimmed().isEmpty() && phone.trimmed().isEmpty();
}

bool Letterhead::read(Database& db, Letterhead* letterhead, QString* error)
{
    *letterhead = {};
    ::Recordset rs = db.Command(QStringLiteral("SELECT item_code, item_value FROM xt_accinformation"
                                               " WHERE system_code = 'system'"
                                               " AND item_code IN ('companyname', 'companyaddress', 'companyphone')"))
                         .Recordset();
    if (!rs.isValid())
        return failed(db, error);
    const std::array<QString*, 3> values = parts(*letterhead);
    // The rows come in no set order, so each is matched by its code. A part without a row stays
    // empty, and the read still succeeds.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString code = rs.Fields(0).toString().trimmed();
        for (size_t i = 0; i < values.size(); ++i) {
            if (code == itemCodes().at(i))
                *values.at(i) = rs.Fields(1).toString().trimmed();
        }
    }
    return true;
}

bool Letterhead::write(Database& db, const Letterhead& letterhead, QString* error)
{
    // parts() hands out pointers to non-const strings, so it is given a copy of the const
    // argument.
    Letterhead copy = letterhead;
    const std::array<QString*, 3> values = parts(copy);
    for (size_t i = 0; i < values.size(); ++i) {
        const int changed = db.Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :value"
                                                      " WHERE system_code = 'system' AND item_code = :code"))
                                .bind(QStringLiteral(":value"), values.at(i)->trimmed())
                                .bind(QStringLiteral(":code"), itemCodes().at(i))
                                .Execute();
        if (changed < 0)
            return failed(db, error);
        // An UPDATE counts the rows it matches even when the value stays the same, so 0 means the
        // row is missing. Parts before it in the loop are already updated by then: with
        // companyphone missing, the name and address have been written, and the caller's rollback
        // takes them back.
        if (changed == 0) {
            *error = QStringLiteral("帐套数据库中没有抬头（%1），请先升级帐套").arg(itemCodes().at(i));
            return false;
        }
    }
    return true;
}

bool Letterhead::registered(Database& system, const QString& code, Letterhead* letterhead, QString* error)
{
    ::Recordset rs = system.Command(QStringLiteral("SELECT zt_company, zt_address, zt_phone FROM sysdatabase"
                                                   " WHERE zt_code = :code"))
                         .bind(QStringLiteral(":code"), code)
                         .Recordset();
    // A failed statement is told apart from an empty result: the first gives the database's error,
    // the second names the code that was not found. In both cases *letterhead keeps what it held,
    // where read() empties it first.
    if (!rs.isValid())
        return failed(system, error);
    if (rs.Eof()) {
        *error = QStringLiteral("找不到帐套[%1]").arg(code);
        return false;
    }
    *letterhead = {rs.Fields(0).toString().trimmed(), rs.Fields(1).toString().trimmed(),
                   rs.Fields(2).toString().trimmed()};
    return true;
}

bool Letterhead::setRegistered(Database& system, const QString& code, const Letterhead& letterhead, QString* error)
{
    // One statement sets all three columns, so the row never holds a mix of old and new parts.
    const int changed = system.Command(QStringLiteral("UPDATE sysdatabase SET zt_company = :company,"
                                                      " zt_address = :address, zt_phone = :phone WHERE zt_code = :code"))
                            .bind(QStringLiteral(":company"), letterhead.company.trimmed())
                            .bind(QStringLiteral(":address"), letterhead.address.trimmed())
                            .bind(QStringLiteral(":phone"), letterhead.phone.trimmed())
                            .bind(QStringLiteral(":code"), code)
                            .Execute();
    if (changed < 0)
        return failed(system, error);
    if (changed == 0) {
        *error = QStringLiteral("找不到帐套[%1]").arg(code);
        return false;
    }
    return true;
}
