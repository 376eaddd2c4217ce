/*
 * Fills a fresh account set with ten years of made-up workshop data, its size set by a scale, and
 * hands it out as a test database. make() creates the schema and then runs Generator, which writes
 * partners, catalogue, orders and counters in one transaction. That order is fixed: each step
 * leaves ids or texts in members that a later one reads, and counters() needs the last serials and
 * the finished tables. key() fingerprints the schema and generator sources together with the
 * scale, and that name identifies a kept set, so changed sources lead to a new one. open() ties
 * these together and then adjusts the statistics as the environment asks.
 */
#include "TenYearAccountSet.h"

#include "AccountSetOptions.h"
#include "Database.h"
#include "SchemaBuilder.h"
#include "BulkInsert.h"
#include "TenYearDocuments.h"
#include "TenYearStatistics.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

// Raised whenever what the generator writes changes, so that kept sets are made again.
constexpr int GeneratorVersion = 3;
// These two are written as the progid of order and settlement headers and again as the program of
// their daily serials in xt_numbercounter, so both places must use the same value.
constexpr int RepairOrderProgram = 500005;
constexpr int SettlementProgram = 500013;
// One full tree is 1 top, 9 middle and 9 * 10 leaf categories, 100 rows in all; 20 trees make 2000
// at scale 1.
constexpr int TopCategories = 20;
constexpr int MiddlePerTop = 9;
constexpr int LeavesPerMiddle = 10;
constexpr int LinesPerKind = 2;  // lines of each of the three kinds in every order
constexpr int LongHistoryShare = 20;  // one order in 20 goes to one of the few regular vehicles

// Rounds to the nearest count but never goes below 1, so that a tiny scale still has a row of each
// sort: scaled(20, 0.01) rounds 0.2 to 0 and answers 1.
int scaled(int full, double scale)
{
    return std::max(1, int(std::lround(full * scale)));
}

QString timestampText(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class Generator
{
public:
    // Takes its sizes from counts(), the same figures a caller can ask for, so both agree on how
    // many rows a scale has.
    Generator(Database& db, double scale) : m_db(db), m_counts(TenYearAccountSet::counts(scale)) {}

    bool run(QString* error)
    {
        // The chain stops at the first step that answers false, so COMMIT is reached only when
        // every table was written. ANALYZE comes after it and sees the finished rows.
        const bool done = exec(QStringLiteral("BEGIN")) && partners() && catalogue() && orders() && counters()
                          && exec(QStringLiteral("COMMIT")) && exec(QStringLiteral("ANALYZE"));
        // The caller may pass no error string; the text is then simply not handed on.
        if (!done && error)
            *error = m_error;
        return done;
    }

private:
    // For statements whose result nobody reads. On failure the statement itself goes in front of
    // the driver's message, so the error tells which step broke.
    bool exec(const QString& sql)
    {
        QSqlQuery query(m_db.connection());
        if (query.exec(sql))
            return true;
        m_error = sql + QStringLiteral(": ") + query.lastError().text();
        return false;
    }

    bool finish(BulkInsert& insert)
    {
        if (insert.finish())
            return true;
        m_error = insert.error();
        return false;
    }

    // A number from 0 to n - 1; n must be above 0, as it is the divisor. Every draw of this class
    // comes from the one engine with its fixed seed, so adding, removing or moving a call changes
    // the values drawn after it, and with them the set. The slight bias of the remainder does not
    // matter for numbers this small.
    int pick(int n) { return int(m_random() % quint64(n)); }

    // Customers mostly; suppliers and outside workshops among them, as the contact types give.
    bool partners()
    {
        BulkInsert partner(m_db.connection(), QStringLiteral("pdmwldw"),
                           {QStringLiteral("往来ID"), QStringLiteral("联系类型ID"), QStringLiteral("公司编号"),
                            QStringLiteral("公司名称"), QStringLiteral("助忆词"), QStringLiteral("地址"),
                            QStringLiteral("联系人"), QStringLiteral("电话号码")});
        for (int i = 1; i <= m_counts.customers; ++i) {
            // Drawn for the first three as well, though it does not decide their type. From there
            // on 0 to 89 gives type 1, 90 to 96 type 2 and 97 to 99 type 3, that is 90, 7 and 3 in
            // a hundred.
            const int r = pick(100);
            // The first few carry every contact type, so that even a tiny set has each of them.
            const int type = i <= 3 ? i : r < 90 ? 1 : r < 97 ? 2 : 3;
            // The values follow the column list above by position. Partner 1 becomes K000001 with
            // the number 13810000001: adding to 10000000 keeps the part after 138 at eight digits.
            if (!partner.add({i, type, QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')),
                              QStringLiteral("客户%1").arg(i), QStringLiteral("KH%1").arg(i),
                              QStringLiteral("城区%1路%2号").arg(pick(200)).arg(pick(999)),
                              QStringLiteral("联系人%1").arg(i), QStringLiteral("138%1").arg(10000000 + i)}))
                return fail(partner);
        }
        if (!finish(partner))
            return false;
        BulkInsert member(m_db.connection(), QStringLiteral("pdmhy"),
                          {QStringLiteral("会员ID"), QStringLiteral("往来ID"), QStringLiteral("会员编号"),
                           QStringLiteral("会员名称"), QStringLiteral("会员卡号"), QStringLiteral("inactive")});
        for (int i = 1; i <= m_counts.members; ++i) {
            // Spreads the members evenly over the partners: with 50000 customers and 5000 members
            // the step is 10, so member 1 belongs to partner 1 and member 2 to partner 11.
            // counts() never gives more members than customers, so the step is at least 1, no
            // partner gets two cards and the last owner still exists.
            const int owner = 1 + (i - 1) * (m_counts.customers / m_counts.members);
            if (!member.add({i, owner, QStringLiteral("HY%1").arg(i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("客户%1").arg(owner), QStringLiteral("C%1").arg(900000 + i), 0}))
                return fail(member);
        }
        if (!finish(member))
            return false;
        // Every customer has a vehicle; the rest go to customers at random.
        static const QStringList models{QStringLiteral("桑塔纳"), QStringLiteral("捷达"), QStringLiteral("凯美瑞"),
                                        QStringLiteral("雅阁"), QStringLiteral("帕萨特"), QStringLiteral("轩逸")};
        BulkInsert vehicle(m_db.connection(), QStringLiteral("pdmcar"),
                           {QStringLiteral("ID"), QStringLiteral("往来ID"), QStringLiteral("车牌号"),
                            QStringLiteral("车名"), QStringLiteral("车型"), QStringLiteral("车架号"),
                            QStringLiteral("颜色")});
        // Indexed by vehicle id, which starts at 1, so slot 0 stays unused. orders() looks up the
        // customer of a vehicle here instead of asking the database.
        m_owners.resize(size_t(m_counts.vehicles) + 1);
        for (int i = 1; i <= m_counts.vehicles; ++i) {
            // This covers every customer only because counts() keeps vehicles at or above
            // customers. At scale 1 vehicles 1 to 50000 go to the customer of the same number and
            // the last 10000 are drawn.
            const int owner = i <= m_counts.customers ? i : 1 + pick(m_counts.customers);
            m_owners[size_t(i)] = owner;
            // The frame number is four letters and thirteen digits, 17 characters like a real one.
            if (!vehicle.add({i, owner, QStringLiteral("浙A%1").arg(i, 5, 10, QLatin1Char('0')),
                              models.at(pick(int(models.size()))), QStringLiteral("型%1").arg(2000 + pick(20)),
                              QStringLiteral("LVIN%1").arg(i, 13, 10, QLatin1Char('0')), QStringLiteral("白")}))
                return fail(vehicle);
        }
        return finish(vehicle);
    }

    // Categories three levels deep (codes 01, 0101, 010101), products in the leaves. Each tree is of
    // one product kind, as the pickers offer them: repair items (5001), parts (5051, most of them)
    // or other fees (5301).
    bool catalogue()
    {
        BulkInsert category(m_db.connection(), QStringLiteral("pdmcplb"),
                            {QStringLiteral("类别ID"), QStringLiteral("类别编码"), QStringLiteral("类别名称"),
                             QStringLiteral("级次"), QStringLiteral("是否明细"), QStringLiteral("对应科目编号")});
        int id = 0;
        // Undoes the multiplication in counts(): 2000 categories divided by 100 rows a tree gives
        // 20 trees. At least one tree is made, since products need leaves to hang from.
        const int tops = std::max(1, m_counts.categories / (1 + MiddlePerTop + MiddlePerTop * LeavesPerMiddle));
        for (int t = 1; t <= tops; ++t) {
            // Two digits for each level, so that a category's code begins with its parent's code:
            // 01, then 0103, then 010307. This holds up to 99 trees; a third digit would break the
            // fixed width.
            const QString top = QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'));
            // Out of every five trees the first is 5001, the fifth 5301 and the three between
            // 5051; 20 trees give 4, 4 and 12. A set with a single tree has repair items only.
            const QString kind = t % 5 == 1 ? QStringLiteral("5001") : t % 5 == 0 ? QStringLiteral("5301") : QStringLiteral("5051");
            if (!category.add({++id, top, QStringLiteral("大类%1").arg(top), 1, 0, kind}))
                return fail(category);
            for (int m = 1; m <= MiddlePerTop; ++m) {
                const QString middle = top + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
                if (!category.add({++id, middle, QStringLiteral("中类%1").arg(middle), 2, 0, kind}))
                    return fail(category);
                for (int l = 1; l <= LeavesPerMiddle; ++l) {
                    const QString leaf = middle + QStringLiteral("%1").arg(l, 2, 10, QLatin1Char('0'));
                    // Only this third level is written with 是否明细 as 1; the two above carry 0.
                    if (!category.add({++id, leaf, QStringLiteral("小类%1").arg(leaf), 3, 1, kind}))
                        return fail(category);
                    // Remembers the id just written. Products draw their category from this list,
                    // so none lands in a top or middle category.
                    m_leaves.push_back(id);
                }
            }
        }
        if (!finish(category))
            return false;
        static const QStringList units{QStringLiteral("个"), QStringLiteral("件"), QStringLiteral("套"),
                                       QStringLiteral("升"), QStringLiteral("工时")};
        BulkInsert product(m_db.connection(), QStringLiteral("pdmcpml"),
                           {QStringLiteral("产品ID"), QStringLiteral("产品类别ID"), QStringLiteral("物品编码"),
                            QStringLiteral("物品名称"), QStringLiteral("助忆词"), QStringLiteral("规格"),
                            QStringLiteral("库存单位"), QStringLiteral("条形码")});
        // Indexed by product id with slot 0 unused, and filled as the products are written.
        // orders() passes its address to TenYearDocuments, so it must be complete by then and stay
        // as it is afterwards.
        m_specs.resize(size_t(m_counts.products) + 1);
        for (int i = 1; i <= m_counts.products; ++i) {
            const int leaf = m_leaves.at(size_t(pick(int(m_leaves.size()))));
            m_specs[size_t(i)] = QStringLiteral("规格%1").arg(pick(50));
            // The bar code is 69 and eleven padded digits, 13 in all, and differs for each
            // product.
            if (!product.add({i, leaf, QStringLiteral("CP%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("配件%1").arg(i),
                              QStringLiteral("PJ%1").arg(i), m_specs[size_t(i)],
                              units.at(pick(int(units.size()))), QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0'))}))
                return fail(product);
        }
        return finish(product);
    }

    // The state of an order: the old ones mostly settled, paid and released, recent ones still open.
    struct State
    {
        // Tested as bits and as a threshold: orders() reads bit 2 as audited and hands bit 128 to
        // the follow-up, while settled() and paid() compare the whole value. 18 is 16 + 2, 50 is
        // 32 + 18 and 178 is 128 + 50.
        int sign;
        const char* smark;
        const char* status;
    };
    // A settled order has its audited settlement; a paid one's settlement is collected in full.
    static bool settled(const State& s) { return s.sign >= 18; }
    // Every paid state is a settled one too, since 50 is above 18; orders() relies on this when it
    // looks at the payment only inside the settlement.
    static bool paid(const State& s) { return s.sign >= 50; }
    // Draws the state of one order. Its number decides the mix: orders are dated in number order,
    // so the highest numbers are the most recent.
    State stateOf(int order)
    {
        static const State states[] = {{0, "01", "填单"},    {2, "02", "已审核"},   {18, "02", "已结算"},
                                       {50, "02", "已收款"}, {178, "02", "已收款"}, {0, "20", "作废"}};
        const int r = pick(100);
        // Three in a hundred are void, old or recent alike. What follows therefore sees r from 3
        // to 99 only.
        if (r < 3)
            return states[5];
        // The last hundredth counts as recent, but never fewer than 10 orders: 2000 of 200000. In
        // a set of 10 orders or fewer every order is recent, so none of them is paid.
        const bool recent = order > m_counts.orders - std::max(10, m_counts.orders / 100);
        // About a third each is a draft, audited or settled; a recent order is never collected.
        if (recent)
            return states[r % 3];
        // Of a hundred older orders, 5 are drafts (r 3 to 7), 7 audited, 15 settled, 20 at sign 50
        // and 50 at sign 178, which with the 3 void ones makes 100.
        return states[r < 8 ? 0 : r < 15 ? 1 : r < 30 ? 2 : r < 50 ? 3 : 4];
    }

    // A product of ordinary work: any but the maintenance items of the schedule.
    int ordinaryProduct()
    {
        // The reserved ids are the lowest ones, and the draw starts right after them. A set with
        // too few products reserves none, which also keeps the argument of pick() above 0.
        const int reserved = m_counts.products > TenYearDocuments::MaintenanceItems ? TenYearDocuments::MaintenanceItems : 0;
        return reserved + 1 + pick(m_counts.products - reserved);
    }

    // Carries the text of TenYearDocuments over to m_error; usable only once orders() has created
    // m_documents.
    bool failDocuments()
    {
        m_error = m_documents->error();
        return false;
    }

    // Walks the orders from oldest to newest and writes each with its lines, dispatches,
    // settlement and the papers TenYearDocuments adds. The bulk inserts stay open side by side
    // through the whole loop and are finished at its end. Ids are counted here rather than asked
    // of the database, so a row can name another one that is not yet written.
    bool orders()
    {
        // Made here and not in the constructor because it needs the texts catalogue() fills. It
        // outlives this method, as counters() still asks it for its serials and vouchers.
        m_documents = std::make_unique<TenYearDocuments>(m_db.connection(), &m_specs);
        BulkInsert header(m_db.connection(), QStringLiteral("qxdj"),
                          {QStringLiteral("单据ID"), QStringLiteral("progid"), QStringLiteral("sign"),
                           QStringLiteral("status"), QStringLiteral("smark"), QStringLiteral("维修单号"),
                           QStringLiteral("车牌ID"), QStringLiteral("客户ID"), QStringLiteral("送修日期"),
                           QStringLiteral("公里数"), QStringLiteral("维修类型"), QStringLiteral("送修人"),
                           QStringLiteral("联系电话"), QStringLiteral("制单人"), QStringLiteral("制单日期"),
                           QStringLiteral("审核人"), QStringLiteral("审核日期"), QStringLiteral("费用合计"),
                           QStringLiteral("提成合计"), QStringLiteral("是否回访"), QStringLiteral("前置单据"),
                           QStringLiteral("前置单据ID")});
        BulkInsert line(m_db.connection(), QStringLiteral("qxdjmx"),
                        {QStringLiteral("单据明细ID"), QStringLiteral("单据ID"), QStringLiteral("类型"),
                         QStringLiteral("产品ID"), QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额"),
                         QStringLiteral("折扣率"), QStringLiteral("实际金额"), QStringLiteral("已领用数"),
                         QStringLiteral("sign"), QStringLiteral("是否保养"), QStringLiteral("保养日期"), QStringLiteral("保养ID")});
        BulkInsert settlement(m_db.connection(), QStringLiteral("qxjs"),
                              {QStringLiteral("单据ID"), QStringLiteral("progid"), QStringLiteral("sign"),
                               QStringLiteral("status"), QStringLiteral("smark"), QStringLiteral("结算单号"),
                               QStringLiteral("结算日期"), QStringLiteral("汽修ID"), QStringLiteral("维修单号"),
                               QStringLiteral("车牌ID"), QStringLiteral("客户ID"), QStringLiteral("送修日期"),
                               QStringLiteral("公里数"), QStringLiteral("维修类型"), QStringLiteral("送修人"),
                               QStringLiteral("联系电话"), QStringLiteral("制单人"), QStringLiteral("制单日期"),
                               QStringLiteral("审核人"), QStringLiteral("审核日期"), QStringLiteral("项目费用"),
                               QStringLiteral("配件费用"), QStringLiteral("其它费用"), QStringLiteral("费用合计"),
                               QStringLiteral("折后费用"), QStringLiteral("收款合计"), QStringLiteral("是否回访")});
        BulkInsert settlementLine(m_db.connection(), QStringLiteral("qxjsmx"),
                                  {QStringLiteral("单据明细ID"), QStringLiteral("单据ID"), QStringLiteral("类型"),
                                   QStringLiteral("产品ID"), QStringLiteral("数量"), QStringLiteral("单价"),
                                   QStringLiteral("金额"), QStringLiteral("折扣率"), QStringLiteral("实际金额"),
                                   QStringLiteral("性质"), QStringLiteral("汽修明细ID"), QStringLiteral("出库数量")});
        BulkInsert dispatch(m_db.connection(), QStringLiteral("qxdjmxpg"),
                            {QStringLiteral("派工ID"), QStringLiteral("汽修ID"), QStringLiteral("汽修明细ID"),
                             QStringLiteral("产品ID"), QStringLiteral("数量"), QStringLiteral("单价"),
                             QStringLiteral("金额"), QStringLiteral("员工ID"), QStringLiteral("提成比例"),
                             QStringLiteral("提成金额")});
        const QDate first = TenYearAccountSet::firstDay();
        // 3653 days, three of them leap days. The login date itself gets no order.
        const qint64 days = first.daysTo(TenYearAccountSet::loginDate());
        // One in 600 vehicles is a regular: 100 of 60000. They are the vehicles with the lowest
        // ids.
        const int regulars = std::max(1, m_counts.vehicles / 600);
        QDate day;
        int serial = 0;
        int lineId = 0;
        int dispatchId = 0;
        int settlementId = 0;
        int settlementLineId = 0;
        int settlementSerial = 0;
        for (int order = 1; order <= m_counts.orders; ++order) {
            // Spreads the orders evenly and in rising order, about 55 a day at scale 1. The last
            // one falls on day 3652, which is 2024-12-31. The product is taken in 64 bits so that
            // a large scale does not overflow it.
            const QDate date = first.addDays(qint64(order - 1) * days / m_counts.orders);
            // The dates never go back, so a new date means the day before is complete: its last
            // serials are stored and both count from 1 again. On the first order day is still
            // invalid and there is nothing to store.
            if (date != day) {
                if (day.isValid())
                    addSerials(day, serial, settlementSerial);
                day = date;
                serial = 0;
                settlementSerial = 0;
            }
            ++serial;
            // One order in 20 goes to a regular, so at scale 1 each of the 100 regulars collects
            // about 100 orders, while an ordinary vehicle sees about three.
            const int vehicle = pick(LongHistoryShare) == 0 ? 1 + pick(regulars) : 1 + pick(m_counts.vehicles);
            const State state = stateOf(order);
            const QDateTime at(date, QTime(8 + pick(10), pick(60), pick(60)));
            // Bit 2 is set in 2, 18, 50 and 178 and missing in 0, so drafts and void orders count
            // as not audited.
            const bool audited = state.sign & 2;
            const bool settles = settled(state);
            // Counted up only for settled orders, so the settlement ids have no gaps. The
            // follow-up below falls on ids 1, 5, 9 and so on, a quarter of them.
            const int settlementOfOrder = settles ? ++settlementId : 0;
            // A settlement now and then asks for a follow-up visit; the order is marked with it too.
            const bool followUp = settles && settlementOfOrder % 4 == 1;
            // The facts the order's papers share. They are gathered once and passed to
            // TenYearDocuments, so that a quotation, requisition or collection can agree with the
            // order.
            TenYearOrder facts;
            facts.id = order;
            facts.number =
                QStringLiteral("WX%1%2").arg(date.toString(QStringLiteral("yyyyMMdd"))).arg(serial, 4, 10, QLatin1Char('0'));
            facts.at = at;
            facts.vehicle = vehicle;
            facts.customer = m_owners[size_t(vehicle)];
            facts.mileage = QString::number(5000 + pick(200000));
            // A third of the orders are repairs and two thirds maintenance; the choice also
            // decides whether the first line is a maintenance item.
            facts.repairKind = pick(3) == 0 ? QStringLiteral("维修") : QStringLiteral("保养");
            facts.bringer = QStringLiteral("送修人%1").arg(pick(1000));
            facts.phone = QStringLiteral("13900000000");
            // A maintenance order's first repair item is the vehicle's maintenance item, due again
            // half a year later.
            const bool maintenance = facts.repairKind == QStringLiteral("保养");
            const QDateTime nextMaintenance(date.addDays(180), QTime(0, 0));
            std::vector<TenYearLine> lines;
            qint64 total = 0;
            qint64 kindTotals[3] = {0, 0, 0};
            for (int kind = 0; kind < 3; ++kind) {
                for (int k = 0; k < LinesPerKind; ++k) {
                    const bool maintains = maintenance && kind == 0 && k == 0;
                    const int product = maintains ? TenYearDocuments::maintenanceItem(vehicle) : ordinaryProduct();
                    // A repair item is always done once; parts and other fees come in 1 to 4.
                    const int quantity = kind == 0 ? 1 : 1 + pick(4);
                    const int price = 10 * (2 + pick(40));  // in tens, so a 90% rate leaves whole yuan
                    // One line in five is sold at 90 percent.
                    const int rate = pick(5) == 0 ? 90 : 100;
                    const qint64 amount = qint64(quantity) * price;
                    // Exact in whole numbers, as the amount is a multiple of ten: 3 at 70 make
                    // 210, and 90 percent of that is 189.
                    const qint64 payable = amount * rate / 100;
                    total += payable;
                    kindTotals[kind] += payable;
                    ++lineId;
                    // Goes into the list before maintain() is called, which reads it from there;
                    // the quotation, requisition and settlement further down work from the same
                    // list.
                    lines.push_back({lineId, kind, product, quantity, price, rate, amount, payable});
                    // Asked before the line is written, because the answer becomes the line's
                    // 保养ID. All other lines get 0.
                    const int fulfils = maintains && audited
                                            ? m_documents->maintain(facts, lines.back(), nextMaintenance) : 0;
                    // The requisition of an audited order drew every part: fully drawn (sign 16).
                    const bool drawn = kind == 1 && audited;
                    if (!line.add({lineId, order, kind, product, quantity, price, amount, rate, payable,
                                   drawn ? quantity : 0, drawn ? 16 : 0, maintains ? 1 : 0,
                                   maintains ? timestampText(nextMaintenance) : QStringLiteral("1900-01-01 00:00:00"),
                                   fulfils}))
                        return fail(line);
                    // The settlement repeats the line with the same prices and points back to it
                    // through lineId. The id is counted up only when the order settles, as the
                    // second half is not evaluated otherwise.
                    if (settles
                        && !settlementLine.add({++settlementLineId, settlementOfOrder, kind, product, quantity, price,
                                                amount, rate, payable, QStringLiteral("维修"), lineId, quantity}))
                        return fail(settlementLine);
                    // Repair items go to the workshop: the first of each order always, the second to two
                    // workers in half of the orders.
                    const int workers = kind != 0 ? 0 : k == 0 ? 1 : (order % 2 == 0 ? 1 : 0);
                    // An even order ends up with two dispatch rows and an odd one with one. The
                    // worker is one of 30, and the commission is a tenth of the payable sum in
                    // whole yuan: 63 gives 6.
                    for (int w = 0; w < workers; ++w) {
                        if (!dispatch.add({++dispatchId, order, lineId, product, 1, price, payable, 1 + pick(30), 10,
                                           payable / 10}))
                            return fail(dispatch);
                    }
                }
            }
            // One order in ten was made from a quotation; now and then a quotation was never taken up.
            const int quotation = order % 10 == 3 ? m_documents->quotation(facts, lines, true) : 0;
            // Orders 3, 13, 23 come from a quotation; orders 7, 47, 87 get one that was not taken
            // up. No order is both, as the last digit differs. An answer of 0 means the quotation
            // could not be written.
            if ((order % 10 == 3 && quotation == 0) || (order % 40 == 7 && m_documents->quotation(facts, lines, false) == 0))
                return failDocuments();
            if (audited && !m_documents->requisition(facts, lines))
                return failDocuments();
            // Written after the lines because the total and the id of the quotation are known only
            // now. An order that is not audited gets an empty auditor and the 1900 date, an
            // audited one the time an hour after it was made.
            if (!header.add({order, RepairOrderProgram, state.sign, QString::fromUtf8(state.status),
                             QString::fromUtf8(state.smark), facts.number, vehicle, facts.customer, timestampText(at),
                             facts.mileage, facts.repairKind, facts.bringer, facts.phone,
                             QStringLiteral("admin"), timestampText(at), audited ? QStringLiteral("admin") : QStringLiteral(""),
                             audited ? timestampText(at.addSecs(3600)) : QStringLiteral("1900-01-01 00:00:00"), total,
                             0, followUp ? 1 : 0, quotation > 0 ? TenYearDocuments::QuotationProgram : 0, quotation}))
                return fail(header);
            if (settles) {
                TenYearSettlement paper;
                paper.id = settlementOfOrder;
                // Settlements have a serial of their own, which restarts each day beside that of
                // the orders.
                paper.number = QStringLiteral("JS%1%2")
                                   .arg(date.toString(QStringLiteral("yyyyMMdd")))
                                   .arg(++settlementSerial, 4, 10, QLatin1Char('0'));
                // Orders start before 18:00, so four hours later is still the same day and fits
                // the date in the settlement's number.
                paper.at = at.addSecs(4 * 3600);
                paper.total = total;
                const QString settledText = timestampText(paper.at);
                // Decides three fields together: the sign (9 or 1), the status text and the sum
                // received, which is the full total or 0.
                const bool collected = paid(state);
                if (!settlement.add({settlementOfOrder, SettlementProgram, collected ? 9 : 1,
                                     collected ? QStringLiteral("已收款") : QStringLiteral("已审核"), QStringLiteral("02"),
                                     paper.number, settledText, order, facts.number, vehicle, facts.customer,
                                     timestampText(at), facts.mileage, facts.repairKind, facts.bringer, facts.phone,
                                     QStringLiteral("admin"), settledText, QStringLiteral("admin"), settledText,
                                     kindTotals[0], kindTotals[1], kindTotals[2], total, total, collected ? total : 0,
                                     followUp ? 1 : 0}))
                    return fail(settlement);
                if (collected && !m_documents->collection(facts, paper))
                    return failDocuments();
                if (followUp && !m_documents->followUp(facts, paper, state.sign & 128))
                    return failDocuments();
            }
        }
        // The loop stores a day only when the next one begins, so the last day is stored here.
        if (day.isValid())
            addSerials(day, serial, settlementSerial);
        // Finished before counters() runs, which takes its key values from the tables.
        if (!m_documents->finish())
            return failDocuments();
        return finish(header) && finish(line) && finish(dispatch) && finish(settlement) && finish(settlementLine);
    }

    // A day is stored only once it has an order, but it may have no settlement; then no row is
    // made for that program.
    void addSerials(const QDate& day, int orders, int settlements)
    {
        m_serials.push_back({RepairOrderProgram, day, orders});
        if (settlements > 0)
            m_serials.push_back({SettlementProgram, day, settlements});
    }

    // The numbering counters and the key counters carry on from what was written.
    bool counters()
    {
        BulkInsert counter(m_db.connection(), QStringLiteral("xt_numbercounter"),
                           {QStringLiteral("progid"), QStringLiteral("numberdate"), QStringLiteral("lastserial")});
        // The next number the program gives out on one of these days has to follow the last one
        // used here, or it would repeat it.
        for (const auto& [program, date, last] : m_serials) {
            if (!counter.add({program, date.toString(QStringLiteral("yyyyMMdd")), last}))
                return fail(counter);
        }
        for (const auto& [program, date, last] : m_documents->serials()) {
            if (!counter.add({program, date, last}))
                return fail(counter);
        }
        if (!finish(counter))
            return false;
        // The collections' vouchers are numbered in program 0, as the payment window numbers them.
        BulkInsert voucherNumber(m_db.connection(), QStringLiteral("xt_ids"),
                                 {QStringLiteral("tablename"), QStringLiteral("keycolumn"), QStringLiteral("lastid")});
        // One row holds the last voucher number; the key column text also names the program it
        // counts for. Both the adding and the finishing report through the same insert.
        if (!voucherNumber.add({QStringLiteral("gl_accvouch"), QStringLiteral("ino_id@progid=0"), m_documents->vouchers()})
            || !finish(voucherNumber))
            return fail(voucherNumber);
        QList<std::pair<QString, QString>> keys{
            {QStringLiteral("pdmwldw"), QStringLiteral("往来id")},  {QStringLiteral("pdmhy"), QStringLiteral("会员id")},
            {QStringLiteral("pdmcar"), QStringLiteral("id")},       {QStringLiteral("pdmcplb"), QStringLiteral("类别id")},
            {QStringLiteral("pdmcpml"), QStringLiteral("产品id")},  {QStringLiteral("qxdj"), QStringLiteral("单据id")},
            {QStringLiteral("qxdjmx"), QStringLiteral("单据明细id")}, {QStringLiteral("qxdjmxpg"), QStringLiteral("派工id")},
            {QStringLiteral("qxjs"), QStringLiteral("单据id")},     {QStringLiteral("qxjsmx"), QStringLiteral("单据明细id")}};
        keys += TenYearDocuments::keys();
        for (const auto& [table, column] : keys) {
            // An old row is removed first, so that each table and column has exactly one. The
            // highest id then comes from the table itself: 200000 for qxdj at scale 1, and 0 for
            // an empty table.
            QSqlQuery query(m_db.connection());
            query.prepare(QStringLiteral("DELETE FROM xt_ids WHERE tablename = ? AND keycolumn = ?"));
            query.addBindValue(table);
            query.addBindValue(column);
            if (!query.exec())
                return failQuery(query);
            // Identifiers written here in code, never from outside.
            query.prepare(QStringLiteral("INSERT INTO xt_ids (tablename, keycolumn, lastid)"
                                         " SELECT ?, ?, COALESCE(MAX(%1), 0) FROM %2")
                              .arg(column, table));
            // Bound as plain values here, while the same names were put into the text above: a
            // placeholder cannot stand for a column or a table.
            query.addBindValue(table);
            query.addBindValue(column);
            if (!query.exec())
                return failQuery(query);
        }
        return true;
    }

    // Always answers false, so that a caller can store the message and leave in one statement.
    bool fail(const BulkInsert& insert)
    {
        m_error = insert.error();
        return false;
    }
    bool failQuery(const QSqlQuery& query)
    {
        m_error = query.lastQuery() + QStringLiteral(": ") + query.lastError().text();
        return false;
    }

    Database& m_db;
    TenYearAccountSet::Counts m_counts;
    // A fixed seed, so that a set made again gets the same sequence of draws.
    std::mt19937_64 m_random{20160101};
    // The customer of each vehicle, by vehicle id.
    std::vector<int> m_owners;
    // The ids of the third-level categories, in the order they were written; a plain list to draw
    // from, not indexed by id.
    std::vector<int> m_leaves;
    std::vector<QString> m_specs;  // each product's 规格, by its id
    std::unique_ptr<TenYearDocuments> m_documents;
    struct Serial
    {
        int program;
        QDate day;
        int last;
    };
    std::vector<Serial> m_serials;  // each program's last serial of each day
    QString m_error;
};

} // namespace

// The one place where a scale turns into row numbers. At scale 0.01 it gives 500 customers, 600
// vehicles, 50 members, 100 categories, 1000 products, 2000 orders, 12000 lines and 3000 dispatch
// rows.
TenYearAccountSet::Counts TenYearAccountSet::counts(double scale)
{
    Counts c;
    c.customers = scaled(50000, scale);
    // partners() needs at least one vehicle for each customer.
    c.vehicles = std::max(c.customers, scaled(60000, scale));
    c.members = std::max(1, c.customers / 10);
    const int perTop = 1 + MiddlePerTop + MiddlePerTop * LeavesPerMiddle;
    // Scales whole trees and never parts of one, so the result is a multiple of 100 that
    // catalogue() can divide again without a remainder.
    c.categories = scaled(TopCategories, scale) * perTop;
    c.products = scaled(100000, scale);
    c.orders = scaled(200000, scale);
    c.lines = c.orders * 3 * LinesPerKind;
    // One dispatch row for each order and one more for each even order: 5 orders have 2 even ones
    // and make 7, which the whole-number division gives too.
    c.dispatchRows = c.orders + c.orders / 2;
    return c;
}

// Names a set by what went into it: the schema scripts, the generator's sources, GeneratorVersion
// and the scale. Equal input gives an equal name, and any edit to these files gives another.
QString TenYearAccountSet::key(double scale)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList files;
    QDirIterator it(QStringLiteral(GD_SCHEMA_SOURCE_DIR), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The generator's own sources: a change to what it writes makes the set anew.
    for (const char* source : {"TenYearAccountSet.cpp", "TenYearDocuments.cpp", "TenYearDocuments.h", "BulkInsert.h"})
        files << QStringLiteral(GD_GENERATOR_SOURCE_DIR "/") + QString::fromLatin1(source);
    // A directory is listed in no promised order, and the hash depends on the order of its input.
    files.sort();
    // Names relative to the source tree, so that every checkout of the same sources finds the same set.
    const QDir sources(QStringLiteral(GD_SCHEMA_SOURCE_DIR "/.."));
    for (const QString& path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // The name counts as well as the content, so a renamed script changes the key.
            hash.addData(sources.relativeFilePath(path).toUtf8());
            hash.addData(file.readAll());
        }
    }
    // The scale is written with ten significant digits, so each scale in use has a set of its own;
    // 0.1 adds 3/0.1.
    hash.addData(QStringLiteral("%1/%2").arg(GeneratorVersion).arg(scale, 0, 'g', 10).toUtf8());
    // 16 hex digits are 64 bits of the hash, short enough for a file name, which keptSqliteFile()
    // makes of it.
    return QStringLiteral("tenyear_") + QString::fromLatin1(hash.result().toHex().left(16));
}

QDate TenYearAccountSet::firstDay()
{
    return QDate(2015, 1, 1);
}

// The day after the last order; orders() treats it as the end that is not included.
QDate TenYearAccountSet::loginDate()
{
    return QDate(2025, 1, 1);
}

// Creates the schema and the administrator first, since the generator only inserts into tables
// that exist. Either step leaves its message in error.
bool TenYearAccountSet::make(Database& db, double scale, QString* error)
{
    AccountSetOptions options;
    options.companyName = QStringLiteral("测试汽修厂");
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("Admin-Pa55");
    if (!SchemaBuilder::createAccountSet(db, options, error))
        return false;
    return Generator(db, scale).run(error);
}

// The environment variable wins; unset or empty falls back to the folder built into the program.
QString TenYearAccountSet::cacheFolder()
{
    const QString configured = qEnvironmentVariable("GARAGEDESK_BENCH_CACHE");
    return configured.isEmpty() ? QStringLiteral(GD_BENCH_CACHE_DIR) : configured;
}

// Describes the set without making it: the build function runs only when it is called. It holds
// its own copy of the scale because it outlives this call.
TestDatabase::Contents TenYearAccountSet::contents(double scale)
{
    TestDatabase::Contents contents;
    contents.identity = key(scale);
    contents.build = [scale](Database& db, QString* error) { return make(db, scale, error); };
    return contents;
}

// Only works out the path; it neither creates the file nor checks for it. The key in the name
// keeps sets of other scales or sources apart.
QString TenYearAccountSet::keptSqliteFile(double scale)
{
    return QDir(cacheFolder()).filePath(key(scale) + QStringLiteral(".db"));
}

// Opens the set and brings its statistics to the state the environment asks for, ending the
// program if that fails. A database that is not ready skips these steps and is still returned, so
// the caller has to check isReady().
std::unique_ptr<TestDatabase> TenYearAccountSet::open(const QString& backend, double scale, bool runsFirstDay)
{
    // Checked before anything is opened or built, as making a full set would be wasted on a
    // program that cannot go on.
    if (TenYearStatistics::firstDay(backend) && !runsFirstDay)
        qFatal("GARAGEDESK_TENYEAR_STATISTICS=sessions: this program runs no first day; gd_bench_tenyear and"
               " gd_bench_tenyear_documents do");
    const TestDatabase::Contents made = contents(scale);
    auto database = std::make_unique<TestDatabase>(backend, &made, keptSqliteFile(scale));
    // Both choices start from a set without statistics: None stays that way, and a run with a
    // first day begins so.
    const bool without = TenYearStatistics::fromEnvironment() == TenYearStatistics::None || TenYearStatistics::firstDay(backend);
    QString error;
    if (database->isReady() && without && !TenYearStatistics::drop(database->db(), &error))
        qFatal("%s: cannot take the statistics out of the ten-year set: %s", qPrintable(backend), qPrintable(error));
    // Runs after the drop above, on the same open database.
    if (database->isReady() && TenYearStatistics::fromEnvironment() == TenYearStatistics::Upgraded
        && !TenYearStatistics::upgradeFromStep088(database->db(), &error))
        qFatal("%s: cannot upgrade the ten-year set from step 088: %s", qPrintable(backend), qPrintable(error));
    return database;
}

// A missing variable or one that is no number reads as 0, and like a negative value it leaves the
// fallback in force.
double TenYearAccountSet::scaleFromEnvironment(double fallback)
{
    const double configured = qEnvironmentVariable("GARAGEDESK_TENYEAR_SCALE").toDouble();
    return configured > 0 ? configured : fallback;
}
