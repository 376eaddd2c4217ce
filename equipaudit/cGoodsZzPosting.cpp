/*
 * Posts the lines of a tool document into the employee tool journal, or takes them out again, and
 * has the ledger recomputed after each line. WriteBillGdZZ loads the period limits, reads the
 * lines, locks the ledger rows they touch and then runs post or unpost line by line, stopping at
 * the first refusal. The subclasses supply only a ToolPosting, whose flags and texts steer post.
 * Init has to come before any posting, since it creates the ledger object that locking and
 * recomputing use.
 */
#include "cGoodsZzPosting.h"

#include <QDate>
#include <QList>

#include <tuple>

#include "AuditLogger.h"
#include "Database.h"
#include "DialogService.h"
#include "Recordset.h"
#include "RecordHelper.h"
#include "ValueConverter.h"
#include "basCheckEQ.h"
#include "cls_Zz.h"

// One document line together with the header fields its journal row repeats.
struct cGoodsZzPosting::Line
{
    qint64 department = 0;
    QString number;
    qint64 documentId = 0;
    QString handler;
    QString remark;
    QString maker;
    QString auditor;
    QVariant date;
    qint64 lineId = 0;
    qint64 product = 0;
    qint64 employee = 0;
    // Kept as read, so that the journal gets the stored value; it is converted to a double only
    // for the zero test.
    QVariant quantity;
    // Comes from the line record, not the header, and decides which ledger row is recomputed
    // first.
    int period = 0;
    QString batch;
};

cGoodsZzPosting::cGoodsZzPosting(const QString& description, const ToolPosting& kind, QObject* parent)
    : AuditorBase(description, QString(), QString(), parent), m_kind(kind)
{
}

// Defined here because the header only forward-declares cls_Zz, and unique_ptr needs the full type
// to delete it.
cGoodsZzPosting::~cGoodsZzPosting() = default;

bool cGoodsZzPosting::Init(SystemObject* poSystem, CheckParameters* objCheckParameters, bool pbEnableLogger)
{
    AuditorBase::Init(poSystem, objCheckParameters, pbEnableLogger);
    // A repeated Init replaces the former ledger object with a new one.
    m_ledger = std::make_unique<cls_Zz>();
    m_ledger->Init(poSystem);
    return false;
}

bool cGoodsZzPosting::Clear()
{
    // After this the object can't post until Init has run again.
    m_ledger.reset();
    return AuditorBase::Clear();
}

bool cGoodsZzPosting::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return WriteBillGdZZ(plProgID, plID, pemCheckAction);
}

bool cGoodsZzPosting::readLines(int plProgID, int plID, QList<Line>* lines)
{
    // The fields are read by position below. A document id that belongs to another program matches
    // nothing, and an empty result counts as success with no lines.
    const Recordset rs =
        command(QStringLiteral("SELECT eqdj.部门ID,eqdj.单据编号,eqdj.单据ID,eqdj.本方经手人 AS 经手人,eqdjmx.备注,eqdj.仓库填单,"
                               "eqdj.仓库审核,eqdj.操作日期,eqdjmx.单据明细ID,eqdjmx.产品ID,eqdjmx.员工ID,eqdjmx.数量,"
                               "eqdjmx.会计期间,eqdjmx.产品批次 FROM eqdj INNER JOIN eqdjmx ON eqdj.单据ID=eqdjmx.单据ID "
                               "WHERE eqdj.单据ID=:id AND eqdj.progid=:prog ORDER BY eqdjmx.单据明细ID"))
            .bind(QStringLiteral(":id"), plID)
            .bind(QStringLiteral(":prog"), plProgID)
            .Recordset();
    if (!database()->Errors().isEmpty() || !rs.isValid())
        return fail(QStringLiteral("发生数据库错误，原因：") + database()->Errors().Description());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        auto text = [&](int field) { return ValueConverter::ToText(rs.value(i, field)); };
        Line line;
        line.department = ValueConverter::ToId(rs.value(i, 0));
        line.number = text(1);
        line.documentId = ValueConverter::ToId(rs.value(i, 2));
        line.handler = text(3);
        line.remark = text(4);
        line.maker = text(5);
        line.auditor = text(6);
        line.date = rs.value(i, 7);
        line.lineId = ValueConverter::ToId(rs.value(i, 8));
        line.product = ValueConverter::ToId(rs.value(i, 9));
        line.employee = ValueConverter::ToId(rs.value(i, 10));
        line.quantity = rs.value(i, 11);
        line.period = int(ValueConverter::ToLong(rs.value(i, 12)));
        line.batch = text(13);
        lines->append(line);
    }
    return true;
}

bool cGoodsZzPosting::WriteBillGdZZ(int plProgID, int plID, int pemCheckAction)
{
    return frame([&] {
        // Read on each call, so a period closed since the last run counts. An unset value is 0:
        // with m_closed at 0 any positive period passes the closed test, while with m_current at 0
        // the later-period test refuses any positive period.
        m_current = eqSystemNumber(systemObject(), "period");
        m_closed = eqSystemNumber(systemObject(), "jzperiod");
        m_closingDay = eqSystemNumber(systemObject(), "jzdate");
        QList<Line> lines;
        // The locks cover the whole document before the first line writes anything.
        if (!readLines(plProgID, plID, &lines) || !lockLedger(lines))
            return false;
        for (const Line& line : lines) {
            // Action 0 posts; any other value takes the lines out.
            if (!(pemCheckAction == 0 ? post(plProgID, line) : unpost(plProgID, line)))
                return false;
        }
        return true;
    });
}

bool cGoodsZzPosting::lockLedger(const QList<Line>& lines)
{
    // Each key from the earliest period a line posts it in.
    cls_Zz::KeyPeriods from;
    for (const Line& line : lines) {
        // Employee, product, batch is also the order in which cGoodsZz_Jz sorts the rows it locks
        // at a period close; keep the two alike.
        const auto key = std::make_tuple(line.employee, line.product, line.batch);
        // Two lines of one key in 202503 and 202502 leave 202502 in the map, so one entry covers
        // the recompute of both.
        const auto known = from.find(key);
        if (known == from.end() || line.period < known->second)
            from[key] = line.period;
    }
    return m_ledger->LockKeys(from, m_current);
}

bool cGoodsZzPosting::recompute(const Line& line)
{
    // The line's own period is summed first, since the following periods up to m_current carry on
    // from its result. If the sum fails, the later periods are left alone.
    return m_ledger->SumGoodsZzTz(line.period, line.employee, line.product, line.batch)
           && m_ledger->CalcNextMonth(line.period, m_current, line.employee, line.product, line.batch);
}

bool cGoodsZzPosting::post(int plProgID, const Line& line)
{
    // All refusals come before the insert, so a refused line writes no row of its own.
    const QString outside = RecordHelper::CheckPeriod(line.date, line.period, m_closingDay);
    if (!outside.isEmpty())
        return fail(outside);
    // With 202503 current, a line of 202504 is refused and one of 202503 goes on. Opening balances
    // skip this test.
    if (m_kind.testsLaterPeriod && line.period > m_current) {
        DialogService::tellAfterTransactions(
            QStringLiteral("当前操作日期所在的会计期间为[%1],大于当前仓库会计期间[%2],不能进行单据审核，请检查！")
                .arg(line.period)
                .arg(m_current),
            DialogService::Information, QStringLiteral("操作提示"));
        return false;
    }
    // The closed period itself is shut too: with 202502 closed, 202502 is refused and 202503
    // accepted.
    if (line.period <= m_closed)
        return fail(QStringLiteral("不能对已结帐会计期的单据进行审核!"));
    // The employee is part of the ledger key, so a line without one has no holding to post to.
    if (line.employee <= 0)
        return fail(QStringLiteral("没有具体的员工,请检查!"), 4);
    const bool zero = ValueConverter::ToDouble(line.quantity) == 0.0;
    if (m_kind.postsZero || !zero) {
        qint64 id = 0;
        const QString error = recordHelper()->NewID(QStringLiteral("EQGoodsMx"), QStringLiteral("AutoID"), id);
        if (!error.isEmpty())
            return fail(error, 4);
        const QString movement = QString::fromUtf8(m_kind.movement);
        const QString department = m_kind.writesDepartment ? QStringLiteral("部门ID,") : QString();
        const QString departmentValue = m_kind.writesDepartment ? QStringLiteral(":bm,") : QString();
        // A column name can't be a bound value, so the movement column is put into the SQL text
        // from the constants in ToolPosting. The department column and its placeholder appear or
        // vanish together, which keeps both lists equally long. The quantity is written twice:
        // lending 5 pieces puts 5 in 数量 and 5 in 借用数.
        SqlCommand insert = command(
            QStringLiteral("INSERT INTO EQGoodsMx (AutoID,经手人,备注,操作日期,出入库方向,progid,出入库日期,会计期间,员工ID,%1摘要,"
                           "产品ID,产品批次,数量,%2,单据编号,原单据ID,原单据体ID,单据类型,制单人,审核人) VALUES (:id,:jsr,:bz,:rq,"
                           ":fx,:prog,:crrq,:kj,:gy,%3:zy,:cp,:pc,:sl,:sl2,:bh,:djid,:mxid,11,:zdr,:shr)")
                .arg(department, movement, departmentValue));
        insert.bind(QStringLiteral(":id"), id)
            .bind(QStringLiteral(":jsr"), line.handler)
            .bind(QStringLiteral(":bz"), line.remark)
            .bind(QStringLiteral(":rq"), line.date)
            .bind(QStringLiteral(":fx"), QString::fromUtf8(m_kind.direction))
            .bind(QStringLiteral(":prog"), plProgID)
            .bind(QStringLiteral(":crrq"), now())
            .bind(QStringLiteral(":kj"), line.period)
            .bind(QStringLiteral(":gy"), line.employee)
            .bind(QStringLiteral(":zy"), QString::fromUtf8(m_kind.summary))
            .bind(QStringLiteral(":cp"), line.product)
            .bind(QStringLiteral(":pc"), line.batch)
            .bind(QStringLiteral(":sl"), line.quantity)
            .bind(QStringLiteral(":sl2"), line.quantity)
            .bind(QStringLiteral(":bh"), line.number)
            .bind(QStringLiteral(":djid"), line.documentId)
            .bind(QStringLiteral(":mxid"), line.lineId)
            .bind(QStringLiteral(":zdr"), line.maker)
            .bind(QStringLiteral(":shr"), line.auditor);
        // The :bm placeholder exists only for kinds that write the department.
        if (m_kind.writesDepartment)
            insert.bind(QStringLiteral(":bm"), line.department);
        insert.Execute();
        if (!database()->Errors().isEmpty())
            return fail(database()->Errors().Description(), 4);
    }
    // Runs even when a zero line wrote no row, so its ledger row is still brought up to date.
    return recompute(line);
}

bool cGoodsZzPosting::unpost(int plProgID, const Line& line)
{
    // Only the closed period blocks a cancel; the date, later-period and employee tests of post
    // are not repeated.
    if (line.period <= m_closed)
        return fail(QStringLiteral("不能对已结帐会计期的单据进行取消审核!"));
    // Finds the row by the line id that post stored in 原单据体ID. The delete must precede the
    // recompute, or the sum would still include the row.
    command(QStringLiteral("DELETE FROM EQGoodsMx WHERE progid=:prog AND 原单据体ID=:mxid"))
        .bind(QStringLiteral(":prog"), plProgID)
        .bind(QStringLiteral(":mxid"), line.lineId)
        .Execute();
    if (!database()->Errors().isEmpty()) {
        ReportError(&moError, QStringLiteral("删除EQGoodsMx时出错：") + database()->Errors().Description(), 8,
                    QStringLiteral("错误："));
        return false;
    }
    return recompute(line);
}

#include "moc_cGoodsZzPosting.cpp"
