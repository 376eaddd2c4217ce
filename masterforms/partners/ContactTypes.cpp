/*
 * Decides whether a contact type may be deleted and deletes it, keeping the tree of codes in
 * pdmlxlx in step. The question by code and the refusal check end in the same MasterUse lookup.
 * deleteType opens a transaction, locks the type, asks for the refusal again, removes the row and
 * then looks at what is left below the parent code. Statement errors are read from the error list
 * of the Database passed in, so a failed statement's text is copied out before the rollback.
 */
#include "ContactTypes.h"

#include "CodeScheme.h"
#include "Database.h"
#include "MasterUse.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"

namespace ContactTypes {

namespace {

// The partners' question of a delete, asked as every master's is (MasterUse).
bool filedUnder(Database& db, qint64 id, bool* used, QString* error)
{
    MasterUse::Use use;
    if (!MasterUse::find(db, MasterUse::Master::ContactType, id, &use, error))
        return false;
    *used = use.found();
    return true;
}

}  // namespace

// Looks up the id by code first. A code that no row has is an answer too: the result is true and
// `used` stays false.
bool inUse(Database& db, const QString& code, bool* used, QString* error)
{
    *used = false;
    const QVariant id = db.Command(QStringLiteral("SELECT 联系类型ID FROM pdmlxlx WHERE 编码=:code"))
                            .bind(QStringLiteral("code"), code)
                            .Scalar();
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    return id.isNull() || filedUnder(db, ValueConverter::ToLong(id), used, error);
}

DeleteRefusal deleteRefusal(Database& db, qint64 id, QString* error)
{
    Recordset rs = db.Command(QStringLiteral("select 是否系统,是否明细 from pdmlxlx where 联系类型ID=:id")).bind(QStringLiteral("id"), id).Recordset();
    if (!rs.isValid()) {
        *error = db.Errors().Description();
        return DeleteRefusal::Failed;
    }
    if (!rs.IsEmpty()) {
        // Tested before the leaf flag, so a system type that also has types below it is reported
        // as SystemType.
        if (ValueConverter::ToBoolean(rs.Fields(0)))
            return DeleteRefusal::SystemType;
        if (!ValueConverter::ToBoolean(rs.Fields(1)))
            return DeleteRefusal::HasChildren;
    }
    bool used = false;
    if (!filedUnder(db, id, &used, error))
        return DeleteRefusal::Failed;
    return used ? DeleteRefusal::InUse : DeleteRefusal::None;
}

bool deleteType(Database& db, qint64 id, const QString& code, const QString& scheme, QStringList* done,
                QString* error, bool* parentStep, DeleteRefusal* refused)
{
    *parentStep = false;
    *refused = DeleteRefusal::None;
    QStringList texts;
    TransactionGuard transaction(db);
    auto fail = [&] {
        *error = db.Errors().Description();
        transaction.rollback();
        return false;
    };
    if (!transaction.active())
        return fail();
    // The lock reports through `error` itself, so going through fail() would write over its text.
    if (!MasterUse::lock(db, MasterUse::Master::ContactType, id, error)) {
        transaction.rollback();
        return false;
    }
    const DeleteRefusal now = deleteRefusal(db, id, error);
    // A failed check leaves `refused` at None, and the caller finds the reason in `error`.
    if (now != DeleteRefusal::None) {
        if (now != DeleteRefusal::Failed)
            *refused = now;
        transaction.rollback();
        return false;
    }
    if (db.Command(QStringLiteral("delete from pdmLxlx where 联系类型ID=:id")).bind(QStringLiteral("id"), id).Execute() < 0)
        return fail();
    texts << QStringLiteral("成功删除数据,ID号=") + QString::number(id);

    // A first-level type has no parent to turn back into a leaf.
    const QString parent = CodeScheme::ParentCode(code, scheme);
    if (!parent.isEmpty()) {
        // Counted after the delete, so the removed row is not included. For 0102 below 01 the
        // first two characters are compared with 01; if 0101 remains, the count is 1 and the
        // parent is left alone.
        const qint64 siblings = ValueConverter::ToLong(
            db.Command(QStringLiteral("select count(*) from pdmLxlx where 编码<>:parent and ")
                       + db.dialect().substr(QStringLiteral("编码"), 1, int(parent.size())) + QStringLiteral("=:parent"))
                .bind(QStringLiteral("parent"), parent)
                .Scalar());
        // A failed count must not pass for zero, which would turn the parent into a leaf.
        if (!db.Errors().isEmpty())
            return fail();
        const QVariant parentId = db.Command(QStringLiteral("select 联系类型ID from pdmLxlx where 编码=:parent"))
                                      .bind(QStringLiteral("parent"), parent)
                                      .Scalar();
        // `parentStep` is true just while the two updates run, so a failed commit further down is
        // not put on the parent's account.
        if (siblings == 0 && !parentId.isNull()) {
            *parentStep = true;
            if (db.Command(QStringLiteral("update pdmwldw set 联系类型ID=:parentid where 联系类型ID=:id"))
                        .bind(QStringLiteral("parentid"), parentId)
                        .bind(QStringLiteral("id"), id)
                        .Execute() < 0
                || db.Command(QStringLiteral("update pdmLxlx set 是否明细=1 where 编码=:parent"))
                           .bind(QStringLiteral("parent"), parent)
                           .Execute() < 0)
                return fail();
            *parentStep = false;
            texts << QStringLiteral("更新上级编码为最明细,编号ID号=") + parent;
        }
    }
    if (!transaction.commit())
        return fail();
    *done = texts;
    return true;
}

}  // namespace ContactTypes
