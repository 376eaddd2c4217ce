/*
 * Looks up a contact type in pdmlxlx and works out a partner code from those already in pdmwldw.
 * Both functions only read; they hand their result back through a pointer and use the return value
 * for database errors alone, so a kind without types still returns true. The error list is checked
 * after every query, before a further query builds on its result.
 */
#include "PartnerCode.h"

#include "CodeRoutines.h"
#include "Database.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

namespace PartnerCode {

namespace {

bool failed(Database& db, QString* error)
{
    // *error is written only on failure; otherwise the caller's text stays as it was.
    if (db.Errors().isEmpty())
        return false;
    *error = db.Errors().Description();
    return true;
}

// A code series cannot run longer than its codes: past that a taken code is left to the caller.
constexpr int MaxSteps = 1000;

} // namespace

bool firstDetailType(Database& db, int kind, qint64* typeId, QString* error)
{
    *typeId = db.Command(QStringLiteral("select 联系类型ID from pdmlxlx where 属性=:kind and 是否明细=1 order by 编码"))
                  .bind(QStringLiteral("kind"), kind)
                  .Scalar()
                  .toLongLong();
    return !failed(db, error);
}

bool nextCode(Database& db, qint64 typeId, QString* code, QString* error)
{
    const QString highest = ValueConverter::ToText(
        db.Command(QStringLiteral("select max(公司编号) from pdmwldw where 联系类型ID=:type"))
            .bind(QStringLiteral("type"), typeId)
            .Scalar());
    if (failed(db, error))
        return false;
    // A type with code "02" and no partners yet starts at "02001".
    if (highest.trimmed().isEmpty()) {
        const QString typeCode = ValueConverter::ToText(
            db.Command(QStringLiteral("select 编码 from pdmlxlx where 联系类型ID=:type")).bind(QStringLiteral("type"), typeId).Scalar());
        if (failed(db, error))
            return false;
        *code = typeCode.trimmed() + QStringLiteral("001");
    } else {
        *code = NextCode(highest);
    }
    for (int step = 0; step < MaxSteps; ++step) {
        // The count covers the partners of all types, so a code held under another type is skipped
        // too.
        const qint64 holders = db.Command(QStringLiteral("select count(*) from pdmwldw where 公司编号=:code"))
                                   .bind(QStringLiteral("code"), *code)
                                   .Scalar()
                                   .toLongLong();
        if (failed(db, error))
            return false;
        if (holders == 0)
            break;
        *code = NextCode(*code);
    }
    return true;
}

} // namespace PartnerCode
