// The payment window's posting: the balance test, then in one transaction the first collection's
// voucher and rates, the ledger voucher of the collection, the totals summed again from the
// ledger and the settlement's collection state.
#include "FrmChgJz.h"

#include "Database.h"
#include "DialogService.h"
#include "DocumentPeriod.h"
#include "RecordHelper.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "Voucher.h"
#include "clsKjType.h"
#include "jqTxt_S.h"

#include <QCheckBox>
#include <QRadioButton>

#include <exception>

namespace {

const QString kPostingTitle = QStringLiteral("提示：");

// The status shown for a settlement's sign.
QString SettlementStatusText(int sign)
{
    if (sign >= 8)
        return QStringLiteral("已收款");
    if (sign >= 4)
        return QStringLiteral("已结算");
    if (sign >= 1)
        return QStringLiteral("已审核");
    return sign < 0 ? QStringLiteral("未知") : QStringLiteral("填单");
}

// Amounts below a tenth of a cent count as nothing.
const Money kTolerance = Money::fromUnits(10);

} // namespace

bool FrmChgJz::failSave(const QString& text, int focusBox)
{
    Database* db = moSystem ? moSystem->Database() : nullptr;
    if (db && db->InTransaction())
        db->RollbackTrans();
    if (!text.isEmpty())
        DialogService::MsgBox(text, DialogService::Critical, kPostingTitle);
    if (focusBox >= 0)
        m_box[focusBox]->setFocus();
    return false;
}

bool FrmChgJz::FileSave()
{
    if (!moSystem || !moSystem->Database() || balanceRefused())
        return false;
    Database* db = moSystem->Database();
    try {
        // Every step gives up at its first failed statement and the whole collection is rolled
        // back: the level fails together, without a savepoint per statement on the server.
        if (!db->BeginTrans(Database::Level::FailsTogether))
            return failSave(QStringLiteral("FileSave:") + db->Errors().Description());
        if (!lockAndRecheck())
            return false;
        if (m_chkD->isEnabled() && !firstCollectionFields())
            return false;
        if (!WriteWlZz(mlJsID, mlProgID))
            return failSave(QString());
        if (!resum() || !moveSign())
            return false;
        if (!db->CommitTrans())
            return failSave(QStringLiteral("FileSave:") + db->Errors().Description());
        return true;
    } catch (const std::exception& failure) {
        return failSave(QStringLiteral("FileSave:") + QString::fromUtf8(failure.what()));
    }
}

// The prepayment used counts only while its box is checked: that is when the posting books it.
bool FrmChgJz::balanceRefused()
{
    const bool prepaymentChecked = m_chkY->isChecked();
    if (prepaymentChecked && num(31) > Money() && num(30) < num(31)) {
        DialogService::MsgBox(QStringLiteral("冲余款大于预收余额（") + m_box[30]->Text() + QStringLiteral("）！"),
                              DialogService::Information, kPostingTitle);
        m_box[31]->setFocus();
        return true;
    }
    const Money prepaid = prepaymentChecked ? num(31) : Money();
    const Money open = num(17) - num(23);
    const QString overCard = QStringLiteral("会员卡付款金额大于卡内金额（") + mcCardBalance.text() + QStringLiteral("）！");
    Money a;
    if (!combined()) {
        if (m_box[4]->Text() == QStringLiteral("会员卡付款") && num(1) > Money() && num(1) > mcCardBalance) {
            DialogService::MsgBox(overCard, DialogService::Information, kPostingTitle);
            m_box[1]->setFocus();
            return true;
        }
        a = num(1) + num(22) + prepaid - num(3) - open;
    } else {
        if (num(24) > Money() && num(24) > mcCardBalance) {
            DialogService::MsgBox(overCard, DialogService::Information, kPostingTitle);
            m_box[24]->setFocus();
            return true;
        }
        a = num(1) + num(7) + num(24) + num(22) + prepaid - open;
    }
    a = a.rounded(2);
    if (a.isZero())
        return false;
    const QString amount = a.abs().fixed(2);
    DialogService::MsgBox(num(22).isZero() ? QStringLiteral("实收金额不等于折后金额，差额：") + amount + QStringLiteral("！")
                                           : QStringLiteral("实收金额与差额不等于折后金额，差额：") + amount + QStringLiteral("！"),
                          DialogService::Information, kPostingTitle);
    m_box[1]->setFocus();
    return true;
}

// A second cashier on the same settlement waits here until the first has committed, and then
// finds the collection state that the window was loaded with changed.
bool FrmChgJz::lockAndRecheck()
{
    Database* db = moSystem->Database();
    RecordHelper helper(db);
    qint64 version = 0;
    switch (helper.LockRow(QStringLiteral("qxjs"), QStringLiteral("单据ID"), mlJsID, QString(), &version)) {
    case RecordHelper::RowLock::Missing:
        return failSave(QStringLiteral("当前结算单不存在，请检查！"));
    case RecordHelper::RowLock::Failed:
        return failSave(QStringLiteral("FileSave:") + helper.lastError());
    case RecordHelper::RowLock::Locked:
        break;
    }
    const int sign = ValueConverter::ToLong(
        db->Command(QStringLiteral("select sign from qxjs where 单据ID=:id")).bind(QStringLiteral(":id"), mlJsID).Scalar());
    if (sign & 8)
        return failSave(QStringLiteral("当前结算单已收款完成，不用再次收款！"));
    if (sign != mlSign)
        return failSave(QStringLiteral("当前结算单已被其他用户收款，请重新打开收款窗口！"));
    return true;
}

bool FrmChgJz::firstCollectionFields()
{
    Database* db = moSystem->Database();
    db->Command(QStringLiteral("update qxjs set 代金券=:voucher,项目费用折扣=:service,配件费用折扣=:parts,"
                               "其它费用折扣=:other,管理费用折扣=:management,折后费用=:due where 单据ID=:id"))
        .bind(QStringLiteral(":voucher"), num(2))
        .bind(QStringLiteral(":service"), num(9))
        .bind(QStringLiteral(":parts"), num(11))
        .bind(QStringLiteral(":other"), num(14))
        .bind(QStringLiteral(":management"), num(19))
        .bind(QStringLiteral(":due"), num(17))
        .bind(QStringLiteral(":id"), mlJsID)
        .Execute();
    const QString error = db->Errors().Description();
    return error.isEmpty() || failSave(error);
}

bool FrmChgJz::WriteWlZz(qint64 settlementId, qint32 progId)
{
    try {
        Recordset rows =
            moSystem->Database()
                ->Command(QStringLiteral("select a.sign,折后费用,progID,单据ID,结算单号 as 单据编号,结算日期 as 单据日期,"
                                         "制单人,审核人,客户ID,A.备注,B.会员ID"
                                         " from qxjs A left join (select * from pdmhy where InActive=1) B on A.会员ID=B.会员ID"
                                         " where A.progID=:prog and A.单据ID=:id"))
                .bind(QStringLiteral(":prog"), progId)
                .bind(QStringLiteral(":id"), settlementId)
                .Recordset();
        if (!rows.isValid())
            throw std::runtime_error(moSystem->Database()->Errors().Description().toStdString());
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            if (!postRow(rows))
                return false;
        }
        return true;
    } catch (const std::exception& failure) {
        DialogService::MsgBox(QStringLiteral("WriteWlZz::") + QString::fromUtf8(failure.what()), DialogService::Critical, kPostingTitle);
        return false;
    }
}

bool FrmChgJz::postRow(const Recordset& row)
{
    Voucher voucher;
    int lines = 0;
    const QVariant day = row.Fields(QStringLiteral("单据日期"));
    voucher.Period = dfGetDayKJ(day, closingDayOf(moSystem));
    voucher.VoucherDate = ValueConverter::toDateTime(day).date();
    voucher.Maker = ValueConverter::ToText(row.Fields(QStringLiteral("制单人")));
    voucher.Checker = ValueConverter::ToText(row.Fields(QStringLiteral("审核人")));
    const int sign = ValueConverter::ToLong(row.Fields(QStringLiteral("sign")));
    if (!(sign & 1)) {
        DialogService::MsgBox(QStringLiteral("该单据未审核！"), DialogService::Exclamation, kPostingTitle);
        return false;
    }
    const QString receivable = moKj->i应收帐款();
    if (!(sign & 4)) {
        AddVoucherLine(voucher, row, lines, receivable, row.money(QStringLiteral("折后费用")), QStringLiteral("维修费用"),
                       QStringLiteral("借"), false);
        const Money points = (num(12).times(num(25), 100).value_or(Money()) + num(6).times(num(26), 100).value_or(Money()))
                                 .rounded(0);
        if (points > Money())
            AddVoucherLine(voucher, row, lines, moKj->i会卡积分(), points, QStringLiteral("维修费用-积分"),
                           QStringLiteral("借"), false);
    }
    const Money net = num(1) - num(3);
    if (net > kTolerance) {
        if (m_opt[0]->isChecked())
            addPair(voucher, row, lines, moKj->i现金(), net, QStringLiteral("维修费用-现金实收"), true);
        else if (m_opt[1]->isChecked())
            addPair(voucher, row, lines, moKj->i信用卡(), net, QStringLiteral("维修费用-信用卡实收"), true);
        else if (m_opt[5]->isChecked())
            addPair(voucher, row, lines, moKj->i会卡金额(), net, QStringLiteral("维修费用-会员卡实收"), false);
    }
    if (m_opt[2]->isChecked()) {
        if (num(1) > Money())
            addPair(voucher, row, lines, moKj->i现金(), num(1), QStringLiteral("维修费用-现金实收"), true);
        if (num(7) > Money())
            addPair(voucher, row, lines, moKj->i信用卡(), num(7), QStringLiteral("维修费用-信用卡实收"), true);
        if (num(24) > Money())
            addPair(voucher, row, lines, moKj->i会卡金额(), num(24), QStringLiteral("维修费用-会员卡实收"), false);
    }
    if (m_opt[4]->isChecked() && num(22) > Money())
        addPair(voucher, row, lines, moKj->i现金折扣(), num(22), QStringLiteral("维修费用-客户优惠"), true);
    if (m_chkY->isChecked() && num(31) > Money()) {
        AddVoucherLine(voucher, row, lines, moKj->i预收帐款(), num(31), QStringLiteral("预收款冲账"), QStringLiteral("借"), false);
        AddVoucherLine(voucher, row, lines, receivable, num(31), QStringLiteral("维修费用-冲预收款"), QStringLiteral("贷"), true);
    }
    if (lines == 0)
        return true;
    if (!voucher.Add(moSystem, &voucher)) {
        DialogService::MsgBox(voucher.lastError(), DialogService::Critical, kPostingTitle);
        return false;
    }
    for (int i = 1; i <= voucher.Lines().Count(); ++i) {
        if (!voucher.Check(moSystem, voucher.Lines().Item(i).i_id, 0, 0)) {
            DialogService::MsgBox(voucher.lastError(), DialogService::Critical, kPostingTitle);
            return false;
        }
    }
    return true;
}

// A payment line and the receivable it clears: cash and credit card are debits, a member-card
// payment a credit on the card's money account.
void FrmChgJz::addPair(Voucher& voucher, const Recordset& row, int& lineCount, const QString& account, Money amount,
                       const QString& digest, bool debit)
{
    AddVoucherLine(voucher, row, lineCount, account, amount, digest, debit ? QStringLiteral("借") : QStringLiteral("贷"), false);
    AddVoucherLine(voucher, row, lineCount, moKj->i应收帐款(), amount, digest, QStringLiteral("贷"), true);
}

void FrmChgJz::AddVoucherLine(Voucher& voucher, const Recordset& row, int& lineCount, const QString& account,
                              Money amount, const QString& digest, const QString& side, bool clears)
{
    VoucherLine& line = lineCount == 0 ? voucher.Lines().Item(voucher.Lines().Count()) : voucher.NewLine();
    line.ccode = account;
    if (side == QStringLiteral("借"))
        line.md = amount;
    else
        line.mc = amount;
    line.cdigest = digest;
    line.iperson_id = ValueConverter::ToId(row.Fields(QStringLiteral("会员ID")));
    line.icus_id = ValueConverter::ToId(row.Fields(QStringLiteral("客户ID")));
    line.ioutprogid = ValueConverter::ToLong(row.Fields(QStringLiteral("progID")));
    line.iouti_id = ValueConverter::ToId(row.Fields(QStringLiteral("单据ID")));
    line.DocumentNumber = ValueConverter::ToText(row.Fields(QStringLiteral("单据编号")));
    line.Remark = ValueConverter::ToText(row.Fields(QStringLiteral("备注")));
    if (clears) {
        line.WriteOffProgID = line.ioutprogid;
        line.WriteOffID = line.iouti_id;
    }
    ++lineCount;
}

bool FrmChgJz::resum()
{
    Database* db = moSystem->Database();
    const auto sum = [&](const QString& column, const QStringList& accounts) {
        QString in;
        for (int i = 0; i < accounts.size(); ++i)
            in += (i ? QStringLiteral(",:a") : QStringLiteral(":a")) + QString::number(i);
        SqlCommand query = db->Command(QStringLiteral("select sum(%1) from gl_accvouch where ioutprogid=:prog and iouti_id=:id"
                                                      " and ccode in(%2)")
                                           .arg(column, in));
        query.bind(QStringLiteral(":prog"), mlProgID).bind(QStringLiteral(":id"), mlJsID);
        for (int i = 0; i < accounts.size(); ++i)
            query.bind(QStringLiteral(":a") + QString::number(i), accounts[i]);
        return Money::fromVariant(query.Scalar());
    };
    const Money received = sum(QStringLiteral("md"), {moKj->i现金(), moKj->i信用卡(), moKj->i预收帐款()})
                           + sum(QStringLiteral("mc"), {moKj->i会卡金额()});
    const Money discounted = sum(QStringLiteral("md"), {moKj->i现金折扣()});
    QString error = db->Errors().Description();
    if (error.isEmpty()) {
        db->Command(QStringLiteral("update qxjs set 收款合计=:received,扣款合计=:discounted where 单据ID=:id"))
            .bind(QStringLiteral(":received"), received)
            .bind(QStringLiteral(":discounted"), discounted)
            .bind(QStringLiteral(":id"), mlJsID)
            .Execute();
        error = db->Errors().Description();
    }
    return error.isEmpty() || failSave(error);
}

bool FrmChgJz::moveSign()
{
    Database* db = moSystem->Database();
    Recordset row = db->Command(QStringLiteral("select sign,收款合计,扣款合计,折后费用 from qxjs where 单据ID=:id"))
                        .bind(QStringLiteral(":id"), mlJsID)
                        .Recordset();
    if (!row.isValid())
        return failSave(db->Errors().Description());
    if (row.Eof())
        return true;
    int sign = ValueConverter::ToLong(row.Fields(QStringLiteral("sign")));
    const Money gap = row.money(QStringLiteral("收款合计")) + row.money(QStringLiteral("扣款合计"))
                      - row.money(QStringLiteral("折后费用"));
    if (gap.abs() < kTolerance) {
        sign += 8;
        while (sign % 80 >= 16)
            sign -= 8;
    } else {
        sign += 4;
        while (sign % 40 >= 8)
            sign -= 4;
    }
    db->Command(QStringLiteral("update qxjs set sign=:sign,status=:status where 单据ID=:id"))
        .bind(QStringLiteral(":sign"), sign)
        .bind(QStringLiteral(":status"), SettlementStatusText(sign))
        .bind(QStringLiteral(":id"), mlJsID)
        .Execute();
    const QString error = db->Errors().Description();
    return error.isEmpty() || failSave(error);
}
