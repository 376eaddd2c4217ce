#include "MasterUse.h"

#include <QList>

#include <algorithm>

#include "Database.h"
#include "DatabaseError.h"
#include "Dialect.h"
#include "Recordset.h"
#include "RecordHelper.h"
#include "SqlCommand.h"
#include "TableHold.h"
#include "ValueConverter.h"

namespace {

// A table whose rows point at a master row: the column holding the master's id, and what a clerk
// calls such a row.
struct UseOf
{
    const char* table;
    const char* column;
    const char* what;
    // Where one table keeps several kinds of document: the program of the using row (an
    // expression over it), whose name is what the clerk is told; `what` when it has none.
    const char* program = nullptr;
    // Where the column names rows that belong to the master instead of the master itself (a
    // partner's vehicles): the table of those rows, whose column `throughColumn` holds the
    // master's id and whose key the column names.
    const char* through = nullptr;
    const char* throughColumn = nullptr;
    const char* throughKey = nullptr;
};

struct MasterTable
{
    const char* table;
    const char* key;
    const char* noun;  // how a refusal names the row
    QList<UseOf> uses;
};

// How long a delete waits for other workstations' writes to the tables that point at its row.
constexpr int TableLockWaitMs = 3000;

const char* const RequisitionProgram = "(SELECT progID FROM jxcdj WHERE jxcdj.单据ID = jxcdjmx.单据ID)";
const char* const ToolDocumentProgram = "(SELECT progID FROM eqdj WHERE eqdj.单据ID = eqdjmx.单据ID)";

const MasterTable& tableOf(MasterUse::Master master)
{
    using M = MasterUse::Master;
    static const MasterTable partner{"pdmwldw", "往来ID", "该往来单位",
                                     {{"qxdj", "客户ID", "维修委托单"},
                                      {"qxbj", "客户ID", "预约报价单"},
                                      {"qxjs", "客户ID", "维修结算单"},
                                      {"qxsp", "供应商ID", "索赔单"},
                                      {"jxcdj", "往来ID", "配件领用单", "jxcdj.progID"},
                                      {"qxdj", "车牌ID", "维修委托单", nullptr, "pdmcar", "往来ID", "ID"},
                                      {"qxbj", "车牌ID", "预约报价单", nullptr, "pdmcar", "往来ID", "ID"},
                                      {"qxjs", "车牌ID", "维修结算单", nullptr, "pdmcar", "往来ID", "ID"},
                                      {"pdmhy", "往来ID", "会员卡"}}};
    static const MasterTable vehicle{"pdmcar", "ID", "该车辆",
                                     {{"qxdj", "车牌ID", "维修委托单"},
                                      {"qxbj", "车牌ID", "预约报价单"},
                                      {"qxjs", "车牌ID", "维修结算单"},
                                      {"pdmcar_by", "车牌ID", "车辆保养记录"}}};
    static const MasterTable product{"pdmcpml", "产品ID", "该物品",
                                     {{"qxdjmx", "产品ID", "维修委托单"},
                                      {"qxbjmx", "产品ID", "预约报价单"},
                                      {"qxjsmx", "产品ID", "维修结算单"},
                                      {"qxspmx", "产品ID", "索赔单"},
                                      {"jxcdjmx", "产品ID", "配件领用单", RequisitionProgram},
                                      {"qxdjmxpg", "产品ID", "维修派工单"},
                                      {"eqdjmx", "产品ID", "工具单据", ToolDocumentProgram},
                                      {"jxcgoodslist", "产品ID", "库存流水帐"},
                                      {"jxcgoodszztz", "产品ID", "物料总帐"},
                                      {"EQGoodsMx", "产品ID", "工具出入流水帐"},
                                      {"EQGoodsZzTz", "产品ID", "员工工具存量"},
                                      {"pdmcar_by", "保养项目ID", "车辆保养记录"}}};
    static const MasterTable category{"pdmcplb", "类别ID", "该产品类别", {{"pdmcpml", "产品类别ID", "物品"}}};
    static const MasterTable level{"PDMHyjb", "会员级别ID", "该会员级别", {{"pdmhy", "会员级别ID", "会员卡"}}};
    static const MasterTable contactType{"pdmlxlx", "联系类型ID", "该联系类型", {{"pdmwldw", "联系类型ID", "往来单位"}}};
    static const MasterTable employee{"pdmgy", "雇员ID", "该员工", {}};
    static const MasterTable department{"pdmbm", "部门ID", "该部门", {}};
    switch (master) {
    case M::Partner: return partner;
    case M::Vehicle: return vehicle;
    case M::Product: return product;
    case M::ProductCategory: return category;
    case M::MemberLevel: return level;
    case M::ContactType: return contactType;
    case M::Employee: return employee;
    case M::Department: return department;
    }
    return product;
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Every table the uses read, once each, in one order for every delete, so that two deletes that
// keep writers out of the same tables take them in the same order.
QStringList usingTables(const MasterTable& master)
{
    QStringList tables;
    for (const UseOf& use : master.uses) {
        tables << text(use.table).toLower();
        if (use.through)
            tables << text(use.through).toLower();
    }
    tables.removeDuplicates();
    std::sort(tables.begin(), tables.end());
    return tables;
}

}  // namespace

namespace MasterUse {

// Each question is one search of an index whatever the planner's statistics say. They make a
// column that holds one value in every row (the requisitions' partner, 0 in each) or a few values
// among many (the member levels, the contact types, the maintenance items) look as if any value
// asked had rows everywhere, so that a read of the table seems to find one at once; for a row
// nothing names, the read goes through the whole table, twice per delete, the second time under
// the locks that hold up every other workstation's saves.
bool find(Database& db, Master master, qint64 id, Use* use, QString* error)
{
    *use = Use{};
    const Dialect& dialect = db.dialect();
    // The server's planning as it was, given back after the questions.
    QVariantList planning;
    if (!dialect.searchIndexes().isEmpty()) {
        const Recordset was = db.Command(dialect.searchIndexes()).Recordset();
        if (!was.isValid() || !db.Errors().isEmpty() || was.IsEmpty()) {
            *error = db.Errors().Description();
            return false;
        }
        for (qsizetype i = 0; i < dialect.planAsBefore().count(QLatin1Char('?')); ++i)
            planning << was.value(0, int(i));
    }
    bool asked = true;
    DatabaseError failure;
    // Only the id travels as a value; every table, column and expression is named here.
    for (const UseOf& of : tableOf(master).uses) {
        const QString name = of.program
                                 ? QStringLiteral("(SELECT progName FROM xt_objects WHERE ProgID = %1)").arg(text(of.program))
                                 : QStringLiteral("1");
        const QString where =
            of.through ? dialect.amongSelected(text(of.column),
                                               QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                   .arg(text(of.throughKey), text(of.through),
                                                        dialect.rare(text(of.throughColumn) + QStringLiteral(" = :id"))))
                       : text(of.column) + QStringLiteral(" = :id");
        const QString question = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(name, text(of.table), dialect.rare(where))
                                 + dialect.limit(1);
        const Recordset rs = db.Command(question).bind(QStringLiteral("id"), id).Recordset();
        if (!rs.isValid() || !db.Errors().isEmpty()) {
            *error = db.Errors().Description();
            failure = db.Errors();
            asked = false;
            break;
        }
        if (rs.IsEmpty())
            continue;
        const QString program = of.program ? ValueConverter::ToText(rs.value(0, 0)).trimmed() : QString();
        use->what = program.isEmpty() ? text(of.what) : program;
        break;
    }
    // Given back after a failed question too; the question's reason is the one told. A session
    // that is gone took its settings with it, and no other is opened for them.
    if (!planning.isEmpty() && !db.Errors().isConnectionLost()) {
        SqlCommand back = db.Command(dialect.planAsBefore());
        for (const QVariant& setting : std::as_const(planning))
            back.addValue(setting);
        back.Scalar();
        if (asked && !db.Errors().isEmpty()) {
            *error = db.Errors().Description();
            return false;
        }
    }
    // The caller tells the question's trouble by its kind (a statement the server cancelled among
    // them), not by the giving back's.
    if (!asked)
        db.Errors() = failure;
    return asked;
}

bool lock(Database& db, Master master, qint64 id, QString* error, bool* missing)
{
    const MasterTable& table = tableOf(master);
    RecordHelper records(&db);
    qint64 version = 0;
    const RecordHelper::RowLock lock = records.LockRow(text(table.table), text(table.key), id, QString(), &version);
    if (lock == RecordHelper::RowLock::Failed) {
        *error = records.lastError();
        return false;
    }
    if (missing)
        *missing = lock == RecordHelper::RowLock::Missing;
    if (lock == RecordHelper::RowLock::Missing)
        return true;
    // While the table lock waits for a transaction that wrote to one of the tables (an audit at
    // one of its questions), every later writer of them waits behind it: every other workstation's
    // save would stand still. The wait is bounded; past it the delete is refused as one held up by
    // another user's work, and the clerk tries again.
    if (!holdTablesAgainstWrites(db, usingTables(table), TableLockWaitMs)) {
        // What held it up is other workstations' saves of the documents that name the row, not
        // work on the row itself: told as the file database's busy writer is.
        *error = db.Errors().isBusy() ? DatabaseError::busyText() : db.Errors().Description();
        return false;
    }
    return true;
}

bool lockAndFind(Database& db, Master master, qint64 id, Use* use, QString* error)
{
    *use = Use{};
    bool missing = false;
    if (!lock(db, master, id, error, &missing))
        return false;
    return missing || find(db, master, id, use, error);
}

bool hold(Database& db, Master master, const QList<qint64>& ids, QSet<qint64>* present, QString* error)
{
    present->clear();
    if (ids.isEmpty())
        return true;
    const MasterTable& table = tableOf(master);
    QString marks(ids.size() * 2 - 1, QLatin1Char('?'));
    for (qsizetype i = 1; i < marks.size(); i += 2)
        marks[i] = QLatin1Char(',');
    const QString rows = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)").arg(text(table.key), text(table.table), marks)
                         + db.dialect().forKeyShare();
    const auto command = [&db, &ids](const QString& sql) {
        SqlCommand bound = db.Command(sql);
        for (const qint64 id : ids)
            bound.addValue(id);
        return bound;
    };
    // Counted first: in all but a rare save every row is there, and no row need be read.
    const qint64 held = ValueConverter::ToLong(command(QStringLiteral("SELECT COUNT(*) FROM (%1) held").arg(rows)).Scalar());
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    if (held == ids.size()) {
        for (const qint64 id : ids)
            present->insert(id);
        return true;
    }
    Recordset rs = command(rows).Recordset();
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    for (; !rs.Eof(); rs.MoveNext())
        present->insert(ValueConverter::ToId(rs.Fields(0)));
    return true;
}

QString refusal(Master master, const Use& use)
{
    return text(tableOf(master).noun) + QStringLiteral("已经被") + use.what + QStringLiteral("使用，不能删除!");
}

}  // namespace MasterUse
