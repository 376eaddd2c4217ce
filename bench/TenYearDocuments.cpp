/*
 * Builds the rows that surround the ten-year set's repair orders: quotations, stock documents with
 * their journal, vouchers with receipts, follow-up calls and maintenance due dates. The
 * constructor opens one bulk insert per document table; the document methods take an id from a
 * counter, derive their variations from ids so that a run repeats itself, and pass their rows
 * through add, which keeps the error text of a failed insert. Due dates and account balances
 * cannot be written as they arise, because later orders still change them, so they gather in
 * memory. finish must therefore come last: it writes those two tables and the departments, then
 * completes the inserts.
 */
#include "TenYearDocuments.h"

#include "BulkInsert.h"

namespace {

constexpr int CurrencyId = 1;  // the standard rows' 人民币
// The department and warehouse ids named here and below repeat the ids of the Organisation rows,
// which finish writes to pdmbm. Nothing ties the two together, so an id changed in one place must
// be changed in the other.
constexpr int Workshop = 1;
constexpr int CustomerService = 4;
// Departments and warehouses share pdmbm (组织类型 1 a department, 2 a warehouse).
const struct
{
    int id;
    // Held as UTF-8 bytes; finish converts it with fromUtf8, so this source must stay UTF-8
    // encoded.
    const char* name;
    int kind;
} Organisation[] = {{1, "机修车间", 1}, {2, "钣喷车间", 1}, {3, "配件仓库", 2},
                    {4, "客服部", 1},   {5, "油品仓库", 2}, {6, "轮胎仓库", 2}};
constexpr int PartsWarehouse = 3;
// An empty text as the forms write one (a null QString would reach the database as NULL).
const QString Blank = QStringLiteral("");
constexpr int OilWarehouse = 5;

// Text to the second, such as 2019-03-05 14:30:00. The fields run from year to second at fixed
// width, so the texts sort in the order of time.
QString timestamp(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A date as the forms' date boxes store it.
QString day(const QDate& d)
{
    // The zeros and colons are no format letters of QDate, so they are copied as they stand: 5
    // March 2019 gives 2019-03-05 00:00:00.
    return d.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// The accounting period of a day: every month closes on its last day (the standard rows' jzdate 31).
int period(const QDate& d)
{
    // Year and month as one number: 31 March 2019 gives 201903. It grows with the date, so periods
    // compare and sort as integers.
    return d.year() * 100 + d.month();
}

// A document number is prefix, day and a serial padded to four digits: BJ, 5 March 2019 and 7 give
// BJ201903050007. Four digits are a minimum, not a limit; serial 10000 would make the number one
// character longer rather than cut it.
QString numbered(const QString& prefix, const QDate& d, int serial)
{
    return prefix + d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

} // namespace

// Only the pointer to the specifications is kept, so the vector must outlive the calls that write
// stock documents; stockDocument looks a text up in it by product id.
TenYearDocuments::TenYearDocuments(const QSqlDatabase& connection, const std::vector<QString>* specs)
    : m_specs(specs), m_connection(connection)
{
    // Here and in the inserts below, the column list fixes the order of the values: rows are
    // handed over by position, without names. A column added, dropped or moved must be changed the
    // same way in the method that fills the table, or values land in the wrong columns.
    m_stockHeaders = std::make_unique<BulkInsert>(
        connection, QStringLiteral("jxcdj"),
        QStringList{QStringLiteral("单据ID"), QStringLiteral("progID"), QStringLiteral("单据编号"), QStringLiteral("仓库ID"),
                    QStringLiteral("部门ID"), QStringLiteral("本方经手人"), QStringLiteral("操作日期"), QStringLiteral("仓库填单"),
                    QStringLiteral("填单日期"), QStringLiteral("仓库审核"), QStringLiteral("审核日期"), QStringLiteral("币种ID"),
                    QStringLiteral("总金额"), QStringLiteral("会计期间"), QStringLiteral("系统"), QStringLiteral("smark"),
                    QStringLiteral("前置单据ID")});
    m_stockLines = std::make_unique<BulkInsert>(
        connection, QStringLiteral("jxcdjmx"),
        QStringList{QStringLiteral("单据明细ID"), QStringLiteral("单据ID"), QStringLiteral("仓库ID"), QStringLiteral("产品ID"),
                    QStringLiteral("名称"), QStringLiteral("规格"), QStringLiteral("数量"), QStringLiteral("单价"),
                    QStringLiteral("金额"), QStringLiteral("含税单价"), QStringLiteral("含税金额"), QStringLiteral("实际金额"),
                    QStringLiteral("会计期间"), QStringLiteral("计划数量"), QStringLiteral("前置单据"), QStringLiteral("前置单据ID")});
    m_journal = std::make_unique<BulkInsert>(
        connection, QStringLiteral("jxcgoodslist"),
        QStringList{QStringLiteral("autoid"), QStringLiteral("progid"), QStringLiteral("单据ID"), QStringLiteral("单据明细ID"),
                    QStringLiteral("单据编号"), QStringLiteral("仓库填单"), QStringLiteral("仓库审核"), QStringLiteral("操作日期"),
                    QStringLiteral("部门ID"), QStringLiteral("仓库ID"), QStringLiteral("产品ID"), QStringLiteral("数量"),
                    QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("含税单价"), QStringLiteral("含税金额"),
                    QStringLiteral("实际金额"), QStringLiteral("会计期间"), QStringLiteral("填单日期"), QStringLiteral("审核日期"),
                    QStringLiteral("sFunNumber"), QStringLiteral("摘要"), QStringLiteral("币种ID"), QStringLiteral("经手人")});
    m_quotations = std::make_unique<BulkInsert>(
        connection, QStringLiteral("qxbj"),
        QStringList{QStringLiteral("单据ID"), QStringLiteral("progid"), QStringLiteral("sign"), QStringLiteral("status"),
                    QStringLiteral("smark"), QStringLiteral("维修单号"), QStringLiteral("车牌ID"), QStringLiteral("客户ID"),
                    QStringLiteral("送修日期"), QStringLiteral("公里数"), QStringLiteral("维修类型"), QStringLiteral("送修人"),
                    QStringLiteral("联系电话"), QStringLiteral("制单人"), QStringLiteral("制单日期"), QStringLiteral("审核人"),
                    QStringLiteral("审核日期"), QStringLiteral("费用合计")});
    m_quotationLines = std::make_unique<BulkInsert>(
        connection, QStringLiteral("qxbjmx"),
        QStringList{QStringLiteral("单据明细ID"), QStringLiteral("单据ID"), QStringLiteral("类型"), QStringLiteral("产品ID"),
                    QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("折扣率"),
                    QStringLiteral("实际金额")});
    m_voucherLines = std::make_unique<BulkInsert>(
        connection, QStringLiteral("gl_accvouch"),
        QStringList{QStringLiteral("i_id"), QStringLiteral("ino_id"), QStringLiteral("isignseq"), QStringLiteral("progid"),
                    QStringLiteral("iperiod"), QStringLiteral("dbill_date"), QStringLiteral("ccode"), QStringLiteral("md"),
                    QStringLiteral("mc"), QStringLiteral("cdigest"), QStringLiteral("icus_id"), QStringLiteral("ioutprogid"),
                    QStringLiteral("iouti_id"), QStringLiteral("coutno_id"), QStringLiteral("ioutqzprogid"),
                    QStringLiteral("ioutqzi_id"), QStringLiteral("iflagperson"), QStringLiteral("cbill"), QStringLiteral("ccheck"),
                    QStringLiteral("cbook"), QStringLiteral("ibook"), QStringLiteral("dbook_date")});
    m_receipts = std::make_unique<BulkInsert>(
        connection, QStringLiteral("qxjssk"),
        QStringList{QStringLiteral("单据明细ID"), QStringLiteral("单据ID"), QStringLiteral("smark"), QStringLiteral("status"),
                    QStringLiteral("收款日期"), QStringLiteral("收款人"), QStringLiteral("结算方式"), QStringLiteral("收款科目ID"),
                    QStringLiteral("收款金额"), QStringLiteral("扣款金额"), QStringLiteral("制单人"), QStringLiteral("制单日期"),
                    QStringLiteral("审核人"), QStringLiteral("审核日期")});
    m_followUps = std::make_unique<BulkInsert>(
        connection, QStringLiteral("qxhf"),
        QStringList{QStringLiteral("回访ID"), QStringLiteral("progid"), QStringLiteral("smark"), QStringLiteral("sign"),
                    QStringLiteral("status"), QStringLiteral("回访编号"), QStringLiteral("结算ID"), QStringLiteral("汽修ID"),
                    QStringLiteral("结算日期"), QStringLiteral("计划回访日期"), QStringLiteral("回访完成日期"),
                    QStringLiteral("联系状态"), QStringLiteral("拜访主题"), QStringLiteral("部门ID"), QStringLiteral("回访人"),
                    QStringLiteral("回访方式"), QStringLiteral("回访结果"), QStringLiteral("服务评分"), QStringLiteral("综合评价"),
                    QStringLiteral("联系次数"), QStringLiteral("是否回访完成"), QStringLiteral("是否拒绝回访"),
                    QStringLiteral("拒绝原因"), QStringLiteral("制单人"), QStringLiteral("制单日期"), QStringLiteral("审核人"),
                    QStringLiteral("审核日期")});
}

// Defined in this source, where BulkInsert.h is included, because a unique_ptr needs the complete
// type to destroy what it holds.
TenYearDocuments::~TenYearDocuments() = default;

// Keeps the insert's error text before reporting failure, so callers need only return their own
// failure value (false, or 0 where an id is returned).
bool TenYearDocuments::add(BulkInsert& insert, const QVariantList& row)
{
    if (insert.add(row))
        return true;
    m_error = insert.error();
    return false;
}

int TenYearDocuments::nextSerial(int program, const QDate& d)
{
    // A program and day not seen before start from the map's zero, so the first serial is 1. The
    // day is keyed by the same yyyyMMdd text that numbered prints, which keeps numbers unique
    // within a program and day.
    return ++m_serials[{program, d.toString(QStringLiteral("yyyyMMdd"))}];
}

// Records that an order did a maintenance item and schedules the next one. Returns the id of the
// due row this order fulfilled, or 0 when none was open. Example: a vehicle's first visit for an
// item adds row 1 (done) and row 2 (open) and returns 0; its second visit completes row 2, adds
// row 3 as the open one and returns 2.
int TenYearDocuments::maintain(const TenYearOrder& order, const TenYearLine& line, const QDateTime& next)
{
    const QString done = timestamp(order.at);
    int fulfilled = 0;
    const auto open = m_openDue.find({order.vehicle, line.product});
    if (open != m_openDue.end()) {
        fulfilled = open->second;
        // m_openDue holds ids counted from 1, while the vector counts from 0. The reference is
        // used only inside this block, before the push_back below can move the rows in memory.
        DueRow& row = m_dueRows[size_t(fulfilled - 1)];
        row.done = done;
        row.doneBy = line.id;
        row.order = order.id;
        row.sign = 1;
    } else {
        // No due row was waiting, so the work is recorded as a row already done (sign 1), without
        // a previous service or a planned date; finish writes the empty dates as 1900-01-01.
        m_dueRows.push_back({order.vehicle, line.product, QString(), Blank, 0, QString(), done, line.id, order.id, 1});
    }
    m_dueRows.push_back({order.vehicle, line.product, done, order.mileage, line.id, timestamp(next), QString(), 0, 0, 0});
    // The size after the push is the new row's id, because finish numbers the rows from 1 in the
    // order of this vector. Rows must therefore never be removed or reordered. The entry replaces
    // the one just fulfilled, leaving one open row per vehicle and item.
    m_openDue[{order.vehicle, line.product}] = int(m_dueRows.size());
    return fulfilled;
}

// Writes a quotation with the order's lines and returns its id, or 0 when an insert failed. The
// lines go first because the header carries the total of their payable amounts.
int TenYearDocuments::quotation(const TenYearOrder& order, const std::vector<TenYearLine>& lines, bool converted)
{
    const int id = ++m_quotationIds;
    // A converted quotation was made one to three days before the order came in: id 3 gives one
    // day, id 4 two, id 5 three. Its number, its serial and its audit time follow this earlier
    // day, while the repair date in the header stays the order's own.
    const QDateTime made = converted ? order.at.addDays(-(1 + id % 3)) : order.at;
    qint64 total = 0;
    for (const TenYearLine& line : lines) {
        total += line.payable;
        if (!add(*m_quotationLines, {++m_quotationLineIds, id, line.kind, line.product, line.quantity, line.price,
                                      line.amount, line.rate, line.payable}))
            return 0;
    }
    // Converted quotations were audited first; of the others one in two still waits for it.
    const bool audited = converted || id % 2 == 0;
    // Three states come out: converted (sign 8, smark 02), audited but not converted (sign 0,
    // smark 02, even ids) and still being filled in (sign 0, smark 01, odd ids). The last has a
    // blank auditor and the 1900-01-01 date.
    const QString status = converted ? QStringLiteral("转委托单") : audited ? QStringLiteral("已审核") : QStringLiteral("填单");
    if (!add(*m_quotations,
             {id, QuotationProgram, converted ? 8 : 0, status, audited ? QStringLiteral("02") : QStringLiteral("01"),
              numbered(QStringLiteral("BJ"), made.date(), nextSerial(QuotationProgram, made.date())), order.vehicle,
              order.customer, timestamp(order.at), order.mileage, order.repairKind, order.bringer, order.phone,
              QStringLiteral("admin"), day(made.date()), audited ? QStringLiteral("admin") : Blank,
              audited ? timestamp(made.addSecs(3600)) : QStringLiteral("1900-01-01 00:00:00"), total}))
        return 0;
    return id;
}

// Writes one stock document, an issue to the workshop or a return from it: each line goes to
// jxcdjmx and again to the journal, then the header with the summed total. Returns the id of the
// first line, which a return document needs to point back to, or 0 on failure. The lines must not
// be empty, or the id returned would belong to no row.
int TenYearDocuments::stockDocument(int program, const QString& prefix, const QDate& d, int warehouse, int order,
                                    const QString& person, const std::vector<StockLine>& lines)
{
    const bool issue = program == RequisitionProgram;
    const int id = ++m_stockDocuments;
    const QString number = numbered(prefix, d, nextSerial(program, d));
    const QString date = day(d);
    qint64 total = 0;
    // Line ids are consecutive within a document, so line n of the vector, counted from 0, gets
    // firstLine + n.
    const int firstLine = m_stockLineIds + 1;
    for (const StockLine& line : lines) {
        // The quantity is widened before multiplying, so the product is computed in 64 bits. No
        // tax is modelled: the same price and amount also fill the columns with tax.
        const qint64 amount = qint64(line.quantity) * line.price;
        total += amount;
        const int lineId = ++m_stockLineIds;
        if (!add(*m_stockLines, {lineId, id, warehouse, line.product, QStringLiteral("配件%1").arg(line.product),
                                 m_specs->at(size_t(line.product)), line.quantity, line.price, amount, line.price, amount,
                                 amount, period(d), line.returned, line.sourceProgram, line.sourceLine}))
            return 0;
        // The journal row repeats the line under its own id and refers to document and line by
        // theirs. The function number tells the directions apart, 21 for an issue and 22 for a
        // return; quantities are positive in both.
        if (!add(*m_journal, {++m_journalIds, program, id, lineId, number, QStringLiteral("admin"), QStringLiteral("admin"),
                              date, Workshop, warehouse, line.product, line.quantity, line.price, amount, line.price,
                              amount, amount, period(d), date, date, issue ? QStringLiteral("21") : QStringLiteral("22"),
                              issue ? QStringLiteral("生产领料") : QStringLiteral("配件领用退料"), CurrencyId, person}))
            return 0;
    }
    if (!add(*m_stockHeaders, {id, program, number, warehouse, Workshop, person, date, QStringLiteral("admin"), date,
                               QStringLiteral("admin"), date, CurrencyId, total, period(d), QStringLiteral("审核"),
                               QStringLiteral("02"), order}))
        return 0;
    return firstLine;
}

// Draws the parts of an order from a warehouse and, for some requisitions, returns one piece the
// day after. An order without parts writes nothing and counts as success.
bool TenYearDocuments::requisition(const TenYearOrder& order, const std::vector<TenYearLine>& lines)
{
    std::vector<StockLine> drawn;
    for (const TenYearLine& line : lines) {
        // Only lines of kind 1 are drawn from stock. Each keeps the id of the order line it
        // serves, so the stock line can be traced back to the order.
        if (line.kind == 1)
            drawn.push_back({line.product, line.quantity, line.price, 0, RepairOrderProgram, line.id});
    }
    if (drawn.empty())
        return true;
    // The part drawn one too many is given back the next day; what the order counts as drawn is
    // the line's quantity either way.
    const bool givesBack = ++m_requisitions % ReturnEvery == 1;
    if (givesBack) {
        // An order line of 2 pieces is issued as 3 with 1 marked returned, and the return document
        // below brings back 1, so the net is again 2.
        ++drawn.front().quantity;
        drawn.front().returned = 1;
    }
    // Orders whose id is a multiple of 7 draw from the oil warehouse, the others from the parts
    // warehouse. The return goes to the same warehouse, so stock balances there.
    const int warehouse = order.id % 7 == 0 ? OilWarehouse : PartsWarehouse;
    const QString person = QStringLiteral("师傅%1").arg(1 + order.id % 12);
    const int firstLine =
        stockDocument(RequisitionProgram, QStringLiteral("LL"), order.at.date(), warehouse, order.id, person, drawn);
    if (firstLine == 0)
        return false;
    if (!givesBack)
        return true;
    const StockLine& back = drawn.front();
    // The first drawn line has the id firstLine, which the returned line names as its source. The
    // header names no order (0); the link to it runs through the requisition. A return after a
    // month's last day falls in the next accounting period.
    return stockDocument(ReturnProgram, QStringLiteral("TL"), order.at.date().addDays(1), warehouse, 0, person,
                         {{back.product, 1, back.price, 0, RequisitionProgram, firstLine}})
           != 0;
}

// Writes the voucher and the receipt for a settlement paid in full at once, and adds the voucher
// lines to the postings from which finish makes the balances.
bool TenYearDocuments::collection(const TenYearOrder& order, const TenYearSettlement& settlement)
{
    // The payment window's voucher of a first collection in full: the receivable raised, the
    // payment and the receivable it clears; each line audited into the balances at once.
    const bool card = settlement.id % 5 == 0;
    const QString paidTo = card ? QStringLiteral("1002") : QStringLiteral("1001");
    const QString digest = card ? QStringLiteral("维修费用-信用卡实收") : QStringLiteral("维修费用-现金实收");
    const struct
    {
        QString ccode;
        qint64 md;
        qint64 mc;
        QString digest;
        // Marks the line that clears the receivable; only this line names the settlement as the
        // document it settles. For a total of 500 in cash the lines are 1122 debit 500, 1001 debit
        // 500 and 1122 credit 500, so the customer's receivable ends at zero.
        bool clears;
    } lines[] = {{QStringLiteral("1122"), settlement.total, 0, QStringLiteral("维修费用"), false},
                 {paidTo, settlement.total, 0, digest, false},
                 {QStringLiteral("1122"), 0, settlement.total, digest, true}};
    const int number = ++m_vouchers;
    const QDate d = settlement.at.date();
    const QString audited = timestamp(settlement.at.addSecs(1800));
    int seq = 0;
    for (const auto& line : lines) {
        // The receivable is written off in full by the clearing line; the other rows write off nothing.
        const int writtenOff = line.ccode == QLatin1String("1122") && !line.clears ? 2 : 0;
        if (!add(*m_voucherLines, {++m_voucherLineIds, number, ++seq, 0, period(d), day(d), line.ccode, line.md, line.mc,
                                    line.digest, order.customer, SettlementProgram, settlement.id, settlement.number,
                                    line.clears ? SettlementProgram : 0, line.clears ? settlement.id : 0, writtenOff,
                                    QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("admin"), 1, audited}))
            return false;
        // Sums debit and credit per account, customer and period. A key met for the first time
        // starts from zeros. The key's order matters: finish walks it account by account, with the
        // periods ascending.
        auto& posted = m_postings[{line.ccode, order.customer, period(d)}];
        posted.first += line.md;
        posted.second += line.mc;
    }
    // The receipt of the one payment, posted with the voucher; the chart of accounts of the set
    // names no account of the catalogue's, so it names none.
    return add(*m_receipts, {++m_receiptIds, settlement.id, 2, QStringLiteral("已审核"), day(d), QStringLiteral("admin"),
                             card ? QStringLiteral("信用卡付款") : QStringLiteral("现金付款"), 0, settlement.total, 0,
                             QStringLiteral("admin"), day(d), QStringLiteral("admin"), audited});
}

// Writes the follow-up call planned seven days after a settlement. An unreleased one is still
// waiting, with blank results and 1900-01-01 for the dates not reached; a released one was made on
// the planned day and audited at ten that morning.
bool TenYearDocuments::followUp(const TenYearOrder& order, const TenYearSettlement& settlement, bool released)
{
    const int id = ++m_followUpIds;
    const QDate planned = settlement.at.date().addDays(7);
    const QString number = QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0'));
    const QString subject = QStringLiteral("维修质量及服务满意度回访");
    if (!released) {
        return add(*m_followUps, {id, FollowUpProgram, QStringLiteral("01"), 0, QStringLiteral("未回访"), number, settlement.id,
                                  order.id, timestamp(settlement.at), day(planned), QStringLiteral("1900-01-01 00:00:00"),
                                  QStringLiteral("未联系"), subject, CustomerService, Blank, Blank, Blank, 0,
                                  Blank, 0, 0, 0, Blank, Blank, QStringLiteral("1900-01-01 00:00:00"), Blank,
                                  QStringLiteral("1900-01-01 00:00:00")});
    }
    // Among released follow-ups, ids that are multiples of 10 are refusals: sign 64, no score, two
    // contacts and a reason. The others have sign 32, a score of 5 and one contact.
    const bool refused = id % 10 == 0;
    const QString visited = day(planned);
    return add(*m_followUps,
               {id, FollowUpProgram, QStringLiteral("02"), refused ? 64 : 32,
                refused ? QStringLiteral("拒绝") : QStringLiteral("已回访"), number, settlement.id, order.id,
                timestamp(settlement.at), visited, visited, QStringLiteral("已联系"), subject, CustomerService,
                QStringLiteral("客服小王"), QStringLiteral("电话回访"), refused ? Blank : QStringLiteral("满意"),
                refused ? 0 : 5, refused ? Blank : QStringLiteral("满意"), refused ? 2 : 1, refused ? 0 : 1,
                refused ? 1 : 0, refused ? QStringLiteral("车主工作繁忙，不便接听") : Blank, QStringLiteral("admin"),
                visited, QStringLiteral("admin"), timestamp(QDateTime(planned, QTime(10, 0)))});
}

// Writes what could only be known at the end and completes the inserts. Call it once, after the
// last document: documents added later would be missing from the due rows and the balances. On
// failure it returns false with the text in m_error.
bool TenYearDocuments::finish()
{
    BulkInsert organisation(m_connection, QStringLiteral("pdmbm"),
                            {QStringLiteral("部门ID"), QStringLiteral("部门名称"), QStringLiteral("组织类型")});
    for (const auto& o : Organisation) {
        if (!add(organisation, {o.id, QString::fromUtf8(o.name), o.kind}))
            return false;
    }
    BulkInsert due(m_connection, QStringLiteral("pdmcar_by"),
                   {QStringLiteral("id"), QStringLiteral("车牌ID"), QStringLiteral("保养项目ID"), QStringLiteral("上次保养日期"),
                    QStringLiteral("上次公里数"), QStringLiteral("上次汽修明细ID"), QStringLiteral("预计保养日期"),
                    QStringLiteral("实际保养日期"), QStringLiteral("汽修明细ID"), QStringLiteral("汽修ID"), QStringLiteral("sign")});
    const QString none = QStringLiteral("1900-01-01 00:00:00");
    // These ids must equal position plus one, since maintain has already handed them out as the
    // rows fulfilled.
    int id = 0;
    for (const DueRow& row : m_dueRows) {
        if (!add(due, {++id, row.vehicle, row.item, row.last.isEmpty() ? none : row.last, row.mileage, row.scheduledBy,
                       row.due.isEmpty() ? none : row.due, row.done.isEmpty() ? none : row.done, row.doneBy, row.order,
                       row.sign}))
            return false;
    }
    // Each account and customer carries its balance from one period with postings to the next.
    BulkInsert balances(m_connection, QStringLiteral("gl_accass"),
                        {QStringLiteral("iperiod"), QStringLiteral("ccode"), QStringLiteral("icus_id"), QStringLiteral("cendd_c"),
                         QStringLiteral("mb"), QStringLiteral("md"), QStringLiteral("mc"), QStringLiteral("me")});
    std::pair<QString, int> account;
    qint64 carried = 0;
    for (const auto& [key, posted] : m_postings) {
        const auto& [ccode, customer, iperiod] = key;
        // A new account or customer starts from nothing; without this reset the previous
        // customer's closing balance would be carried over. It works because the postings of one
        // account and customer come one after another.
        if (account != std::pair<QString, int>(ccode, customer)) {
            account = {ccode, customer};
            carried = 0;
        }
        // The opening balance is the last closing one. A customer's account 1001 debited 500 in
        // 201903 and 300 in 201905 gives closings of 500 and 800, the second row opening with 500.
        const qint64 closing = carried + posted.first - posted.second;
        if (!add(balances, {iperiod, ccode, customer, QStringLiteral("借"), carried, posted.first, posted.second, closing}))
            return false;
        carried = closing;
    }
    // The three local inserts are completed with the members; the loop stops at the first that
    // fails and keeps its error.
    for (BulkInsert* insert : {m_stockHeaders.get(), m_stockLines.get(), m_journal.get(), m_quotations.get(),
                               m_quotationLines.get(), m_voucherLines.get(), m_receipts.get(), m_followUps.get(),
                               &organisation, &due, &balances}) {
        if (!insert->finish()) {
            m_error = insert->error();
            return false;
        }
    }
    return true;
}

// The last serial used for each program and day, as nextSerial left it, so the result is complete
// only once the last document has been added.
std::vector<TenYearDocuments::Serial> TenYearDocuments::serials() const
{
    std::vector<Serial> all;
    for (const auto& [key, last] : m_serials)
        all.push_back({key.first, key.second, last});
    return all;
}

// The tables whose ids are numbered in this source, with their key columns. gl_accass is left out
// because its rows are written without an id. A new table with ids of its own belongs in this
// list.
QList<std::pair<QString, QString>> TenYearDocuments::keys()
{
    return {{QStringLiteral("jxcdj"), QStringLiteral("单据id")},      {QStringLiteral("jxcdjmx"), QStringLiteral("单据明细id")},
            {QStringLiteral("jxcgoodslist"), QStringLiteral("autoid")}, {QStringLiteral("qxbj"), QStringLiteral("单据id")},
            {QStringLiteral("qxbjmx"), QStringLiteral("单据明细id")},   {QStringLiteral("gl_accvouch"), QStringLiteral("i_id")},
            {QStringLiteral("pdmcar_by"), QStringLiteral("id")},        {QStringLiteral("qxhf"), QStringLiteral("回访id")},
            {QStringLiteral("pdmbm"), QStringLiteral("部门id")},        {QStringLiteral("qxjssk"), QStringLiteral("单据明细id")}};
}
