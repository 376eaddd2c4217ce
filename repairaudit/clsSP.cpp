#include "clsSP.h"

#include "AuditLogger.h"
#include "AuditRows.h"
#include "Database.h"
#include "RepairAuditClasses.h"
#include "ValueConverter.h"
#include "Voucher.h"

#include <exception>
#include <memory>
#include <stdexcept>

REPAIRAUDIT_CLASS(clsSP);

namespace {

const QString kPayables = QStringLiteral("2202");

// The date a document that is not audited holds in 审核日期.
QDateTime noDate()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

// The rows of a query; a query that could not run is a failure of the run, not an empty list, so
// that a claim is never reported audited without its vouchers.
Recordset rowsOf(SqlCommand query, Database& db)
{
    Recordset rows = query.Recordset();
    if (!rows.isValid())
        throw std::runtime_error(db.Errors().Description().toStdString());
    return rows;
}

} // namespace

clsSP::clsSP(QObject* parent) : AuditorBase(QStringLiteral("索赔单审核"), QStringLiteral("qxsp"), QStringLiteral("单据ID"), parent)
{
}

bool clsSP::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, userName(), pemCheckAction);
}

bool clsSP::FHDj(qint64 pID, qint32 /*plProgID*/, const QString& psName, int pemCheckAction)
{
    return frame([&] {
        const QDateTime auditTime = now();
        // The claim's own program replaces the one the caller names: its vouchers are found by it.
        const qint32 progId = ValueConverter::ToLong(
            scalarText(command(QStringLiteral(" select progid from qxsp where 单据ID=:id")).bind(QStringLiteral(":id"), pID)));
        if (pemCheckAction != 0)
            return cancel(pID, progId);
        return audit(pID, psName, auditTime);
    });
}

bool clsSP::audit(qint64 id, const QString& auditor, const QDateTime& auditTime)
{
    if (!execute(command(QStringLiteral(" Update qxsp Set smark='02', 审核人=:auditor, 审核日期=:date, status='已审核'"
                                        " Where 单据ID=:id"))
                     .bind(QStringLiteral(":auditor"), auditor)
                     .bind(QStringLiteral(":date"), auditTime)
                     .bind(QStringLiteral(":id"), id)))
        return false;
    return markClaimedLines(id) && postVouchers(id);
}

// Each settlement line is marked as soon as it has passed, so a claim that names one line twice
// is refused at the second.
bool clsSP::markClaimedLines(qint64 id)
{
    // A settlement line may be named by several claims: the lines are locked, in key order, before
    // their claimed mark is read, so a claim audited on another workstation meanwhile is seen.
    rowsOf(command(locking(QStringLiteral("select 单据明细ID from qxjsmx where 单据明细ID in"
                                          " (select 前置单据ID from qxspmx where 单据ID=:id) order by 单据明细ID"),
                           database()))
               .bind(QStringLiteral(":id"), id),
           *database());
    Recordset lines = rowsOf(command(QStringLiteral(" select 前置单据ID from qxspmx where 单据ID=:id order by 单据明细ID"))
                                 .bind(QStringLiteral(":id"), id),
                             *database());
    for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
        const qint64 settlementLine = ValueConverter::ToId(lines.Fields(0));
        const qint64 claimed = scalarId(command(QStringLiteral(" select 是否索赔 from qxjsmx where 单据明细ID=:line"))
                                                .bind(QStringLiteral(":line"), settlementLine));
        if (claimed == 1)
            return refuse(QStringLiteral("存在项目或配件重复索赔，请删除索赔单，并重新填写!"));
        if (!execute(command(QStringLiteral(" update qxjsmx  set 是否索赔=1 where 单据明细ID=:line"))
                         .bind(QStringLiteral(":line"), settlementLine)))
            return false;
    }
    return true;
}

bool clsSP::postVouchers(qint64 id)
{
    Recordset lines = rowsOf(
        command(QStringLiteral(" select a.progid,a.单据ID,b.单据明细ID,a.单据编号,a.制单人,a.单据日期,a.供应商ID,b.产品ID,"
                               "        b.数量,b.金额,b.会计期间,b.备注"
                               "    from qxsp a inner join qxspmx b on a.单据ID=b.单据ID"
                               "     where a.单据ID=:id order by b.单据明细ID"))
            .bind(QStringLiteral(":id"), id),
        *database());
    for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
        if (!postVoucher(lines))
            return false;
    }
    return true;
}

// One voucher of one line per claim line: the payables account credited with the negative of the
// line's amount, naming the supplier, the claim and the claim line.
bool clsSP::postVoucher(const Recordset& line)
{
    Voucher voucher;
    voucher.Period = ValueConverter::ToLong(line.Fields(QStringLiteral("会计期间")));
    voucher.VoucherDate = ValueConverter::toDateTime(line.Fields(QStringLiteral("单据日期"))).date();
    voucher.Maker = ValueConverter::ToText(line.Fields(QStringLiteral("制单人")));
    voucher.Checker = userName();

    VoucherLine& entry = voucher.Lines().Item(voucher.Lines().Count());
    entry.ccode = kPayables;
    entry.mc = Money() - line.money(QStringLiteral("金额"));
    entry.CurrencyCredit = entry.mc;
    entry.Quantity = line.money(QStringLiteral("数量")).toDouble();
    entry.ExtraNumber1 = 0;
    entry.CurrencyName = QStringLiteral("人民币");
    entry.ExchangeRate = 1;
    entry.ExtraValue = 0;
    entry.SupplierID = ValueConverter::ToId(line.Fields(QStringLiteral("供应商ID")));
    entry.cdigest = QStringLiteral("索赔单");
    entry.ioutprogid = ValueConverter::ToLong(line.Fields(QStringLiteral("progid")));
    entry.iouti_id = ValueConverter::ToId(line.Fields(QStringLiteral("单据ID")));
    entry.ioutmxi_id = ValueConverter::ToId(line.Fields(QStringLiteral("单据明细ID")));
    entry.DocumentNumber = ValueConverter::ToText(line.Fields(QStringLiteral("单据编号")));
    entry.Remark = ValueConverter::ToText(line.Fields(QStringLiteral("备注")));
    entry.ProductID = ValueConverter::ToId(line.Fields(QStringLiteral("产品ID")));
    entry.ExtraNumber2 = 0;
    entry.ExtraNumber3 = 0;
    entry.ExtraNumber4 = 0;

    // The audit of the row decides; when the row was never written, the reason is the write's.
    const bool added = voucher.Add(moSystem, &voucher);
    const QString addError = voucher.lastError();
    if (!voucher.Check(moSystem, voucher.Lines().Item(1).i_id, 0, 0)) {
        setFailureReason(added ? voucher.lastError() : addError);
        return false;
    }
    return true;
}

bool clsSP::cancel(qint64 id, qint32 progId)
{
    if (!execute(command(QStringLiteral(" Update qxsp Set smark='01', 审核人='', 审核日期=:date, status='填单'"
                                        " Where 单据ID=:id"))
                     .bind(QStringLiteral(":date"), noDate())
                     .bind(QStringLiteral(":id"), id)))
        return false;
    Recordset lines = rowsOf(command(QStringLiteral(" select 前置单据ID from qxspmx where 单据ID=:id order by 单据明细ID"))
                                 .bind(QStringLiteral(":id"), id),
                             *database());
    for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
        if (!execute(command(QStringLiteral(" update qxjsmx  set 是否索赔=0 where 单据明细ID=:line"))
                         .bind(QStringLiteral(":line"), ValueConverter::ToId(lines.Fields(0)))))
            return false;
    }
    lines.Close();
    return sfUnCheck(id, progId, QStringLiteral("ap"), true);
}

bool clsSP::sfUnCheck(qint64 lID, qint32 lCzID, const QString& psFx, bool pbHxFx)
{
    try {
        return unCheckRows(lID, lCzID, psFx, pbHxFx);
    } catch (const std::exception& failure) {
        AuditLogger::setPendingError(QString::fromUtf8(failure.what()), Description());
        return fail(QStringLiteral("sfUnCheck::") + QString::fromUtf8(failure.what()));
    }
}

bool clsSP::unCheckRows(qint64 lID, qint32 lCzID, const QString& psFx, bool pbHxFx)
{
    Recordset rows = rowsOf(command(QStringLiteral("select i_id,iflagperson,ioutprogid,iouti_id,ioutmxi_id,ccode"
                                                   " from gl_accvouch where ioutprogid=:prog and iouti_id=:id"
                                                   " order by i_id"))
                                .bind(QStringLiteral(":prog"), lCzID)
                                .bind(QStringLiteral(":id"), lID),
                            *database());
    const bool receivables = psFx.toLower() == QLatin1String("ar");
    std::unique_ptr<Voucher> voucher;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString refusal = writeOffRefusal(rows, lID, lCzID);
        if (!refusal.isEmpty())
            return fail(refusal, 4);
        if (!voucher)
            voucher = std::make_unique<Voucher>();
        const int flag = receivables && ValueConverter::leadingNumber(ValueConverter::ToText(rows.Fields(5))) == 2203
                                 && pbHxFx
                             ? 1
                             : 0;
        if (!voucher->UnCheck(moSystem, ValueConverter::ToId(rows.Fields(0)), 0, flag)) {
            setFailureReason(voucher->lastError());
            return false;
        }
    }
    command(QStringLiteral(" delete from gl_accvouch where ioutprogid=:prog and iouti_id=:id"))
        .bind(QStringLiteral(":prog"), lCzID)
        .bind(QStringLiteral(":id"), lID)
        .Execute();
    const QString error = database()->Errors().Description();
    if (!error.isEmpty())
        return fail(QStringLiteral("数据库操作错误，原因：") + error);
    return true;
}

// Only a writing-off row of another program and another document counts: one of the same
// program or under the same id is left to the voucher component's own refusal.
QString clsSP::writeOffRefusal(const Recordset& row, qint64 lID, qint32 lCzID)
{
    const qint32 state = ValueConverter::ToLong(row.Fields(1));
    if (state == 0)
        return QString();
    const qint64 writingOff = ValueConverter::ToId(scalarText(
        command(QStringLiteral("select i_id from gl_accvouch where ioutqzprogID=:prog and ioutqzi_id=:id"
                               " and ioutqzmxi_id=:line and (ioutprogid<>:czid and iouti_id<>:lid)")
                + database()->dialect().limit(1))
            .bind(QStringLiteral(":prog"), ValueConverter::ToLong(row.Fields(2)))
            .bind(QStringLiteral(":id"), ValueConverter::ToId(row.Fields(3)))
            .bind(QStringLiteral(":line"), ValueConverter::ToId(row.Fields(4)))
            .bind(QStringLiteral(":czid"), lCzID)
            .bind(QStringLiteral(":lid"), lID)));
    if (writingOff == 0)
        return QString();
    if (state == 1)
        return QStringLiteral("该单据已有部分核销不能反审核，请先反审核后继单据！");
    if (state == 2)
        return QStringLiteral("该单据已核销不能反审核，请先反审核后继单据！");
    return QString();
}

#include "moc_clsSP.cpp"
