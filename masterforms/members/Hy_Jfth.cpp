/*
 * Redeems a member's points as a single credit line in the ledger on account(). The number of
 * points available is not stored: it is worked out from the period's balance less the unaudited
 * credits, and put in a box on the form. Showing a record, saving and the test before an audit
 * each refresh that box first. The limit is then checked by comparing the box texts, so
 * ShowPointsBalance has to run before pointsBeyondBalance. Writing, deleting and auditing go
 * through Voucher, and its lastError is passed back when they fail.
 */
#include "Hy_Jfth.h"

#include "AppInfo.h"
#include "Database.h"
#include "SystemObject.h"
#include "MasterFormsClasses.h"
#include "Money.h"
#include "ValueConverter.h"
#include "Voucher.h"
#include "jqTxt_S.h"

MASTERFORMS_CLASS(Hy_Jfth);

namespace {

// Points are kept as the ledger keeps amounts, to four decimals.
Money numberOf(const jqTxt_S* box)
{
    return Money::leadingNumber(box->Text());
}

} // namespace

// The available box accepts any number because pending credits can exceed the balance: 100 less
// 120 shows -20. The redeemed points may not be negative, and canSaveAmounts relies on that, since
// it tests only for zero and for too many.
Hy_Jfth::Hy_Jfth(QWidget* parent)
    : MemberLedgerForm(QStringLiteral("Hy_Jfth"), QStringLiteral("会员积分兑换"), QStringLiteral("glcode_jf"),
                       {{CardBox, QStringLiteral("会员卡号"), 0, 0},
                        {NameBox, QStringLiteral("会员姓名"), 0, 1},
                        {DateBox, QStringLiteral("操作日期"), 1, 0},
                        {AvailableBox, QStringLiteral("可用积分"), 1, 1, NumberDomains::Any},
                        {AmountBox, QStringLiteral("兑换积分"), 2, 0, NumberDomains::NotNegative},
                        {DigestBox, QStringLiteral("兑换内容"), 2, 1},
                        {MakerBox, QStringLiteral("填单人"), 3, 0},
                        {AuditorBox, QStringLiteral("审核人"), 3, 1}},
                       {NameBox, AvailableBox, MakerBox, AuditorBox}, parent)
{
    setObjectName(QStringLiteral("Hy_Jfth"));
}

// Both sums go by partner and account, not by member, so members under one partner draw on the
// same points. With a balance of 500 and 120 pending, the box shows 380.
void Hy_Jfth::ShowPointsBalance(qint64 partnerId)
{
    Database* db = database();
    if (!db)
        return;
    const QVariant balance = db->Command(QStringLiteral("select sum(me) from gl_accass where iperiod=:period"
                                                        " and icus_id=:partner and ccode=:account"))
                                 .bind(QStringLiteral("period"), currentPeriod())
                                 .bind(QStringLiteral("partner"), partnerId)
                                 .bind(QStringLiteral("account"), account())
                                 .Scalar();
    // Credits not audited yet are not in the balance, but they will be: they are spent already.
    const QString notAudited = db->dialect().coalesce(QStringLiteral("ibook"), QStringLiteral("0"))
                               + QStringLiteral("<>1");
    // The record on the form is left out, or its own points would count against it: with a balance
    // of 500, 50 pending elsewhere and this exchange at 100, 450 are available, not 350. No period
    // is asked for, so unaudited credits of other periods count too, and a null ibook counts as
    // unaudited.
    const QVariant pending = db->Command(QStringLiteral("select sum(mc) from gl_accvouch where ccode=:account"
                                                       " and icus_id=:partner and i_id<>:shown and ")
                                         + notAudited)
                                 .bind(QStringLiteral("account"), account())
                                 .bind(QStringLiteral("partner"), partnerId)
                                 .bind(QStringLiteral("shown"), currentId())
                                 .Scalar();
    const Money available = Money::fromVariant(balance) - Money::fromVariant(pending);
    box(AvailableBox)->setText(available.text());
}

void Hy_Jfth::showAmounts(const Recordset& rs)
{
    ShowPointsBalance(partnerId());
    box(AmountBox)->setText(rs.money(QStringLiteral("mc")).text());
}

// Returns an empty string when the points fit. Spending exactly what is available is allowed: 380
// of 380 passes, 381 does not.
QString Hy_Jfth::pointsBeyondBalance() const
{
    const jqTxt_S* points = box(AmountBox);
    const jqTxt_S* available = box(AvailableBox);
    if (numberOf(available) < numberOf(points))
        return points->Caption().trimmed() + QStringLiteral("不能大于") + available->Caption().trimmed() + QStringLiteral("，请修改");
    return QString();
}

bool Hy_Jfth::canSaveAmounts()
{
    // The balance is read again: another workstation may have spent points since the card was chosen.
    ShowPointsBalance(partnerId());
    jqTxt_S* available = box(AvailableBox);
    // A negative figure passes this test but is caught below, as any points above zero exceed it.
    if (numberOf(available).isZero()) {
        refuse(available->Caption().trimmed() + QStringLiteral("为零不能兑换，请重新选择会员"), box(CardBox));
        return false;
    }
    jqTxt_S* points = box(AmountBox);
    if (numberOf(points).isZero()) {
        refuse(points->Caption().trimmed() + QStringLiteral("为零，不能保存"), points);
        return false;
    }
    const QString beyond = pointsBeyondBalance();
    if (beyond.isEmpty())
        return true;
    refuse(beyond, points);
    return false;
}

// The balance is held before it is read, with the rows the exchange posts into: points spent
// elsewhere in a transaction still open are committed first and counted, and an exchange audited
// elsewhere at the same moment waits until this one is posted. Nothing is made where no balance
// is: no points are there to spend.
bool Hy_Jfth::testCheck(Refusal* refusal, QString* error)
{
    Database& db = *database();
    const QVariant posted = db.Command(QStringLiteral("select iperiod from gl_accvouch where i_id=:id"))
                                .bind(QStringLiteral("id"), currentId())
                                .Scalar();
    QList<Voucher::Balance> held{{account(), partnerId(), currentPeriod()}};
    // The exchange may be posted in a period other than the current one, so that balance is held
    // as well. When the two periods agree, the list names the same balance twice.
    if (const int period = ValueConverter::ToLong(posted); period > 0)
        held.append({account(), partnerId(), period});
    *error = Voucher::LockBalances(db, held, false);
    if (!error->isEmpty())
        return false;
    ShowPointsBalance(partnerId());
    // Too many points are reported here, not by the return value, which is false only when the
    // balances could not be held.
    refusal->text = pointsBeyondBalance();
    refusal->title = QStringLiteral("提示:");
    refusal->focus = box(AmountBox);
    return true;
}

// A new exchange takes its id from its row as it is added.
bool Hy_Jfth::saveRecord(qint64* id, bool isNew, QString* error)
{
    Voucher voucher;
    voucher.VoucherDate = ValueConverter::toDateTime(box(DateBox)->Text()).date();
    voucher.Period = currentPeriod();
    voucher.Maker = box(MakerBox)->Text();
    voucher.Fields().setItem(QStringLiteral("progID"), progId());
    VoucherLine& line = voucher.Lines().Item(1);
    line.ccode = account();
    line.iperson_id = qint32(memberId());
    line.icus_id = qint32(partnerId());
    // This is the column the pending sum reads, so a saved exchange lowers what others can spend
    // before it is audited.
    line.mc = numberOf(box(AmountBox));
    line.cdigest = box(DigestBox)->Text().trimmed();
    line.i_id = isNew ? 0 : *id;
    const bool done = isNew ? voucher.Add(system()) : voucher.Update(system());
    if (!done) {
        *error = voucher.lastError();
        return false;
    }
    *id = voucher.Lines().Item(1).i_id;
    return true;
}

bool Hy_Jfth::deleteRecord(qint64 id, QStringList*, QString* error)
{
    Voucher voucher;
    if (voucher.Delete(system(), id))
        return true;
    *error = voucher.lastError();
    return false;
}

// One line holds the whole exchange, so a single call audits it or takes the audit back.
bool Hy_Jfth::checkLines(bool undo, QString* error)
{
    Voucher voucher;
    const bool done = undo ? voucher.UnCheck(system(), currentId()) : voucher.Check(system(), currentId());
    if (!done)
        *error = voucher.lastError();
    return done;
}

#include "moc_Hy_Jfth.cpp"
