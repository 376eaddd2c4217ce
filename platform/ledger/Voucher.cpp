#include "Voucher.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "AppInfo.h"
#include "BalanceRows.h"
#include "ColumnText.h"
#include "Database.h"
#include "RecordHelper.h"
#include "Recordset.h"
#include "SystemObject.h"
#include "TransactionGuard.h"

namespace {

Database* databaseOf(const SystemObject* system)
{
    return system ? system->Database() : nullptr;
}

QString userOf(const SystemObject& system)
{
    return system.AppInfo() ? system.AppInfo()->UserName() : QString();
}

QString noDatabase()
{
    return QStringLiteral("没有数据库连接");
}

// The outcome, also through the flag that the members taking a SystemObject offer.
bool reported(bool done, bool* ok)
{
    if (ok)
        *ok = done;
    return done;
}

QString errorOf(const Database& db, const QString& fallback)
{
    return db.Errors().isEmpty() ? fallback : db.Errors().Description();
}

// A text longer than its ledger column is refused before anything is written, in the ledger's
// words: the server would refuse it in its own, SQLite would keep it. Empty when it fits.
QString overlong(Database& db, const char* column, const char* name, const QString& text)
{
    const int length = db.declaredLength(QStringLiteral("gl_accvouch"), QString::fromLatin1(column));
    if (length <= 0)
        return QString();
    const ColumnText::Measure measure = db.textMeasure();
    if (ColumnText::length(text, measure) <= length)
        return QString();
    return QStringLiteral("凭证的%1超出允许的长度（%2），不能保存").arg(QString::fromUtf8(name), ColumnText::limitText(length, measure));
}

// The first text of a voucher that is longer than its column; empty when all fit.
QString overlongText(Database& db, const VoucherLines& lines, const QString& maker, const QString& checker)
{
    QString refusal = overlong(db, "cbill", "制单人", maker);
    if (refusal.isEmpty())
        refusal = overlong(db, "ccheck", "审核人", checker);
    for (int i = 1; refusal.isEmpty() && i <= lines.Count(); ++i) {
        const VoucherLine& line = lines.Item(i);
        const std::tuple<const char*, const char*, const QString&> texts[] = {
            {"ccode", "科目", line.ccode},
            {"cdigest", "摘要", line.cdigest},
            {"coutno_id", "单据编号", line.DocumentNumber},
            {"cmemo", "备注", line.Remark},
            {"cexch_name", "币种", line.CurrencyName},
        };
        for (const auto& [column, name, text] : texts) {
            if (refusal.isEmpty())
                refusal = overlong(db, column, name, text);
        }
    }
    return refusal;
}

const QString kLineValues = QStringLiteral(
    "ino_id = :ino_id, isignseq = :isignseq, progid = :progid, iperiod = :iperiod, dbill_date = :dbill_date, "
    "ccode = :ccode, md = :md, mc = :mc, direction = :direction, cdigest = :cdigest, iperson_id = :iperson_id, "
    "icus_id = :icus_id, isup_id = :isup_id, ioutprogid = :ioutprogid, iouti_id = :iouti_id, "
    "ioutmxi_id = :ioutmxi_id, coutno_id = :coutno_id, cmemo = :cmemo, ioutqzprogid = :ioutqzprogid, "
    "ioutqzi_id = :ioutqzi_id, ioutqzmxi_id = :ioutqzmxi_id, mc_f = :mc_f, nd_s = :nd_s, cexch_name = :cexch_name, "
    "nfrat = :nfrat, iproduct_id = :iproduct_id, iext1 = :iext1, iext2 = :iext2, iext3 = :iext3, iext4 = :iext4, "
    "nextvalue = :nextvalue, cbill = :cbill, ccheck = :ccheck");

const QString kInsert = QStringLiteral(
    "INSERT INTO gl_accvouch (i_id, ino_id, isignseq, progid, iperiod, dbill_date, ccode, md, mc, direction, cdigest, "
    "iperson_id, icus_id, isup_id, ioutprogid, iouti_id, ioutmxi_id, coutno_id, cmemo, ioutqzprogid, ioutqzi_id, "
    "ioutqzmxi_id, mc_f, nd_s, cexch_name, nfrat, iproduct_id, iext1, iext2, iext3, iext4, nextvalue, cbill, ccheck) "
    "VALUES (:i_id, :ino_id, :isignseq, :progid, :iperiod, :dbill_date, :ccode, :md, :mc, :direction, :cdigest, "
    ":iperson_id, :icus_id, :isup_id, :ioutprogid, :iouti_id, :ioutmxi_id, :coutno_id, :cmemo, :ioutqzprogid, "
    ":ioutqzi_id, :ioutqzmxi_id, :mc_f, :nd_s, :cexch_name, :nfrat, :iproduct_id, :iext1, :iext2, :iext3, :iext4, "
    ":nextvalue, :cbill, :ccheck)");

// The columns of a row that its audit posts from, as the audit's update gives them back.
const QString kPostedColumns = QStringLiteral(" RETURNING iperiod, ccode, icus_id, md, mc, ioutqzprogid, ioutqzi_id, ioutqzmxi_id");

// The write-off state of the rows of one document on one account, from the audited lines that
// write them off: 0 none, 1 partly, 2 fully.
bool markWrittenOff(Database& db, qint32 progId, qint64 documentId, qint64 lineId, const QString& ccode)
{
    if (progId == 0 && documentId == 0)
        return true;
    // The rows of the document are found by their source. Most voucher lines write nothing off, so
    // the write-off index would yield nearly every line for "ioutqzprogid = 0 AND ioutqzi_id = 0":
    // the unary plus keeps those two terms from choosing an index, whatever the statistics say.
    const QString documentRows = QStringLiteral("ioutprogid = :p AND iouti_id = :i AND ioutmxi_id = :l AND ccode = :c "
                                                "AND +ioutqzprogid = 0 AND +ioutqzi_id = 0");
    const auto command = [&](const QString& sql) {
        SqlCommand c = db.Command(sql);
        c.bind(QStringLiteral("p"), progId)
            .bind(QStringLiteral("i"), documentId)
            .bind(QStringLiteral("l"), lineId)
            .bind(QStringLiteral("c"), ccode);
        return c;
    };
    // The rows written off are held before what clears them is summed: a second clearing audited
    // at the same moment elsewhere has then committed and is counted, or waits for this one.
    if (!db.dialect().forUpdate().isEmpty()
        && !command(QStringLiteral("SELECT i_id FROM gl_accvouch WHERE ") + documentRows + QStringLiteral(" ORDER BY i_id")
                    + db.dialect().forUpdate())
                .Recordset()
                .isValid())
        return false;
    const Recordset sums = command(QStringLiteral("SELECT (SELECT SUM(md - mc) FROM gl_accvouch WHERE ") + documentRows
                                   + QStringLiteral("), (SELECT SUM(mc - md) FROM gl_accvouch WHERE ioutqzprogid = :p "
                                                    "AND ioutqzi_id = :i AND ioutqzmxi_id = :l AND ccode = :c AND ibook = 1)"))
                               .Recordset();
    if (!sums.isValid())
        return false;
    const Money owed = sums.money(0, 0).abs();
    const Money cleared = sums.money(0, 1).abs();
    const int state = cleared.isZero() ? 0 : (cleared >= owed ? 2 : 1);
    // The clearing lines of a document that writes off its own rows carry its program and id as
    // well; only the rows that are written off change state.
    return command(QStringLiteral("UPDATE gl_accvouch SET iflagperson = :s WHERE ") + documentRows)
               .bind(QStringLiteral("s"), state)
               .Execute()
           >= 0;
}

// Posts or takes back the balance and the write-off state of one row whose ibook just changed
// (`row`: its columns as the update gave them back). `taken`: the balance rows taken before.
bool applyAudit(Database& db, const Recordset& row, int sign, BalanceRows& balances,
                const std::vector<BalanceRows::Key>& taken)
{
    const BalanceRows::Key key{row.value(0, 1).toString(), row.value(0, 2).toLongLong(), row.value(0, 0).toInt()};
    // Not taken before on the file database; on the server an unaudited row may have been
    // rewritten onto other balance rows until its audit took it.
    if (std::find(taken.begin(), taken.end(), key) == taken.end() && !balances.take({key}).isEmpty())
        return false;
    if (!balances.post(key, row.money(0, 3), row.money(0, 4), sign))
        return false;
    return markWrittenOff(db, row.value(0, 5).toInt(), row.value(0, 6).toLongLong(), row.value(0, 7).toLongLong(),
                          key.ccode);
}

// A row that is written off stays as long as what writes it off: the audited row of another
// document (another program or another document id) that names it as the row it clears, on the
// same account. A row marked as written off by nobody (iflagperson 0) is not looked at, and a
// document's own clearing rows go with it. The reason, empty when the row may be un-audited.
QString writeOffThatHolds(Database& db, qint64 id)
{
    const Recordset row = db.Command(QStringLiteral("SELECT iflagperson, ioutprogid, iouti_id, ioutmxi_id, ccode "
                                                    "FROM gl_accvouch WHERE i_id = :id"))
                              .bind(QStringLiteral("id"), id)
                              .Recordset();
    if (!row.isValid())
        return errorOf(db, QStringLiteral("不能读取凭证分录：%1").arg(id));
    if (row.IsEmpty() || row.value(0, 0).toInt() == 0)
        return QString();
    const qint32 progId = row.value(0, 1).toInt();
    const qint64 documentId = row.value(0, 2).toLongLong();
    const Recordset holder =
        db.Command(QStringLiteral("SELECT ioutprogid, iouti_id FROM gl_accvouch WHERE ioutqzprogid = :p "
                                  "AND ioutqzi_id = :i AND ioutqzmxi_id = :l AND ccode = :c AND ibook = 1 "
                                  "AND (ioutprogid <> :p OR iouti_id <> :i) ORDER BY i_id")
                   + db.dialect().limit(1))
            .bind(QStringLiteral("p"), progId)
            .bind(QStringLiteral("i"), documentId)
            .bind(QStringLiteral("l"), row.value(0, 3).toLongLong())
            .bind(QStringLiteral("c"), row.value(0, 4).toString())
            .Recordset();
    if (!holder.isValid())
        return errorOf(db, QStringLiteral("不能读取凭证分录的核销：%1").arg(id));
    if (holder.IsEmpty())
        return QString();
    return QStringLiteral("凭证分录%1已被其他单据核销（程序%2，单据ID %3），不能反审核，请先反审核该单据")
        .arg(id)
        .arg(holder.value(0, 0).toInt())
        .arg(holder.value(0, 1).toLongLong());
}

}  // namespace

VoucherLine& VoucherLines::Item(int index)
{
    if (index < 1 || index > Count())
        throw std::out_of_range("VoucherLines::Item");
    return m_lines[std::size_t(index - 1)];
}

const VoucherLine& VoucherLines::Item(int index) const
{
    if (index < 1 || index > Count())
        throw std::out_of_range("VoucherLines::Item");
    return m_lines[std::size_t(index - 1)];
}

QVariant VoucherFields::Item(const QString& name) const
{
    if (name.compare(QLatin1String("progID"), Qt::CaseInsensitive) == 0)
        return m_progId;
    return QVariant();
}

bool VoucherFields::setItem(const QString& name, const QVariant& value)
{
    if (name.compare(QLatin1String("progID"), Qt::CaseInsensitive) != 0)
        return false;
    m_progId = value.toInt();
    return true;
}

QString Voucher::NextNumber(Database& db, qint32 progId, qint64& number)
{
    RecordHelper numbers(&db);
    const QString error = numbers.NewNumber(QStringLiteral("gl_accvouch"), QStringLiteral("ino_id"),
                                            QStringLiteral("progid"), progId, number);
    // Past the wait for the counter, another workstation's voucher of the program holds it.
    if (!error.isEmpty() && error == db.Errors().Description()) {
        db.Errors().tellAsNumberingWait(DatabaseError::Numbering::Vouchers);
        return db.Errors().Description();
    }
    return error;
}

VoucherLine& Voucher::NewLine()
{
    m_lines.m_lines.emplace_back();
    return m_lines.m_lines.back();
}

bool Voucher::fail(const QString& error)
{
    m_error = error;
    return false;
}

bool Voucher::Add(Database& db, const QString& userName)
{
    return write(db, userName, true);
}

bool Voucher::Update(Database& db, const QString& userName)
{
    return write(db, userName, false);
}

bool Voucher::Add(SystemObject* system, Voucher*, bool* ok)
{
    Database* db = databaseOf(system);
    return reported(db ? Add(*db, userOf(*system)) : fail(noDatabase()), ok);
}

bool Voucher::Update(SystemObject* system, Voucher*, bool* ok)
{
    Database* db = databaseOf(system);
    return reported(db ? Update(*db, userOf(*system)) : fail(noDatabase()), ok);
}

bool Voucher::Delete(SystemObject* system, qint64 id, bool* ok)
{
    Database* db = databaseOf(system);
    return reported(db ? Delete(*db, id) : fail(noDatabase()), ok);
}

bool Voucher::Check(SystemObject* system, qint64 id, int, int)
{
    Database* db = databaseOf(system);
    return db ? Check(*db, id, Checker.isEmpty() ? userOf(*system) : Checker) : fail(noDatabase());
}

bool Voucher::UnCheck(SystemObject* system, qint64 id, int, int flag)
{
    Database* db = databaseOf(system);
    return db ? UnCheck(*db, id, flag) : fail(noDatabase());
}

bool Voucher::write(Database& db, const QString& userName, bool adding)
{
    if (m_lines.Count() == 0)
        return fail(QStringLiteral("凭证没有分录"));
    const QString maker = Maker.isEmpty() ? userName : Maker;
    if (const QString refusal = overlongText(db, m_lines, maker, Checker); !refusal.isEmpty())
        return fail(refusal);
    // Gives up at its first failed statement: the level fails together, without a savepoint per statement.
    TransactionGuard transaction(db, Database::Level::FailsTogether);
    if (!transaction.active())
        return fail(errorOf(db, QStringLiteral("不能开始事务")));

    RecordHelper ids(&db);
    qint64 number = ino_id;
    if (number == 0) {
        const QString error = NextNumber(db, m_fields.m_progId, number);
        if (!error.isEmpty())
            return fail(error);
    }

    // The new lines' ids are taken as one block: one step of the counter for the whole voucher.
    int inserts = 0;
    for (int i = 1; i <= m_lines.Count(); ++i)
        inserts += adding || m_lines.Item(i).i_id == 0 ? 1 : 0;
    qint64 nextId = 0;
    if (inserts > 0) {
        const QString error = ids.NewIDs(QStringLiteral("gl_accvouch"), QStringLiteral("i_id"), inserts, nextId);
        if (!error.isEmpty())
            return fail(error);
    }
    std::vector<qint64> newIds(std::size_t(m_lines.Count()), 0);
    for (int i = 1; i <= m_lines.Count(); ++i) {
        const VoucherLine& line = m_lines.Item(i);
        const bool insert = adding || line.i_id == 0;
        qint64 id = line.i_id;
        if (insert) {
            id = nextId++;
        } else {
            const QVariant audited = db.Command(QStringLiteral("SELECT ibook FROM gl_accvouch WHERE i_id = :id"))
                                         .bind(QStringLiteral("id"), id)
                                         .Scalar();
            if (!db.Errors().isEmpty())
                return fail(db.Errors().Description());
            if (audited.isNull())
                return fail(QStringLiteral("凭证分录不存在：%1").arg(id));
            if (audited.toInt() == 1)
                return fail(QStringLiteral("凭证分录已审核，不能修改：%1").arg(id));
        }
        SqlCommand command = db.Command(insert ? kInsert
                                               : QStringLiteral("UPDATE gl_accvouch SET ") + kLineValues
                                                     + QStringLiteral(" WHERE i_id = :i_id AND ibook = 0"));
        command.bind(QStringLiteral("i_id"), id)
            .bind(QStringLiteral("ino_id"), number)
            .bind(QStringLiteral("isignseq"), i)
            .bind(QStringLiteral("progid"), m_fields.m_progId)
            .bind(QStringLiteral("iperiod"), Period)
            .bind(QStringLiteral("dbill_date"), VoucherDate.isValid() ? QVariant(VoucherDate) : QVariant())
            .bind(QStringLiteral("ccode"), line.ccode)
            .bind(QStringLiteral("md"), line.md)
            .bind(QStringLiteral("mc"), line.mc)
            .bind(QStringLiteral("direction"), line.direction)
            .bind(QStringLiteral("cdigest"), line.cdigest)
            .bind(QStringLiteral("iperson_id"), line.iperson_id)
            .bind(QStringLiteral("icus_id"), line.icus_id)
            .bind(QStringLiteral("isup_id"), line.SupplierID)
            .bind(QStringLiteral("ioutprogid"), line.ioutprogid)
            .bind(QStringLiteral("iouti_id"), line.iouti_id)
            .bind(QStringLiteral("ioutmxi_id"), line.ioutmxi_id)
            .bind(QStringLiteral("coutno_id"), line.DocumentNumber)
            .bind(QStringLiteral("cmemo"), line.Remark)
            .bind(QStringLiteral("ioutqzprogid"), line.WriteOffProgID)
            .bind(QStringLiteral("ioutqzi_id"), line.WriteOffID)
            .bind(QStringLiteral("ioutqzmxi_id"), line.WriteOffLineID)
            .bind(QStringLiteral("mc_f"), line.CurrencyCredit)
            .bind(QStringLiteral("nd_s"), Money(line.Quantity))
            .bind(QStringLiteral("cexch_name"), line.CurrencyName)
            .bind(QStringLiteral("nfrat"), line.ExchangeRate)
            .bind(QStringLiteral("iproduct_id"), line.ProductID)
            .bind(QStringLiteral("iext1"), line.ExtraNumber1)
            .bind(QStringLiteral("iext2"), line.ExtraNumber2)
            .bind(QStringLiteral("iext3"), line.ExtraNumber3)
            .bind(QStringLiteral("iext4"), line.ExtraNumber4)
            .bind(QStringLiteral("nextvalue"), line.ExtraValue)
            .bind(QStringLiteral("cbill"), maker)
            .bind(QStringLiteral("ccheck"), Checker);
        // An update that finds the row audited in between changes nothing and is refused.
        if (command.Execute() != 1)
            return fail(errorOf(db, QStringLiteral("凭证分录已审核，不能修改：%1").arg(id)));
        newIds[std::size_t(i - 1)] = id;
    }
    if (!transaction.commit())
        return fail(errorOf(db, QStringLiteral("不能提交事务")));
    // The lines learn their ids only once the rows are there.
    for (int i = 1; i <= m_lines.Count(); ++i)
        m_lines.Item(i).i_id = newIds[std::size_t(i - 1)];
    ino_id = number;
    m_error.clear();
    return true;
}

bool Voucher::Delete(Database& db, qint64 id)
{
    // Gives up at its first failed statement: the level fails together, without a savepoint per statement.
    TransactionGuard transaction(db, Database::Level::FailsTogether);
    if (!transaction.active())
        return fail(errorOf(db, QStringLiteral("不能开始事务")));
    const QVariant audited = db.Command(QStringLiteral("SELECT ibook FROM gl_accvouch WHERE i_id = :id"))
                                 .bind(QStringLiteral("id"), id)
                                 .Scalar();
    if (!db.Errors().isEmpty())
        return fail(db.Errors().Description());
    if (audited.isNull())
        return fail(QStringLiteral("凭证分录不存在：%1").arg(id));
    if (audited.toInt() == 1)
        return fail(QStringLiteral("凭证分录已审核，不能删除：%1").arg(id));
    if (db.Command(QStringLiteral("DELETE FROM gl_accvouch WHERE i_id = :id AND ibook = 0"))
            .bind(QStringLiteral("id"), id)
            .Execute()
        != 1)
        return fail(errorOf(db, QStringLiteral("凭证分录已审核，不能删除：%1").arg(id)));
    if (!transaction.commit())
        return fail(errorOf(db, QStringLiteral("不能提交事务")));
    m_error.clear();
    return true;
}

bool Voucher::Check(Database& db, qint64 id, const QString& auditor)
{
    return setAudited(db, id, true, auditor);
}

bool Voucher::UnCheck(Database& db, qint64 id, int /*flag*/)
{
    return setAudited(db, id, false, QString());
}

bool Voucher::setAudited(Database& db, qint64 id, bool audited, const QString& auditor)
{
    if (const QString refusal = audited ? overlong(db, "cbook", "审核人", auditor) : QString(); !refusal.isEmpty())
        return fail(refusal);
    // Gives up at its first failed statement: the level fails together, without a savepoint per statement.
    TransactionGuard transaction(db, Database::Level::FailsTogether);
    if (!transaction.active())
        return fail(errorOf(db, QStringLiteral("不能开始事务")));
    // On the server the balance rows come first, those of the whole posting the row belongs to,
    // and only then the row: a caller audits its rows one by one in an order of its own, and two
    // postings on one customer's balances must not take them crosswise. The file database's write
    // lock lets one posting in at a time: there the row's own are taken as it is posted.
    BalanceRows balances(db);
    std::vector<BalanceRows::Key> taken;
    if (balances.locksRows()) {
        bool found = false;
        if (!balances.keysOfPosting(id, &taken, &found))
            return fail(errorOf(db, QStringLiteral("不能读取凭证分录：%1").arg(id)));
        if (!found)
            return fail(QStringLiteral("凭证分录不存在：%1").arg(id));
        if (const QString error = balances.take(taken); !error.isEmpty())
            return fail(error);
    }
    // The row lock of this update orders concurrent audits of one row: the second finds the row
    // in the state it asks for and posts nothing.
    SqlCommand update = audited ? db.Command(QStringLiteral("UPDATE gl_accvouch SET ibook = 1, cbook = :a, dbook_date = :d "
                                                            "WHERE i_id = :id AND ibook = 0")
                                             + kPostedColumns)
                                : db.Command(QStringLiteral("UPDATE gl_accvouch SET ibook = 0, cbook = '', dbook_date = NULL "
                                                            "WHERE i_id = :id AND ibook = 1")
                                             + kPostedColumns);
    if (audited)
        update.bind(QStringLiteral("a"), auditor).bind(QStringLiteral("d"), QDateTime::currentDateTime());
    const Recordset changedRow = update.bind(QStringLiteral("id"), id).Recordset();
    if (!changedRow.isValid())
        return fail(db.Errors().Description());
    const bool changed = !changedRow.IsEmpty();
    // Tested under the row lock the update took, so that a write-off audited at the same moment
    // on another workstation is either seen here or waits for this un-audit.
    if (!audited) {
        const QString heldBy = writeOffThatHolds(db, id);
        if (!heldBy.isEmpty())
            return fail(heldBy);
    }
    if (!changed) {
        const QVariant present = db.Command(QStringLiteral("SELECT ibook FROM gl_accvouch WHERE i_id = :id"))
                                     .bind(QStringLiteral("id"), id)
                                     .Scalar();
        if (present.isNull())
            return fail(errorOf(db, QStringLiteral("凭证分录不存在：%1").arg(id)));
    } else if (!applyAudit(db, changedRow, audited ? 1 : -1, balances, taken)) {
        return fail(errorOf(db, QStringLiteral("不能记入科目余额：%1").arg(id)));
    }
    if (!transaction.commit())
        return fail(errorOf(db, QStringLiteral("不能提交事务")));
    m_error.clear();
    return true;
}

QString Voucher::LockBalances(Database& db, const QList<Balance>& balances, bool makeMissing)
{
    TransactionGuard transaction(db, Database::Level::FailsTogether);
    if (!transaction.active())
        return errorOf(db, QStringLiteral("不能开始事务"));
    std::vector<BalanceRows::Key> keys;
    for (const Balance& balance : balances)
        keys.push_back({balance.ccode, balance.customer, balance.period});
    if (const QString error = BalanceRows(db).take(keys, makeMissing); !error.isEmpty())
        return error;
    return transaction.commit() ? QString() : errorOf(db, QStringLiteral("不能提交事务"));
}
