/*
 * Builds SQL conditions on product kinds and category codes, hangs category rows into a tree, and
 * writes categories (pdmcplb) and the category of products (pdmcpml). The condition builders put
 * their values into a map that the caller must bind to the command before it runs. A branch is
 * found by code prefix, while the flag 是否明细 marks a category with none below it; save and
 * deleteCategory change that flag together with the rows. Deleting takes two passes: deleteCheck
 * gives the answer put to the user, and deleteCategory runs it again under a lock before it
 * touches a row.
 */
#include "ProductCategories.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Dialect.h"
#include "MasterUse.h"
#include "ProductCodeScheme.h"
#include "RecordHelper.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"
#include "cTreeView.h"

#include <QRegularExpression>

namespace ProductCategories {

QStringList kindsOf(const QString& parameter)
{
    // Quotes, commas and blanks in a row count as one separator, so 5001','5051 splits into 5001
    // and 5051. Skipping empty parts drops what a leading or trailing quote would leave; a text of
    // separators alone gives an empty list, which kindIn turns into a condition no row meets.
    static const QRegularExpression separators(QStringLiteral("[',\\s]+"));
    return parameter.split(separators, Qt::SkipEmptyParts);
}

// Two kinds on column c with prefix kind give " c in(:kind0,:kind1)". The keys go into the map
// without the colon, as bind takes them. An entry already under such a name is replaced, so two
// lists in one statement need different prefixes.
QString kindIn(const QString& column, const QStringList& kinds, QVariantMap& values, const QString& prefix)
{
    if (kinds.isEmpty())
        return QStringLiteral(" 1=0");
    QStringList names;
    for (int i = 0; i < kinds.size(); ++i) {
        const QString name = prefix + QString::number(i);
        values.insert(name, kinds.at(i));
        names << QLatin1Char(':') + name;
    }
    return QLatin1Char(' ') + column + QStringLiteral(" in(") + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

void bindAll(SqlCommand& command, const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
}

// The text returned holds just a placeholder, so the code's length is passed to the dialect
// separately, and the condition works only once `values` is bound. For code 01 it covers 01 itself
// as well as 0102 and 010203.
QString codeBelow(const Database& db, const QString& column, const QString& code, QVariantMap& values,
                  const QString& name)
{
    values.insert(name, code);
    return db.dialect().startsWith(column, QLatin1Char(':') + name, int(code.size()));
}

void addNodes(cTreeView& tree, const ProductCodeScheme& scheme, const QString& code, const QString& name,
              const QVariant& id, NodeKeys keys)
{
    // Code 01 becomes k01 or 01k. An empty code gives plain k in both forms, which is how a
    // first-level code finds the root node without a case of its own.
    auto keyOf = [keys](const QString& levelCode) {
        return keys == NodeKeys::KThenCode ? RootKey + levelCode : levelCode + RootKey;
    };
    for (const QString& levelCode : scheme.levelCodes(code)) {
        // The first row to reach a level names its node, and later rows leave it alone. Rows
        // should therefore come with parents before children, or a parent shows its child's name
        // and id.
        if (tree.nodeByKey(keyOf(levelCode)))
            continue;
        tree.NodeAdd(keyOf(scheme.ParentCode(levelCode)), cTreeView::tvwChild, keyOf(levelCode),
                     levelCode + QStringLiteral("  ") + name, 1, 2, id);
    }
}

// The return value says only whether the query ran; the answer is in `used`. The code is compared
// whole, so products of categories further down don't count.
bool hasProducts(Database& db, const QString& code, bool* used, QString* error)
{
    *used = false;
    const QVariant id = db.Command(QStringLiteral("SELECT DISTINCT 产品类别ID FROM vtPDMCPML WHERE 类别编码=:code"))
                            .bind(QStringLiteral("code"), code)
                            .Scalar();
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    *used = ValueConverter::ToLong(id) > 0;
    return true;
}

bool save(Database& db, Category& category, SaveStep* failed, QString* error)
{
    *failed = SaveStep::None;
    TransactionGuard transaction(db);
    // The error text is copied before the rollback, so nothing the rollback does to the
    // connection's errors can change what the user reads. Steps that have a text of their own pass
    // it as `why`.
    auto fail = [&](SaveStep step, const QString& why = QString()) {
        *failed = step;
        *error = why.isEmpty() ? db.Errors().Description() : why;
        transaction.rollback();
        return false;
    };
    qsizetype taken = -1;
    if (!transaction.active() || !ValueLock::lockUnique(db, category.unique, qMax<qint64>(category.id, 0), &taken))
        return fail(SaveStep::Write);
    // `taken` is an index into category.unique and stays -1 while no other category holds one of
    // the values.
    if (taken >= 0) {
        const ValueLock::Unique& value = category.unique.at(taken);
        return fail(SaveStep::Taken, DatabaseError::valueTakenText(value.what, value.value));
    }

    const bool isNew = category.id <= 0;
    qint64 id = category.id;
    if (isNew) {
        RecordHelper records(&db);
        // NewID reports failure through its returned text; an empty text means `id` is filled.
        const QString why = records.NewID(QStringLiteral("pdmcplb"), QStringLiteral("类别ID"), id);
        if (!why.isEmpty())
            return fail(SaveStep::NewId, why);
        if (db.Command(QStringLiteral("insert into pdmcplb (类别ID,类别编码,类别名称,主供应商ID,是否明细,级次,备注,"
                                      "对应科目编号,应付科目ID,应收科目ID) values(:id,:code,:name,:supplier,1,:level,"
                                      ":remark,:kind,:payable,:receivable)"))
                .bind(QStringLiteral("id"), id)
                .bind(QStringLiteral("code"), category.code)
                .bind(QStringLiteral("name"), category.name)
                .bind(QStringLiteral("supplier"), category.supplier)
                .bind(QStringLiteral("level"), category.level)
                .bind(QStringLiteral("remark"), category.remark)
                .bind(QStringLiteral("kind"), category.kind)
                .bind(QStringLiteral("payable"), category.payable)
                .bind(QStringLiteral("receivable"), category.receivable)
                .Execute()
            < 0)
            return fail(SaveStep::Write);
        const QString parent = category.parentCode;
        // Adding below turns the chosen category from a leaf into a parent, so its flag is cleared
        // and its products are refiled under the new id. A parent without products changes no row
        // there, which is no failure: only a negative result is.
        if (category.addBelow && !parent.isEmpty()) {
            if (db.Command(QStringLiteral("update pdmcplb set 是否明细=0 where 类别编码=:parent"))
                    .bind(QStringLiteral("parent"), parent)
                    .Execute()
                < 0)
                return fail(SaveStep::Parent);
            if (db.Command(QStringLiteral("update pdmcpml set 产品类别ID=:id where 产品类别ID in"
                                          "(select 类别ID from pdmcplb where 类别编码=:parent)"))
                    .bind(QStringLiteral("id"), id)
                    .bind(QStringLiteral("parent"), parent)
                    .Execute()
                < 0)
                return fail(SaveStep::Products);
        }
        // This runs for a category added beside another too, as long as it has a parent. The
        // parent's supplier replaces the inserted one only when it is above zero. The errors are
        // checked first because a failed query must not pass for a parent without a supplier.
        if (!parent.isEmpty() && !category.supplierGiven) {
            const qint64 inherited = ValueConverter::ToLong(
                db.Command(QStringLiteral("select 主供应商ID from pdmcplb where 类别编码=:parent"))
                    .bind(QStringLiteral("parent"), parent)
                    .Scalar());
            if (!db.Errors().isEmpty())
                return fail(SaveStep::Supplier);
            if (inherited > 0
                && db.Command(QStringLiteral("update pdmcplb set 主供应商ID=:supplier where 类别ID=:id"))
                           .bind(QStringLiteral("supplier"), inherited)
                           .bind(QStringLiteral("id"), id)
                           .Execute()
                       < 0)
                return fail(SaveStep::Supplier);
        }
    } else if (db.Command(QStringLiteral("update pdmcplb set 类别编码=:code,类别名称=:name,备注=:remark,对应科目编号=:kind,"
                                         "主供应商ID=:supplier,应付科目ID=:payable,应收科目ID=:receivable where 类别ID=:id"))
                   .bind(QStringLiteral("code"), category.code)
                   .bind(QStringLiteral("name"), category.name)
                   .bind(QStringLiteral("remark"), category.remark)
                   .bind(QStringLiteral("kind"), category.kind)
                   .bind(QStringLiteral("supplier"), category.supplier)
                   .bind(QStringLiteral("payable"), category.payable)
                   .bind(QStringLiteral("receivable"), category.receivable)
                   .bind(QStringLiteral("id"), id)
                   .Execute()
               < 0) {
        return fail(SaveStep::Write);
    }

    // A kind belongs to a whole branch of the tree.
    QVariantMap values;
    // Runs after the row itself is written, so the prefix covers the new or changed code. Saving
    // 01 with kind 5051 sets 5051 on 0102 and 010203 as well, whatever they held before.
    SqlCommand spread = db.Command(QStringLiteral("update pdmcplb set 对应科目编号=:kind where ")
                                   + codeBelow(db, QStringLiteral("类别编码"), category.code, values));
    bindAll(spread, values);
    if (spread.bind(QStringLiteral("kind"), category.kind).Execute() < 0)
        return fail(SaveStep::Kind);
    if (!transaction.commit())
        return fail(SaveStep::Commit);
    // The id is handed back only after the commit, so after a failure a new category still has id
    // 0 and can be saved again as new.
    category.id = id;
    return true;
}

DeleteCheck deleteCheck(Database& db, const ProductCodeScheme& scheme, qint64 id, const QString& code,
                        QString* error)
{
    auto failed = [&] {
        *error = db.Errors().Description();
        return DeleteCheck::Failed;
    };
    Recordset rs = db.Command(QStringLiteral("select 是否系统,是否明细 from pdmcplb where 类别ID=:id"))
                       .bind(QStringLiteral("id"), id)
                       .Recordset();
    if (!rs.isValid())
        return failed();
    // Without a row both flag checks are skipped, and the products alone decide.
    if (!rs.IsEmpty()) {
        if (ValueConverter::ToBoolean(rs.Fields(0)))
            return DeleteCheck::SystemCategory;
        if (!ValueConverter::ToBoolean(rs.Fields(1)))
            return DeleteCheck::HasChildren;
    }
    // The products' question, asked as every master's is.
    MasterUse::Use products;
    // find fills `error` itself, so this return bypasses failed(), which would overwrite that
    // text.
    if (!MasterUse::find(db, MasterUse::Master::ProductCategory, id, &products, error))
        return DeleteCheck::Failed;
    if (!products.found())
        return DeleteCheck::Allowed;
    // Its products can only go to a parent that has no other category below it.
    const QString parent = scheme.ParentCode(code);
    if (parent.isEmpty())
        return DeleteCheck::InUse;
    QVariantMap values;
    // The parent's own row matches its prefix and is counted. Deleting 0101 with only 01 left
    // gives 1, so the products can move up; with 0102 also there it gives 2 and the delete is
    // refused. A count of 0 means there is no parent row to receive them.
    SqlCommand count = db.Command(QStringLiteral("select count(*) from pdmcplb where 类别ID<>:id and ")
                                  + codeBelow(db, QStringLiteral("类别编码"), parent, values));
    bindAll(count, values);
    const qint64 others = ValueConverter::ToLong(count.bind(QStringLiteral("id"), id).Scalar());
    if (!db.Errors().isEmpty())
        return failed();
    return others == 1 ? DeleteCheck::MoveToParent : DeleteCheck::InUse;
}

// `asked` has to be Allowed or MoveToParent. An answer equal to `asked` lets the delete go ahead,
// so a refusal must be stopped by the caller.
bool deleteCategory(Database& db, const ProductCodeScheme& scheme, qint64 id, const QString& code, DeleteCheck asked,
                    QStringList* done, QString* error, bool* parentStep, DeleteCheck* changed)
{
    *parentStep = false;
    *changed = asked;
    QStringList texts;
    TransactionGuard transaction(db);
    auto fail = [&] {
        *error = db.Errors().Description();
        transaction.rollback();
        return false;
    };
    if (!transaction.active())
        return fail();
    // The lock comes before the check, so that the answer still holds when the rows are written.
    // Here and after the check `error` is already set, hence the plain rollback in place of
    // fail().
    if (!MasterUse::lock(db, MasterUse::Master::ProductCategory, id, error)) {
        transaction.rollback();
        return false;
    }
    const DeleteCheck now = deleteCheck(db, scheme, id, code, error);
    if (now == DeleteCheck::Failed) {
        transaction.rollback();
        return false;
    }
    // Allowed passes even when the user agreed to move products: they have gone meanwhile, and
    // nothing is left to move. Any other change of answer ends the delete.
    if (now != asked && now != DeleteCheck::Allowed) {
        *changed = now;
        transaction.rollback();
        return false;
    }
    if (db.Command(QStringLiteral("delete from pdmcplb where 类别ID=:id")).bind(QStringLiteral("id"), id).Execute() < 0)
        return fail();
    texts << QStringLiteral("成功删除数据,ID号=") + QString::number(id);

    const QString parent = scheme.ParentCode(code);
    // `parentStep` is true only while this part runs and is cleared before the commit, so a failed
    // commit isn't reported as the parent's.
    if (!parent.isEmpty()) {
        *parentStep = true;
        QVariantMap values;
        // The deleted row is already gone and the parent is left out by its code, so here 0 means
        // nothing remains below the parent, where deleteCheck looks for 1.
        SqlCommand count = db.Command(QStringLiteral("select count(*) from pdmcplb where 类别编码<>:parent and ")
                                      + codeBelow(db, QStringLiteral("类别编码"), parent, values, QStringLiteral("prefix")));
        bindAll(count, values);
        const qint64 others = ValueConverter::ToLong(count.bind(QStringLiteral("parent"), parent).Scalar());
        if (!db.Errors().isEmpty())
            return fail();
        if (others == 0) {
            const qint64 parentId = ValueConverter::ToLong(
                db.Command(QStringLiteral("select 类别ID from pdmcplb where 类别编码=:parent"))
                    .bind(QStringLiteral("parent"), parent)
                    .Scalar());
            // The chain stops at the first failure, so products are never moved to an id whose
            // lookup failed. For a category without products the first update changes no row, yet
            // the parent still becomes a leaf.
            if (!db.Errors().isEmpty()
                || db.Command(QStringLiteral("update pdmcpml set 产品类别ID=:parentid where 产品类别ID=:id"))
                           .bind(QStringLiteral("parentid"), parentId)
                           .bind(QStringLiteral("id"), id)
                           .Execute()
                       < 0
                || db.Command(QStringLiteral("update pdmcplb set 是否明细=1 where 类别编码=:parent"))
                           .bind(QStringLiteral("parent"), parent)
                           .Execute()
                       < 0)
                return fail();
            texts << QStringLiteral("更新上级编码为最明细,编号ID号=") + parent;
        }
        *parentStep = false;
    }
    // The notices reach `done` only after the commit, so the caller never shows a deletion that
    // was rolled back.
    if (!transaction.commit())
        return fail();
    *done = texts;
    return true;
}

bool moveProducts(Database& db, const QList<qint64>& products, qint64 category, QString* error)
{
    TransactionGuard transaction(db);
    auto fail = [&] {
        *error = db.Errors().Description();
        transaction.rollback();
        return false;
    };
    if (!transaction.active())
        return fail();
    // One failed update undoes the products already moved. An empty list commits without a change
    // and counts as success.
    for (qint64 product : products) {
        if (db.Command(QStringLiteral("update pdmcpml set 产品类别ID=:category where 产品ID=:id"))
                .bind(QStringLiteral("category"), category)
                .bind(QStringLiteral("id"), product)
                .Execute()
            < 0)
            return fail();
    }
    if (!transaction.commit())
        return fail();
    return true;
}

}  // namespace ProductCategories
