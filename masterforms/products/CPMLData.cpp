/*
 * Turns the product card's requests into SQL on the category table pdmcplb, the product table
 * pdmcpml and the tables that refer to a product, and hands back plain values. The functions keep
 * no state between calls; each works on the Database it is given and builds its own command or
 * setting lookup. Column names go into the text from constants, while values travel as bound
 * parameters. The writes tell failure by false or a negative count, and the reads that take an
 * error argument put the reason there.
 */
#include "CPMLData.h"

#include "Database.h"
#include "Dialect.h"
#include "ProgramAttributes.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

namespace CPMLData {

namespace {

const QString CategoryColumns = QStringLiteral("SELECT 类别ID,类别编码,类别名称,是否明细,对应科目编号 FROM pdmcplb");

// The first row of the statement as a category; false when there is none or the read failed.
bool readCategory(SqlCommand command, Category* category, bool* isLeaf, QString* error, Database& db)
{
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        *error = db.Errors().Description();
        return false;
    }
    // No row is not an error: false comes back with error untouched, which is how startCategory
    // tells an empty result from a failed read.
    if (rs.Eof())
        return false;
    category->id = ValueConverter::ToLong(rs.Fields(QStringLiteral("类别ID")));
    category->code = ValueConverter::ToText(rs.Fields(QStringLiteral("类别编码")));
    category->name = ValueConverter::ToText(rs.Fields(QStringLiteral("类别名称")));
    category->kind = ValueConverter::ToText(rs.Fields(QStringLiteral("对应科目编号"))).trimmed();
    // The second search in startCategory passes no isLeaf, because its WHERE clause already admits
    // leaves alone.
    if (isLeaf)
        *isLeaf = ValueConverter::ToDouble(rs.Fields(QStringLiteral("是否明细"))) != 0;
    return true;
}

} // namespace

bool startCategory(Database& db, qint64 givenId, Category* category, QString* error)
{
    // Cleared first because the text is tested after each read below; an old message would make a
    // missing category look like a failed read.
    error->clear();
    Category given;
    bool leaf = false;
    SqlCommand byId = db.Command(CategoryColumns + QStringLiteral(" WHERE 类别ID=:id"));
    byId.bind(QStringLiteral("id"), givenId);
    const bool found = readCategory(byId, &given, &leaf, error, db);
    if (!error->isEmpty())
        return false;
    if (found && leaf) {
        *category = given;
        return true;
    }
    const Dialect& d = db.dialect();
    // A category that exists but is no leaf is searched by code prefix: code 02 gives the pattern
    // 02%, so 0201 is taken before 0202. The whole catalogue is searched when the id matches no
    // row. The code is escaped so that a % or _ inside it matches literally, which is why the LIKE
    // carries the dialect's escape clause.
    SqlCommand next = found ? db.Command(CategoryColumns + QStringLiteral(" WHERE 类别编码 LIKE :code") + d.likeEscape()
                                         + QStringLiteral(" AND 是否明细=1 ORDER BY 类别编码") + d.limit(1))
                            : db.Command(CategoryColumns + QStringLiteral(" WHERE 是否明细=1 ORDER BY 类别编码") + d.limit(1));
    if (found)
        next.bind(QStringLiteral("code"), Dialect::escapeLike(given.code) + u'%');
    Category leafCategory;
    if (readCategory(next, &leafCategory, nullptr, error, db)) {
        *category = leafCategory;
        return true;
    }
    if (!error->isEmpty())
        return false;
    // No leaf at all: the card keeps the id it was given and knows no kind.
    *category = Category{found ? given.id : givenId, QString(), QString(), QString()};
    return true;
}

QString categoryNameByCode(Database& db, const QString& code)
{
    SqlCommand command = db.Command(QStringLiteral("SELECT 类别名称 FROM pdmcplb WHERE 类别编码=:code"));
    command.bind(QStringLiteral("code"), code);
    return ValueConverter::ToText(command.Scalar());
}

QString cardSelect()
{
    return QStringLiteral(
        "SELECT pdmcplb.类别编码, pdmcplb.类别名称 AS 所属类别, 产品类别ID, 物品编码, 物品名称, 规格, 库存单位 AS 单位,"
        " 特性, 颜色, 物品产地 AS 生产厂商, 是否使用 AS 是否停用, 短缺限额 AS 库存下限, 参考进价 AS 预设进价,"
        " 参考零售价 AS 预设售价, 物品说明 AS 备注, 产品ID, 缺省货位 AS 货位号, 参考税额, 条形码, 对应科目编号, pdmcpml.rowver"
        " FROM pdmcpml INNER JOIN pdmcplb ON pdmcpml.产品类别ID=pdmcplb.类别ID");
}

QString highestCode(Database& db, qint64 categoryId)
{
    // MAX without GROUP BY returns one row even when nothing matches, holding NULL. The :category
    // placeholder exists in the first form alone, so the bind below repeats the same test.
    SqlCommand command = db.Command(categoryId != 0
                                        ? QStringLiteral("SELECT MAX(物品编码) FROM pdmcpml WHERE 产品类别ID=:category")
                                        : QStringLiteral("SELECT MAX(物品编码) FROM pdmcpml"));
    if (categoryId != 0)
        command.bind(QStringLiteral("category"), categoryId);
    return ValueConverter::ToText(command.Scalar());
}

bool writeProduct(Database& db, qint64 id, bool isNew, const QVariantMap& values)
{
    // The order of this list fixes the placeholder numbers: the id is :v0 and the column at index
    // i is :v(i+1), so 产品类别ID is :v1 and 条形码 is :v16. Both SQL forms and the bind loop count this
    // way.
    static const QStringList columns{
        QStringLiteral("产品类别ID"), QStringLiteral("物品编码"), QStringLiteral("物品名称"), QStringLiteral("规格"),
        QStringLiteral("库存单位"),   QStringLiteral("特性"),     QStringLiteral("颜色"),     QStringLiteral("缺省货位"),
        QStringLiteral("物品产地"),   QStringLiteral("是否使用"), QStringLiteral("短缺限额"), QStringLiteral("参考进价"),
        QStringLiteral("参考零售价"), QStringLiteral("参考税额"), QStringLiteral("物品说明"), QStringLiteral("条形码")};
    QString sql;
    if (isNew) {
        QStringList names{QStringLiteral("产品ID")};
        QStringList places{QStringLiteral(":v0")};
        for (int i = 0; i < columns.size(); ++i) {
            names << columns.at(i);
            places << QStringLiteral(":v%1").arg(i + 1);
        }
        sql = QStringLiteral("INSERT INTO pdmcpml (%1) VALUES (%2)").arg(names.join(u','), places.join(u','));
    } else {
        QStringList sets;
        for (int i = 0; i < columns.size(); ++i)
            sets << QStringLiteral("%1=:v%2").arg(columns.at(i)).arg(i + 1);
        sql = QStringLiteral("UPDATE pdmcpml SET %1 WHERE 产品ID=:v0").arg(sets.join(QStringLiteral(", ")));
    }
    SqlCommand command = db.Command(sql);
    command.bind(QStringLiteral("v0"), id);
    // All columns are written on each call, so a key absent from values binds an invalid QVariant
    // instead of leaving the old value alone. An update therefore needs the full map.
    for (int i = 0; i < columns.size(); ++i)
        command.bind(QStringLiteral("v%1").arg(i + 1), values.value(columns.at(i)));
    // Exactly one row has to be affected; an update whose id no longer exists gives 0 and so
    // false.
    return command.Execute() == 1;
}

bool productUsed(Database& db, qint64 id, Use use, bool* used, QString* error)
{
    // Indexed by Use, so the order must follow the enum; UseCount is the size and not a valid
    // argument.
    static const char* const statements[UseCount] = {
        "SELECT COUNT(*) FROM PdmBom WHERE 产品ID=:id",
        "SELECT COUNT(配件ID) FROM PdmBommx WHERE 配件ID=:id",
    };
    SqlCommand command = db.Command(QString::fromUtf8(statements[use]));
    command.bind(QStringLiteral("id"), id);
    const QVariant count = command.Scalar();
    // A failed query is recognised by the error list and not by the count. On failure *used keeps
    // what it had.
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    *used = ValueConverter::ToLong(count) > 0;
    return true;
}

qint64 deleteStep(Database& db, DeleteStep step, qint64 id, int progId)
{
    // Indexed by DeleteStep in enum order. The attachment statement has no style filter, so one
    // step removes the drawings and the picture together.
    static const char* const statements[DeleteStepCount] = {
        "DELETE FROM pubWLPrice WHERE 产品ID=:id",
        "DELETE FROM pubattach WHERE progID=:prog AND ID=:id",
        "DELETE FROM PDMCPMLB WHERE 产品ID=:id",
        "DELETE FROM pdmcpml WHERE 产品ID=:id",
    };
    SqlCommand command = db.Command(QString::fromUtf8(statements[step]));
    command.bind(QStringLiteral("id"), id);
    // The :prog placeholder occurs in the attachment statement alone.
    if (step == DeleteAttachments)
        command.bind(QStringLiteral("prog"), progId);
    return command.Execute();
}

double sizeLimit(Database& db, const QString& attribute)
{
    bool ok = false;
    const double limit = ProgramAttributes::anyProgram(db).text(attribute).trimmed().toDouble(&ok);
    return ok ? limit : 0;
}

} // namespace CPMLData
