/*
 * Audits a stock document of jxcdj and enters its lines in the journal jxcgoodslist, or takes the
 * audit mark off again. An audit reads the header, works out the accounting period from the
 * document date, stamps that period on header and lines, and hands both to writeJournal. There the
 * document's earlier journal rows are deleted, a block of ids is taken and one row is inserted for
 * each line that has a product. A step that fails ends the run with false or an exception, so each
 * step can count on those before it.
 */
#include "clsJxcDj.h"

#include "AppInfo.h"
#include "AuditRows.h"
#include "DocumentPeriod.h"
#include "Money.h"
#include "ProgramNumbers.h"
#include "RecordHelper.h"
#include "RepairAuditClasses.h"
#include "SystemObject.h"
#include "ValueConverter.h"

#include <stdexcept>

REPAIRAUDIT_CLASS(clsJxcDj);

namespace {

// The date a document that is not audited holds in 审核日期.
QDateTime jxcNoDate()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

// The column name arrives as UTF-8 bytes and is converted before the lookup; the value is carried
// as Money, so quantities and prices take the same path as amounts.
Money jxcNumber(const Recordset& rs, const char* column)
{
    return Money::fromVariant(rs.Fields(QString::fromUtf8(column)));
}

} // namespace

clsJxcDj::clsJxcDj(QObject* parent)
    : AuditorBase(QStringLiteral("库存单据审核"), QStringLiteral("jxcdj"), QStringLiteral("单据ID"), parent)
{
}

bool clsJxcDj::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, userName(), pemCheckAction);
}

bool clsJxcDj::FHDj(qint64 pID, int /*plProgID*/, const QString& psName, int pemCheckAction)
{
    return frame([&] { return pemCheckAction != 0 ? cancel(pID) : audit(pID, psName); });
}

// Puts the header back to its unaudited values: the mark, the text in 系统, an empty auditor and the
// date that stands for none.
bool clsJxcDj::cancel(qint64 id)
{
    return execute(command(QStringLiteral("UPDATE jxcdj SET smark='01', 系统='填单', 仓库审核='', 审核日期=:date"
                                          " WHERE 单据ID=:id"))
                       .bind(QStringLiteral(":date"), jxcNoDate())
                       .bind(QStringLiteral(":id"), id));
}

bool clsJxcDj::audit(qint64 id, const QString& auditor)
{
    // Read through auditRows, so a failed read throws and is not mistaken for a document that no
    // longer exists. The same header later supplies the document's values for the journal rows.
    Recordset header = auditRows(command(QStringLiteral("SELECT progID, 单据编号, 仓库填单, 操作日期, 填单日期, 部门ID,"
                                                        " 本方经手人, 业务员ID, 币种ID FROM jxcdj WHERE 单据ID=:id"))
                                     .bind(QStringLiteral(":id"), id),
                                 database());
    if (header.Eof())
        throw std::runtime_error("该单据已经不存在，请刷新单据");
    // The period of the document date, as the form's gate worked it out and accepted it.
    const int period = dfGetDayKJ(header.Fields(QStringLiteral("操作日期")), closingDayOf(systemObject()));
    // A period of 0 or less stops the audit before anything has been written.
    if (period <= 0)
        return false;
    const AppInfo* info = systemObject() ? systemObject()->AppInfo() : nullptr;
    // The audit is dated by the login date, and by the machine's date only when there is no system
    // object, no application info or no valid login date. The time of day is set to midnight.
    const QDate loginDate = info && info->LoginDate().isValid() ? info->LoginDate() : QDate::currentDate();
    const QDateTime auditDate(loginDate, QTime(0, 0));
    if (!execute(command(QStringLiteral("UPDATE jxcdj SET smark='02', 系统='审核', 仓库审核=:auditor, 审核日期=:date,"
                                        " 会计期间=:period WHERE 单据ID=:id"))
                     .bind(QStringLiteral(":auditor"), auditor)
                     .bind(QStringLiteral(":date"), auditDate)
                     .bind(QStringLiteral(":period"), period)
                     .bind(QStringLiteral(":id"), id)))
        return false;
    // The lines carry the header's period as well, and the journal rows get it too; the three have
    // to agree.
    if (!execute(command(QStringLiteral("UPDATE jxcdjmx SET 会计期间=:period WHERE 单据ID=:id"))
                     .bind(QStringLiteral(":period"), period)
                     .bind(QStringLiteral(":id"), id)))
        return false;
    return writeJournal(header, id, period, auditor, loginDate);
}

bool clsJxcDj::writeJournal(const Recordset& header, qint64 id, int period, const QString& auditor,
                            const QDate& auditDate)
{
    // The program comes from the stored header, not from the plProgID argument, which FHDj does
    // not use.
    const int program = ValueConverter::ToLong(header.Fields(QStringLiteral("progID")));
    // Rows from an earlier audit go first, so that auditing the document again does not enter its
    // lines twice. Matching progid as well as 单据ID spares rows of another program that happen to
    // have the same document id.
    if (!execute(command(QStringLiteral("DELETE FROM jxcgoodslist WHERE progid=:prog AND 单据ID=:id"))
                     .bind(QStringLiteral(":prog"), program)
                     .bind(QStringLiteral(":id"), id)))
        return false;
    // Only the requisition program counts as an issue; a document of any other program is
    // journalled as a return, with "22" and 配件领用退料.
    const bool issue = program == ProgramNumber::Requisition;
    // Lines without a product are left out. The order by line id makes the journal ids rise in the
    // order of the lines.
    Recordset lines = auditRows(command(QStringLiteral("SELECT 单据明细ID, 仓库ID, 产品ID, 产品批次, 数量, 重量, 单价, 金额,"
                                                       " 含税单价, 含税金额, 实际金额, 备注 FROM jxcdjmx"
                                                       " WHERE 单据ID=:id AND 产品ID > 0 ORDER BY 单据明细ID"))
                                    .bind(QStringLiteral(":id"), id),
                                database());
    // A document without such lines is still audited successfully, and no ids are asked for.
    if (lines.RecordCount() == 0)
        return true;
    // The journal rows' ids are taken as one block: one step of the counter for the whole document.
    qint64 autoid = 0;
    // The result is the text of the refusal, empty on success; autoid then holds the first id of
    // the block. The block is as long as the record count, so the loop must insert no more than
    // one row per line.
    const QString refused = recordHelper()->NewIDs(QStringLiteral("jxcgoodslist"), QStringLiteral("Autoid"), lines.RecordCount(), autoid);
    if (!refused.isEmpty())
        return fail(refused);
    // The id moves on together with the line: with a block starting at 501, three lines get 501,
    // 502 and 503.
    for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext(), ++autoid) {
        // The literals in VALUES fill the columns for which this audit has no source, such as 往来ID
        // and 折扣 with 0, and 货位 and sn with empty text. The column list and VALUES match by
        // position, so a column added to one needs its value at the same place in the other.
        SqlCommand row = command(QStringLiteral(
            "INSERT INTO jxcgoodslist (autoid, progid, 单据ID, 单据明细ID, 单据编号, 仓库填单, 仓库审核, 操作日期, 往来ID,"
            " 部门ID, 业务员ID, 仓库ID, 产品ID, 货位, 等级, 特征码, 产品批次, 数量, 重量, 单价, 金额, 含税单价, 含税金额, 折扣,"
            " 实际金额, 会计期间, 填单日期, 审核日期, sFunNumber, 备注, 装箱数, 摘要, 币种ID, 前置单据ID, sn, 经手人)"
            " VALUES (:autoid, :prog, :id, :line, :number, :maker, :auditor, :date, 0, :dept, :employee, :warehouse, :product,"
            " '', '', '', :batch, :qty, :aux, :price, :amount, :taxprice, :taxamount, 0, :actual, :period, :makedate,"
            " :auditdate, :fun, :remark, 0, :summary, :currency, 0, '', :person)"));
        // Number, dates, department and people come from the header and repeat on every row;
        // warehouse, product, batch, quantities and prices come from the line. Quantities and
        // amounts keep the line's own sign for issue and return alike: the two are told apart by
        // progid, sFunNumber and 摘要.
        row.bind(QStringLiteral(":autoid"), autoid)
            .bind(QStringLiteral(":prog"), program)
            .bind(QStringLiteral(":id"), id)
            .bind(QStringLiteral(":line"), ValueConverter::ToId(lines.Fields(QStringLiteral("单据明细ID"))))
            .bind(QStringLiteral(":number"), ValueConverter::ToText(header.Fields(QStringLiteral("单据编号"))))
            .bind(QStringLiteral(":maker"), ValueConverter::ToText(header.Fields(QStringLiteral("仓库填单"))))
            .bind(QStringLiteral(":auditor"), auditor)
            .bind(QStringLiteral(":date"), ValueConverter::toDateTime(header.Fields(QStringLiteral("操作日期"))))
            .bind(QStringLiteral(":dept"), ValueConverter::ToId(header.Fields(QStringLiteral("部门ID"))))
            .bind(QStringLiteral(":employee"), ValueConverter::ToId(header.Fields(QStringLiteral("业务员ID"))))
            .bind(QStringLiteral(":warehouse"), ValueConverter::ToId(lines.Fields(QStringLiteral("仓库ID"))))
            .bind(QStringLiteral(":product"), ValueConverter::ToId(lines.Fields(QStringLiteral("产品ID"))))
            .bind(QStringLiteral(":batch"), ValueConverter::ToText(lines.Fields(QStringLiteral("产品批次"))).trimmed())
            .bind(QStringLiteral(":qty"), jxcNumber(lines, "数量"))
            .bind(QStringLiteral(":aux"), jxcNumber(lines, "重量"))
            .bind(QStringLiteral(":price"), jxcNumber(lines, "单价"))
            .bind(QStringLiteral(":amount"), jxcNumber(lines, "金额"))
            .bind(QStringLiteral(":taxprice"), jxcNumber(lines, "含税单价"))
            .bind(QStringLiteral(":taxamount"), jxcNumber(lines, "含税金额"))
            .bind(QStringLiteral(":actual"), jxcNumber(lines, "实际金额"))
            .bind(QStringLiteral(":period"), period)
            .bind(QStringLiteral(":makedate"), ValueConverter::toDateTime(header.Fields(QStringLiteral("填单日期"))))
            .bind(QStringLiteral(":auditdate"), QDateTime(auditDate, QTime(0, 0)))
            .bind(QStringLiteral(":fun"), issue ? QStringLiteral("21") : QStringLiteral("22"))
            .bind(QStringLiteral(":remark"), ValueConverter::ToText(lines.Fields(QStringLiteral("备注"))).trimmed())
            .bind(QStringLiteral(":summary"), issue ? QStringLiteral("生产领料") : QStringLiteral("配件领用退料"))
            .bind(QStringLiteral(":currency"), ValueConverter::ToId(header.Fields(QStringLiteral("币种ID"))))
            .bind(QStringLiteral(":person"), ValueConverter::ToText(header.Fields(QStringLiteral("本方经手人"))));
        // The first insert that fails ends the loop, and its false becomes the result of the whole
        // audit.
        if (!execute(row))
            return false;
    }
    return true;
}

#include "moc_clsJxcDj.cpp"
