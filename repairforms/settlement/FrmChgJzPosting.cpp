// The payment window's posting: the balance test, then in one transaction, under the settlement's
// row lock, the first collection's voucher and rates, the ledger voucher of the collection and its
// receipts, the totals summed again from the ledger, the settlement's collection state and its
// row version.
#include "FrmChgJz.h"

#include "AppInfo.h"
#include "ColumnText.h"
#include "Database.h"
#include "Dialect.h"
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
#include <QDateTime>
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

// The settlement's remark as far as the voucher line's memo keeps it: the remark takes any length,
// as the repair order's it comes from, and stays whole on the settlement. The memo is cut as the
// column counts, between two characters a reader sees.
QString memoOf(Database& db, const QString& remark)
{
    return ColumnText::fitted(remark, db.declaredLength(QStringLiteral("gl_accvouch"), QStringLiteral("cmemo")),
                              db.textMeasure());
}

// Amounts below a tenth of a cent count as nothing.
const Money kTolerance = Money::fromUnits(10);

const QString kStale = QStringLiteral("当前结算单已被其他用户收款，请重新打开收款窗口！");
// The settlement changed otherwise since the window read it: a collection cancelled, its audit
// cancelled and given again.
const QString kChanged = QStringLiteral("当前结算单已被其他窗口或其他用户修改，本次收款没有保存，请重新打开收款窗口。");

// The receipts are posted with the collection's ledger rows, audited.
constexpr int ReceiptPosted = 2;

} // namespace

// One payment of a collection, or what it grants: the line on its account, the receivable line it
// clears, and its receipt.
struct FrmChgJz::Payment
{
    QString account;
    Money amount;
    bool debit;              // cash, credit card, prepayment and the discount; a member card is a credit
    QString digest;
    QString clearingDigest;  // of the receivable line
    QString way;             // the receipt's 结算方式
    bool granted;            // the receipt's 扣款金额, not its 收款金额
};

// What a step of the posting found wrong is told only once the collection is rolled back: the
// settlement's row (on the file database, the whole file) is not held while the cashier reads it.
bool FrmChgJz::failSave(const QString& text, int focusBox, int icon)
{
    Database* db = moSystem ? moSystem->Database() : nullptr;
    if (db && db->InTransaction())
        db->RollbackTrans();
    if (!text.isEmpty())
        DialogService::MsgBox(text, icon, kPostingTitle);
    if (focusBox >= 0)
        m_box[focusBox]->setFocus();
    return false;
}

bool FrmChgJz::FileSave()
{
    if (!moSystem || !moSystem->Database() || typedRefused() || balanceRefused())
        return false;
    Database* db = moSystem->Database();
    try {
        // Every step gives up at its first failed statement and the whole collection is rolled
        // back: the level fails together, without a savepoint per statement on the server.
        if (!db->BeginTrans(Database::Level::FailsTogether))
            return failSave(QStringLiteral("FileSave:") + db->Errors().Description());
        if (!lockAndRecheck() || !lockMember())
            return false;
        if (m_chkD->isEnabled() && !firstCollectionFields())
            return false;
        if (!WriteWlZz(mlJsID, mlProgID))
            return failSave(QString());
        if (!resum() || !moveSign())
            return false;
        // A window opened on the settlement before this collection is refused when it posts.
        RecordHelper helper(db);
        if (!helper.RaiseVersion(QStringLiteral("qxjs"), QStringLiteral("单据ID"), mlJsID, QStringLiteral("rowver")))
            return failSave(QStringLiteral("FileSave:") + helper.lastError());
        if (!db->CommitTrans())
            return failSave(QStringLiteral("FileSave:") + db->Errors().Description());
        return true;
    } catch (const std::exception& failure) {
        return failSave(QStringLiteral("FileSave:") + QString::fromUtf8(failure.what()));
    }
}

// What is still typed in a box is judged before anything is read: a letter, an amount past what
// the books keep or a number outside what its box means is refused by its box, with its
// wrong-input text. So is what the window is about to post that never was typed there: a rate of
// the member's level in a locked box, an amount cut down to a remainder below zero, a rate that
// gives its row more than the books keep.
bool FrmChgJz::typedRefused()
{
    for (const TypedBox& typed : kTypedBoxes) {
        if (m_box[typed.index]->IsActive() && !m_box[typed.index]->IsValid())
            return true;
    }
    auto refuse = [this](int index) {
        m_box[index]->showWrongInput();
        return true;
    };
    const int rates[] = {9, 11, 14, 19};
    for (int i = 0; i < 4; ++i) {
        if (!m_rows[i].discounted)
            return refuse(rates[i]);
    }
    // An earlier collection's rates and voucher are the settlement's already; this one posts its
    // payments only.
    const bool firstCollection = m_chkD->isEnabled();
    for (const TypedBox& typed : kTypedBoxes) {
        const bool posted = firstCollection || (typedAmount(typed.index) && typed.index != 2);
        if (posted && !typed.domain.contains(typedValue(typed.index)))
            return refuse(typed.index);
    }
    return false;
}

// The prepayment used counts only while its box is checked: that is when the posting books it.
bool FrmChgJz::balanceRefused()
{
    const bool prepaymentChecked = m_chkY->isChecked();
    if (prepaymentChecked && m_prepaidUsed > Money() && m_prepaidBalance < m_prepaidUsed) {
        DialogService::MsgBox(QStringLiteral("冲余款大于预收余额（") + m_box[30]->Text() + QStringLiteral("）！"),
                              DialogService::Information, kPostingTitle);
        m_box[31]->setFocus();
        return true;
    }
    const Money prepaid = prepaymentChecked ? m_prepaidUsed : Money();
    const Money open = m_due - m_collected;
    const QString overCard = QStringLiteral("会员卡付款金额大于卡内金额（") + mcCardBalance.text() + QStringLiteral("）！");
    Money a;
    if (!combined()) {
        if (m_box[4]->Text() == QStringLiteral("会员卡付款") && m_paid > Money() && m_paid > mcCardBalance) {
            DialogService::MsgBox(overCard, DialogService::Information, kPostingTitle);
            m_box[1]->setFocus();
            return true;
        }
        a = m_paid + m_gap + prepaid - m_change - open;
    } else {
        if (m_memberCard > Money() && m_memberCard > mcCardBalance) {
            DialogService::MsgBox(overCard, DialogService::Information, kPostingTitle);
            m_box[24]->setFocus();
            return true;
        }
        a = m_paid + m_card + m_memberCard + m_gap + prepaid - open;
    }
    a = a.rounded(2);
    if (a.isZero())
        return false;
    const QString amount = a.abs().fixed(2);
    DialogService::MsgBox(m_gap.isZero() ? QStringLiteral("实收金额不等于折后金额，差额：") + amount + QStringLiteral("！")
                                         : QStringLiteral("实收金额与差额不等于折后金额，差额：") + amount + QStringLiteral("！"),
                          DialogService::Information, kPostingTitle);
    m_box[1]->setFocus();
    return true;
}

// What this collection books, in the order of its voucher lines: the way paid (or, combined, each
// way), the amount granted, the prepayment used.
QList<FrmChgJz::Payment> FrmChgJz::payments() const
{
    const QString cashWay = QStringLiteral("现金付款");
    const QString cardWay = QStringLiteral("信用卡付款");
    const QString memberWay = QStringLiteral("会员卡付款");
    const auto payment = [](const QString& account, Money amount, bool debit, const QString& digest, const QString& way) {
        return Payment{account, amount, debit, digest, digest, way, false};
    };
    QList<Payment> list;
    const Money net = m_paid - m_change;
    if (net > kTolerance) {
        if (m_opt[0]->isChecked())
            list << payment(moKj->i现金(), net, true, QStringLiteral("维修费用-现金实收"), cashWay);
        else if (m_opt[1]->isChecked())
            list << payment(moKj->i信用卡(), net, true, QStringLiteral("维修费用-信用卡实收"), cardWay);
        else if (m_opt[5]->isChecked())
            list << payment(moKj->i会卡金额(), net, false, QStringLiteral("维修费用-会员卡实收"), memberWay);
    }
    if (m_opt[2]->isChecked()) {
        if (m_paid > Money())
            list << payment(moKj->i现金(), m_paid, true, QStringLiteral("维修费用-现金实收"), cashWay);
        if (m_card > Money())
            list << payment(moKj->i信用卡(), m_card, true, QStringLiteral("维修费用-信用卡实收"), cardWay);
        if (m_memberCard > Money())
            list << payment(moKj->i会卡金额(), m_memberCard, false, QStringLiteral("维修费用-会员卡实收"), memberWay);
    }
    if (m_opt[4]->isChecked() && m_gap > Money()) {
        Payment granted = payment(moKj->i现金折扣(), m_gap, true, QStringLiteral("维修费用-客户优惠"), QStringLiteral("客户优惠"));
        granted.granted = true;
        list << granted;
    }
    if (m_chkY->isChecked() && m_prepaidUsed > Money())
        list << Payment{moKj->i预收帐款(), m_prepaidUsed, true, QStringLiteral("预收款冲账"), QStringLiteral("维修费用-冲预收款"),
                        QStringLiteral("冲预收款"), false};
    return list;
}

// A second cashier on the same settlement waits here until the first has committed, and then
// reads the settlement as the first left it: un-audited, fully collected, or collected or
// cancelled since this window was loaded (its row version raised) is refused, each told as what
// happened, and so is a collection that would take more than the settlement's discounted amount.
bool FrmChgJz::lockAndRecheck()
{
    Database* db = moSystem->Database();
    RecordHelper helper(db);
    qint64 version = 0;
    switch (helper.LockRow(QStringLiteral("qxjs"), QStringLiteral("单据ID"), mlJsID, QStringLiteral("rowver"), &version)) {
    case RecordHelper::RowLock::Missing:
        return failSave(QStringLiteral("当前结算单不存在，请检查！"));
    case RecordHelper::RowLock::Failed:
        return failSave(QStringLiteral("FileSave:") + helper.lastError());
    case RecordHelper::RowLock::Locked:
        break;
    }
    const Recordset row = db->Command(QStringLiteral("select smark,sign,收款合计,扣款合计,折后费用 from qxjs where 单据ID=:id"))
                              .bind(QStringLiteral(":id"), mlJsID)
                              .Recordset();
    if (!row.isValid() || row.Eof())
        return failSave(QStringLiteral("FileSave:") + db->Errors().Description());
    const int sign = ValueConverter::ToLong(row.Fields(QStringLiteral("sign")));
    if (ValueConverter::ToText(row.Fields(QStringLiteral("smark"))) != QLatin1String("02") || !(sign & 1))
        return failSave(QStringLiteral("该单据未审核！"), -1, DialogService::Exclamation);
    if (sign & 8)
        return failSave(QStringLiteral("当前结算单已收款完成，不用再次收款！"));
    Money collecting = row.money(QStringLiteral("收款合计")) + row.money(QStringLiteral("扣款合计"));
    if (sign != mlSign || version != mlVersion)
        return failSave(collecting > m_takenBefore ? kStale : kChanged);
    const Money payable = m_chkD->isEnabled() ? m_due : row.money(QStringLiteral("折后费用"));
    for (const Payment& payment : payments())
        collecting += payment.amount;
    if (collecting - payable > kTolerance)
        return failSave(kStale);
    return true;
}

// The settlement's member is taken before anything of it is read, so that a cancellation of the
// card on another workstation either lands first (the card is then found written off and no points
// are earned) or waits for this collection.
bool FrmChgJz::lockMember()
{
    Database* db = moSystem->Database();
    db->Command(QStringLiteral("select 会员ID from pdmhy where 会员ID=(select 会员ID from qxjs where 单据ID=:id)")
                + db->dialect().forUpdate())
        .bind(QStringLiteral(":id"), mlJsID)
        .Recordset();
    return db->Errors().isEmpty() || failSave(QStringLiteral("FileSave:") + db->Errors().Description());
}

// A payment from the member card or the prepayment was tested against the balances the window
// read when it opened. Under the balance rows' locks, taken with those the voucher changes, they
// are read again: what another posting spent meanwhile is no longer there to pay with.
bool FrmChgJz::balancesStillCover(const Voucher& voucher, qint64 customer)
{
    Money fromCard;
    Money fromPrepayment;
    for (const Payment& payment : payments()) {
        if (payment.account == moKj->i会卡金额())
            fromCard += payment.amount;
        else if (payment.account == moKj->i预收帐款())
            fromPrepayment += payment.amount;
    }
    if (fromCard.isZero() && fromPrepayment.isZero())
        return true;
    Database* db = moSystem->Database();
    const int period = currentPeriod();
    QList<Voucher::Balance> balances{{moKj->i会卡金额(), customer, period}, {moKj->i预收帐款(), customer, period}};
    for (int i = 1; i <= voucher.Lines().Count(); ++i)
        balances.append({voucher.Lines().Item(i).ccode, voucher.Lines().Item(i).icus_id, voucher.Period});
    const QString error = Voucher::LockBalances(*db, balances, false);
    if (!error.isEmpty())
        return failSave(error);
    const Recordset now =
        withBalances(QString(), QStringLiteral(":customer"), QString()).bind(QStringLiteral(":customer"), customer).Recordset();
    if (!now.isValid() || now.Eof())
        return failSave(QStringLiteral("FileSave:") + db->Errors().Description());
    const Money card = now.money(QStringLiteral("卡内金额"));
    if (fromCard > card)
        return failSave(QStringLiteral("会员卡付款金额大于卡内金额（") + card.fixed(2) + QStringLiteral("）！"), -1,
                        DialogService::Information);
    const Money prepaid = Money() - now.money(QStringLiteral("余额"));
    if (fromPrepayment > prepaid)
        return failSave(QStringLiteral("冲余款大于预收余额（") + prepaid.fixed(2) + QStringLiteral("）！"), -1,
                        DialogService::Information);
    return true;
}

bool FrmChgJz::firstCollectionFields()
{
    Database* db = moSystem->Database();
    db->Command(QStringLiteral("update qxjs set 代金券=:voucher,项目费用折扣=:service,配件费用折扣=:parts,"
                               "其它费用折扣=:other,管理费用折扣=:management,折后费用=:due where 单据ID=:id"))
        .bind(QStringLiteral(":voucher"), m_voucher)
        .bind(QStringLiteral(":service"), Money::fromUnits(m_rows[0].rate.units()))
        .bind(QStringLiteral(":parts"), Money::fromUnits(m_rows[1].rate.units()))
        .bind(QStringLiteral(":other"), Money::fromUnits(m_rows[2].rate.units()))
        .bind(QStringLiteral(":management"), Money::fromUnits(m_rows[3].rate.units()))
        .bind(QStringLiteral(":due"), m_due)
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
        return failSave(QStringLiteral("WriteWlZz::") + QString::fromUtf8(failure.what()));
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
    if (!(sign & 1))
        return failSave(QStringLiteral("该单据未审核！"), -1, DialogService::Exclamation);
    const QString receivable = moKj->i应收帐款();
    if (!(sign & 4)) {
        AddVoucherLine(voucher, row, lines, receivable, row.money(QStringLiteral("折后费用")), QStringLiteral("维修费用"),
                       QStringLiteral("借"), false);
        const auto earned = [](const std::optional<Money>& amount, Quantity rate) {
            return amount.value_or(Money()).atPercent(rate, Money::decimals).value_or(Money());
        };
        const Money points = (earned(m_rows[1].discounted, m_partsPoints) + earned(m_rows[0].discounted, m_servicePoints)).rounded(0);
        // Points go to a member that is still one when the collection posts (read under its lock).
        const bool member = ValueConverter::ToId(row.Fields(QStringLiteral("会员ID"))) > 0;
        if (member && points > Money())
            AddVoucherLine(voucher, row, lines, moKj->i会卡积分(), points, QStringLiteral("维修费用-积分"),
                           QStringLiteral("借"), false);
    }
    const QList<Payment> paid = payments();
    for (const Payment& payment : paid) {
        AddVoucherLine(voucher, row, lines, payment.account, payment.amount, payment.digest,
                       payment.debit ? QStringLiteral("借") : QStringLiteral("贷"), false);
        AddVoucherLine(voucher, row, lines, receivable, payment.amount, payment.clearingDigest, QStringLiteral("贷"), true);
    }
    if (lines == 0)
        return true;
    if (!voucher.Add(moSystem, &voucher))
        return failSave(voucher.lastError());
    if (!balancesStillCover(voucher, ValueConverter::ToId(row.Fields(QStringLiteral("客户ID")))))
        return false;
    for (int i = 1; i <= voucher.Lines().Count(); ++i) {
        if (!voucher.Check(moSystem, voucher.Lines().Item(i).i_id, 0, 0))
            return failSave(voucher.lastError());
    }
    return writeReceipts(paid, voucher.Checker.isEmpty() ? moSystem->AppInfo()->UserName() : voucher.Checker);
}

// One receipt per payment, and one for the amount granted, as the settlement list shows them:
// the account named as the chart of accounts names it, posted and audited with the voucher.
bool FrmChgJz::writeReceipts(const QList<Payment>& paid, const QString& checker)
{
    Database* db = moSystem->Database();
    RecordHelper keys(db);
    const QString cashier = moSystem->AppInfo()->UserName();
    const QDateTime workDay(moSystem->AppInfo()->LoginDate(), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    for (const Payment& payment : paid) {
        qint64 id = 0;
        const QString error = keys.NewID(QStringLiteral("qxjssk"), QStringLiteral("单据明细ID"), id);
        if (!error.isEmpty())
            return failSave(error);
        const QVariant account =
            db->Command(QStringLiteral("select min(科目ID) from pdmkjkm where 科目名称 in (select ccode_name from gl_code where ccode=:code)"))
                .bind(QStringLiteral(":code"), payment.account)
                .Scalar();
        if (!db->Errors().isEmpty())
            return failSave(db->Errors().Description());
        db->Command(QStringLiteral("insert into qxjssk (单据明细ID,单据ID,smark,status,收款日期,收款人,结算方式,收款科目ID,收款金额,扣款金额,"
                                   "制单人,制单日期,审核人,审核日期) values (:id,:settlement,:smark,'已审核',:day,:cashier,:way,:account,"
                                   ":received,:granted,:maker,:made,:checker,:checked)"))
            .bind(QStringLiteral(":id"), id)
            .bind(QStringLiteral(":settlement"), mlJsID)
            .bind(QStringLiteral(":smark"), ReceiptPosted)
            .bind(QStringLiteral(":day"), workDay)
            .bind(QStringLiteral(":cashier"), cashier)
            .bind(QStringLiteral(":way"), payment.way)
            .bind(QStringLiteral(":account"), ValueConverter::ToId(account))
            .bind(QStringLiteral(":received"), payment.granted ? Money() : payment.amount)
            .bind(QStringLiteral(":granted"), payment.granted ? payment.amount : Money())
            .bind(QStringLiteral(":maker"), cashier)
            .bind(QStringLiteral(":made"), workDay)
            .bind(QStringLiteral(":checker"), checker)
            .bind(QStringLiteral(":checked"), now)
            .Execute();
        if (!db->Errors().isEmpty())
            return failSave(db->Errors().Description());
    }
    return true;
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
    line.Remark = memoOf(*moSystem->Database(), ValueConverter::ToText(row.Fields(QStringLiteral("备注"))));
    if (clears) {
        line.WriteOffProgID = line.ioutprogid;
        line.WriteOffID = line.iouti_id;
    }
    ++lineCount;
}

// Each sum is judged by itself: one that failed is no sum of nothing to write as collected.
bool FrmChgJz::resum()
{
    Database* db = moSystem->Database();
    QString error;
    const auto sum = [&](const QString& column, const QStringList& accounts) {
        if (!error.isEmpty())
            return Money();
        QString in;
        for (int i = 0; i < accounts.size(); ++i)
            in += (i ? QStringLiteral(",:a") : QStringLiteral(":a")) + QString::number(i);
        SqlCommand query = db->Command(QStringLiteral("select sum(%1) from gl_accvouch where ioutprogid=:prog and iouti_id=:id"
                                                      " and ccode in(%2)")
                                           .arg(column, in));
        query.bind(QStringLiteral(":prog"), mlProgID).bind(QStringLiteral(":id"), mlJsID);
        for (int i = 0; i < accounts.size(); ++i)
            query.bind(QStringLiteral(":a") + QString::number(i), accounts[i]);
        const QVariant total = query.Scalar();
        error = db->Errors().Description();
        return Money::fromVariant(total);
    };
    const Money received = sum(QStringLiteral("md"), {moKj->i现金(), moKj->i信用卡(), moKj->i预收帐款()})
                           + sum(QStringLiteral("mc"), {moKj->i会卡金额()});
    const Money discounted = sum(QStringLiteral("md"), {moKj->i现金折扣()});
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
