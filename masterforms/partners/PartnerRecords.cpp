/*
 * Builds and runs the SQL behind partner lists, partner cards and deletes, and turns the user's
 * settings into the employee ids that limit what is listed. The functions keep no state of their
 * own: the database or system object comes in as an argument, and ids pass from one to the next as
 * lists. inList turns such a list into named placeholders plus a value map, which bindAll then
 * binds to the statement. deletePartner opens its own transaction, while deleteVehicles and
 * insertVehicle open none and leave commit or rollback to the caller. Tables that may not exist
 * are tested with tableExists before a statement names them.
 */
#include "PartnerRecords.h"

#include "Database.h"
#include "MessageTexts.h"
#include "ProgramNumbers.h"
#include "Recordset.h"
#include "Setting.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"

#include <QSqlDatabase>
#include <QStringList>

#include <algorithm>

namespace PartnerRecords {

namespace {

// Compares the value as a number, so 1 is on and another number, such as 2, is off.
bool settingIsOne(SystemObject& system, const char* key)
{
    return ValueConverter::ToLong(system.Setting(QString::fromLatin1(key), QStringLiteral("system")).Value()) == 1;
}

// Every employee of a staff category ("销售员", "采购员").
QList<qint64> staffOf(SystemObject& system, const QString& category)
{
    QList<qint64> ids;
    Database* db = system.Database();
    if (!db)
        return ids;
    // The nested IN tests give an employee one row even if several category links match, where a
    // join would repeat the id.
    Recordset rs = db->Command(QStringLiteral(
                                   "select 雇员ID from pdmgy where 雇员ID in(select 员工ID from pdmgy_zylb where 职员类别ID in"
                                   "(select 类别ID from pdmzylb where 职员类别=:category)) order by 雇员ID"))
                       .bind(QStringLiteral("category"), category)
                       .Recordset();
    for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext())
        ids << ValueConverter::ToLong(rs.Fields(0));
    return ids;
}

}  // namespace

int defaultCardProgram(int kind)
{
    // A kind without a card of its own, such as Other, gives 0.
    switch (kind) {
    case OutsideShop: return ProgramNumber::OutsideShopCard;
    case Customer: return ProgramNumber::CustomerCard;
    case Supplier: return ProgramNumber::SupplierCard;
    default: return 0;
    }
}

// Keeps the first occurrence of an id and the order of the text. For "12, 7,x,-3,,12" the empty
// part is skipped, x fails the conversion, -3 is not above 0 and the second 12 is already there,
// so the result is 12, 7.
QList<qint64> idList(const QString& text)
{
    QList<qint64> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok && id > 0 && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// Joins both lists without duplicates: salespersons 3,5 and buyers 5,9 give 3,5,9. A setting that
// is on while its text is empty adds nothing here; unlike listRestriction, there is no fallback to
// the whole staff.
QList<qint64> cardRestriction(SystemObject& system)
{
    QList<qint64> ids;
    if (settingIsOne(system, "isxsyglkh"))
        ids << idList(system.MessageTexts()->Item(MessageTexts::VisibleSalespersons));
    if (settingIsOne(system, "iscgyglgys")) {
        for (qint64 id : idList(system.MessageTexts()->Item(MessageTexts::VisibleBuyers)))
            if (!ids.contains(id))
                ids << id;
    }
    return ids;
}

QList<qint64> listRestriction(SystemObject& system, int kind)
{
    const bool sales = settingIsOne(system, "isxsyglkh");
    const bool buying = settingIsOne(system, "iscgyglgys");
    // Both settings off is the one case that returns before the staff fallback below, so the list
    // stays unrestricted.
    if (!sales && !buying)
        return {};
    // Suppliers, outside shops and the remaining kinds all follow the buyers' setting and the
    // buyers' text.
    const bool customers = kind == Customer;
    const bool on = customers ? sales : buying;
    QList<qint64> ids;
    if (on)
        ids = idList(system.MessageTexts()->Item(customers ? MessageTexts::VisibleSalespersons
                                                           : MessageTexts::VisibleBuyers));
    // Reached with no ids in two ways: the user's text lists none, or the other kind's setting is
    // the one that is on. With only "iscgyglgys" at 1 and a customer list, sales is false, the
    // text is not read, and every salesperson's id is returned.
    if (ids.isEmpty())
        ids = staffOf(system, customers ? QStringLiteral("销售员") : QStringLiteral("采购员"));
    return ids;
}

// Ids 7 and 9 with prefix "v" give " IN (:v0,:v1)" and the values v0=7 and v1=9. Two lists that
// share one map need different prefixes, since the second would otherwise overwrite the values of
// the first.
QString inList(const QList<qint64>& ids, const QString& prefix, QVariantMap& values)
{
    QStringList names;
    for (int i = 0; i < ids.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        values.insert(name, ids.at(i));
    }
    // An empty list matches nothing rather than being a syntax error.
    return names.isEmpty() ? QStringLiteral(" IN (NULL)") : QStringLiteral(" IN (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

void bindAll(SqlCommand& command, const QVariantMap& values)
{
    // The keys carry no colon; inList puts it only into the SQL text.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
}

bool tableExists(Database& db, const QString& table)
{
    // QSql::Tables covers ordinary tables, not views, so a view's name gives false. The names are
    // compared without regard to case because backends differ in how they report them.
    const QStringList tables = db.connection().tables(QSql::Tables);
    for (const QString& t : tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The steps run in list order, and each statement contains :id, which deletePartner binds to the
// partner. Only the first carries pricesStep, which selects the wording of its messages.
QList<DeleteStep> deleteSteps(Database& db)
{
    QList<DeleteStep> steps;
    steps << DeleteStep{QStringLiteral("DELETE FROM pubWLPrice WHERE 往来ID=:id"), true}
          << DeleteStep{QStringLiteral("delete from pdmwlxsy where 往来id=:id"), false}
          << DeleteStep{QStringLiteral("delete from pdmwlLx where 往来id=:id"), false};
    const bool haveVehicles = tableExists(db, QStringLiteral("pdmcar"));
    // The reminders of the partner's vehicles, as the vehicle cards wrote them (their program
    // numbers in 前置单据), go before the vehicles they point to.
    if (haveVehicles && tableExists(db, QStringLiteral("t_zx"))) {
        // Shared by the two reminder deletes. It finds the reminders through pdmcar and t_zx, so
        // both must still hold their rows when it runs.
        const QString ofVehicles = QStringLiteral(
            "select 杂项ID from t_zx where 前置单据ID in(select ID from pdmcar where 往来ID=:id)"
            " and 前置单据 in(select ProgID from xt_objects where progClsID='masterforms.Car')");
        // Detail rows go first, because their ids are looked up in t_zx; once those rows were
        // deleted, the subquery would find nothing.
        if (tableExists(db, QStringLiteral("t_zxmx")))
            steps << DeleteStep{QStringLiteral("delete from t_zxmx where 杂项ID in(") + ofVehicles + QLatin1Char(')'), false};
        steps << DeleteStep{QStringLiteral("delete from t_zx where 杂项ID in(") + ofVehicles + QLatin1Char(')'), false};
    }
    steps << DeleteStep{QStringLiteral("delete from pdmwldw where 往来id=:id"), false};
    if (haveVehicles)
        steps << DeleteStep{QStringLiteral("delete from pdmcar where 往来id=:id"), false};
    return steps;
}

bool deletePartner(Database& db, qint64 partnerId, QStringList* done, QString* error)
{
    const QString failed = QStringLiteral("删除数据时出错：");
    TransactionGuard transaction(db);
    // Without an open transaction the steps could not be undone together, so nothing is executed.
    if (!transaction.active()) {
        *error = failed + db.Errors().Description();
        return false;
    }
    for (const DeleteStep& step : deleteSteps(db)) {
        // Only a negative result is a failure. A step that deletes no rows, as for a partner
        // without prices, counts as done and gets its message.
        if (db.Command(step.sql).bind(QStringLiteral("id"), partnerId).Execute() < 0) {
            *error = (step.pricesStep ? QStringLiteral("删除往来单价数据时出错：") : failed) + db.Errors().Description();
            // The error text is taken before the rollback, so it is the failed statement's.
            transaction.rollback();
            return false;
        }
        *done << (step.pricesStep ? QStringLiteral("成功删除往来单价数据,往来ID号=") : QStringLiteral("成功删除数据,往来ID号="))
                     + QString::number(partnerId);
    }
    // If the commit fails, the step messages are already in done although nothing was kept, so
    // they hold good only when the function returns true.
    if (!transaction.commit()) {
        *error = failed + db.Errors().Description();
        return false;
    }
    return true;
}

// The prefixes B and C, and A for the id, are the aliases set in listRowTables, so the two texts
// belong in one statement.
QString listRowSelect()
{
    return QStringLiteral("select 公司编号,助忆词,公司名称,地址,法人代表,电话号码,C.联系类型,B.地区,附注,A.往来ID");
}

QString listRowTables()
{
    // Left joins keep a partner in the list when its region or contact type has no matching row.
    return QStringLiteral(
        " from (pdmwldw A left join pdmdq B on A.地区ID=B.地区ID) left join pdmlxlx C on A.联系类型ID=C.联系类型ID");
}

QString cardSelect()
{
    // The inner join leaves out a partner whose contact type is not found, while one without a
    // salesperson still appears. rowver is read along with the other columns.
    return QStringLiteral(
        " SELECT pdmlxlx.属性, pdmlxlx.编码, pdmlxlx.联系类型 As 所属类别,pdmwldw.联系类型ID,公司编号,公司名称,地址 As 公司地址,"
        "联系人,pdmwldw.电话号码 As 联系电话,"
        "        传真号码 As 公司传真,pdmwldw.交货地点 AS 送货地址,PDMGY.姓名 AS 销售员,pdmwldw.信用额度,pdmwldw.是否停用,"
        "附注 As 备注,pdmwldw.销售员ID,往来ID,经济性质,pdmwldw.rowver"
        "   FROM (pdmwldw INNER JOIN pdmlxlx ON pdmwldw.联系类型ID = pdmlxlx.联系类型ID) LEFT JOIN PDMGY ON pdmwldw.销售员ID ="
        " PDMGY.雇员ID");
}

bool platesTaken(Database& db, const QStringList& keys, const QSet<qint64>& shown, QSet<QString>* taken,
                 QString* error)
{
    // Cleared before the early return, so no result of an earlier call survives. After a failure
    // the set may hold plates from the batches that succeeded.
    taken->clear();
    if (keys.isEmpty() || !tableExists(db, QStringLiteral("pdmcar")))
        return true;
    QStringList distinct = keys;
    distinct.removeDuplicates();
    // The same expression is selected and compared, so what lands in taken is the key form of a
    // plate, to be matched against keys and not against the plate as stored.
    const QString key = db.dialect().plateKey(QStringLiteral("车牌号"));
    // Plates by position, as many to a statement as stays well under the values one statement may
    // bind on either backend (999 on older SQLite builds).
    constexpr qsizetype PlatesPerStatement = 500;
    // 1200 different plates make three statements with 500, 500 and 200 values.
    for (qsizetype from = 0; from < distinct.size(); from += PlatesPerStatement) {
        const qsizetype count = std::min(PlatesPerStatement, distinct.size() - from);
        // Both texts go into a single arg() call, so a percent sequence inside the key expression
        // is not mistaken for a placeholder.
        SqlCommand command = db.Command(QStringLiteral("select ID,%1 from PDMcar where %1 in (%2)")
                                            .arg(key, QStringList(count, QStringLiteral("?")).join(QLatin1Char(','))));
        command.reserveValues(count);
        for (qsizetype i = from; i < from + count; ++i)
            command.addValue(distinct.at(i));
        Recordset rs = command.Recordset();
        if (!rs.isValid() || !db.Errors().isEmpty()) {
            *error = db.Errors().Description();
            return false;
        }
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // The shown vehicles are filtered out here and not in the SQL, which keeps their ids
            // from adding to the number of bound values.
            if (!shown.contains(ValueConverter::ToId(rs.Fields(0))))
                taken->insert(ValueConverter::ToText(rs.Fields(1)));
        }
    }
    return true;
}

QString highestCode(Database& db, qint64 type, int kind)
{
    // Type 0 stands for no type given and widens the search to the whole kind.
    SqlCommand highest = type == 0
        ? db.Command(QStringLiteral("select max(公司编号) from vtpdmwldw where 属性=:kind")).bind(QStringLiteral("kind"), kind)
        : db.Command(QStringLiteral("select max(公司编号) from vtpdmwldw where 联系类型ID=:type")).bind(QStringLiteral("type"), type);
    return ValueConverter::ToText(highest.Scalar());
}

bool deleteVehicles(Database& db, qint64 partnerId, const QList<qint64>& vehicles)
{
    // inList would turn an empty list into a condition that matches nothing, so the statements can
    // be spared.
    if (vehicles.isEmpty())
        return true;
    QVariantMap values;
    const QString ids = inList(vehicles, QStringLiteral("v"), values);
    QStringList statements;
    // A removed vehicle's reminders go with it, as when the vehicle card deletes it.
    if (tableExists(db, QStringLiteral("t_zx"))) {
        const QString reminders = QStringLiteral("select 杂项ID from t_zx where 前置单据ID") + ids
            + QStringLiteral(" and 前置单据 in(select ProgID from xt_objects where progClsID='masterforms.Car')");
        // The detail rows are found through t_zx and therefore go before it.
        if (tableExists(db, QStringLiteral("t_zxmx")))
            statements << QStringLiteral("delete from t_zxmx where 杂项ID in(") + reminders + QLatin1Char(')');
        statements << QStringLiteral("delete from t_zx where 杂项ID in(") + reminders + QLatin1Char(')');
    }
    // The owner test leaves a vehicle in place that has meanwhile been given to another partner.
    statements << QStringLiteral("Delete from PDMcar Where 往来ID=:owner and ID") + ids;
    values.insert(QStringLiteral("owner"), partnerId);
    // The first failure ends the loop without undoing earlier statements; the caller has to roll
    // back.
    for (const QString& sql : std::as_const(statements)) {
        SqlCommand command = db.Command(sql);
        bindAll(command, values);
        if (command.Execute() < 0)
            return false;
    }
    return true;
}

// The caller supplies the new id. values must contain all seven keys from plate to mileage, as
// each has its placeholder in the statement.
bool insertVehicle(Database& db, qint64 partnerId, qint64 vehicleId, const QVariantMap& values)
{
    SqlCommand command = db.Command(QStringLiteral(" InSert Into PDMcar(ID,往来ID,车牌号,车名,车型,颜色,车架号,发动机号,行驶里程)"
                                                   " Values (:id,:owner,:plate,:make,:model,:colour,:frame,:engine,:mileage)"));
    command.bind(QStringLiteral("id"), vehicleId).bind(QStringLiteral("owner"), partnerId);
    bindAll(command, values);
    return command.Execute() >= 0;
}

}  // namespace PartnerRecords
