#include "Hy_Cz.h"

#include "Database.h"
#include "Money.h"
#include "MasterFormsClasses.h"
#include "ParameterCollection.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "Voucher.h"
#include "jqTxt_S.h"

MASTERFORMS_CLASS(Hy_Cz);

namespace {

// Money paid onto the card, and the bonus given with it: nothing or more, at the two decimals
// the ledger lines are posted with.
constexpr NumberDomain TopUpAmount = NumberDomains::NotNegative.withDecimals(2);

Money amountOf(const jqTxt_S* box)
{
    return Money::leadingNumber(box->Text());
}

} // namespace

Hy_Cz::Hy_Cz(QWidget* parent)
    : MemberLedgerForm(QStringLiteral("Hy_Cz"), QStringLiteral("会员充值"), QStringLiteral("glcode_je"),
                       {{CardBox, QStringLiteral("会员卡号"), 0, 0},
                        {NameBox, QStringLiteral("会员姓名"), 0, 1},
                        {DateBox, QStringLiteral("操作日期"), 1, 0},
                        {AmountBox, QStringLiteral("充值金额"), 2, 0, TopUpAmount},
                        {BonusBox, QStringLiteral("赠送金额"), 2, 1, TopUpAmount},
                        {DigestBox, QStringLiteral("摘要"), 3, 0},
                        {MakerBox, QStringLiteral("填单人"), 4, 0},
                        {AuditorBox, QStringLiteral("审核人"), 4, 1}},
                       {NameBox, MakerBox, AuditorBox}, parent)
{
    setObjectName(QStringLiteral("Hy_Cz"));
}

bool Hy_Cz::initAccounts()
{
    return m_codes.ux_Init(progId(), system());
}

void Hy_Cz::takeParameters(ParameterCollection* parameters)
{
    if (parameters->Exists(QStringLiteral("lHyID")))
        m_handedPartner = ValueConverter::ToLong(parameters->value(QStringLiteral("lHyID")));
}

qint64 Hy_Cz::takeHandedPartner()
{
    const qint64 partner = m_handedPartner;
    m_handedPartner = 0;
    return partner;
}

void Hy_Cz::showAmounts(const Recordset& rs)
{
    const Money total = rs.money(QStringLiteral("md"));
    box(AmountBox)->setText(total.text());
    box(BonusBox)->setText(QString());
    // The cash line is the one of the same voucher number on the cash account. Rows written
    // before numbers were taken under a lock may share a number, so the member must match as
    // well: another top-up's cash line must never be shown, changed or deleted with this one.
    const Recordset cash = database()->Command(QStringLiteral("select i_id,md from gl_accvouch where progid=:prog and ccode=:cash"
                                                              " and ino_id in(select ino_id from gl_accvouch where i_id=:id)"
                                                              " and iperson_id=:member and icus_id=:partner order by i_id"))
                               .bind(QStringLiteral("prog"), progId())
                               .bind(QStringLiteral("cash"), m_codes.i现金())
                               .bind(QStringLiteral("id"), currentId())
                               .bind(QStringLiteral("member"), ValueConverter::ToLong(rs.Fields(QStringLiteral("iperson_id"))))
                               .bind(QStringLiteral("partner"), ValueConverter::ToLong(rs.Fields(QStringLiteral("icus_id"))))
                               .Recordset();
    if (!cash.isValid() || cash.IsEmpty())
        return;
    m_cashLineId = ValueConverter::ToLong(cash.Fields(QStringLiteral("i_id")));
    const Money topUp = cash.money(QStringLiteral("md"));
    box(BonusBox)->setText((total - topUp).text());
    box(AmountBox)->setText(topUp.text());
}

void Hy_Cz::clearRecord()
{
    MemberLedgerForm::clearRecord();
    m_cashLineId = 0;
}

bool Hy_Cz::canSaveAmounts()
{
    jqTxt_S* amount = box(AmountBox);
    const Money topUp = amountOf(amount);
    if (topUp.isZero()) {
        refuse(amount->Caption().trimmed() + QStringLiteral("为零，不能保存"), amount);
        return false;
    }
    // A negative top-up or bonus, which would take money off the card, is refused by its box.
    return true;
}

// Both lines through one voucher under one number; a new top-up takes its id from the member
// line as it is added. The cash line's id is read again with the top-up once the save committed,
// so that a save rolled back leaves none behind.
bool Hy_Cz::saveRecord(qint64* id, bool isNew, QString* error)
{
    Database& db = *database();
    qint64 number = 0;
    if (!isNew) {
        number = ValueConverter::ToLong(db.Command(QStringLiteral("select ino_id from gl_accvouch where i_id=:id"))
                                            .bind(QStringLiteral("id"), *id)
                                            .Scalar());
        if (!db.Errors().isEmpty())
            return false;
    } else if (const QString refusal = Voucher::NextNumber(db, progId(), number); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }

    const Money topUp = amountOf(box(AmountBox));
    const Money bonus = amountOf(box(BonusBox));
    Voucher voucher;
    voucher.VoucherDate = ValueConverter::toDateTime(box(DateBox)->Text()).date();
    voucher.Period = currentPeriod();
    voucher.Maker = box(MakerBox)->Text();
    voucher.Fields().setItem(QStringLiteral("progID"), progId());
    voucher.ino_id = number;

    auto post = [&](const QString& code, int direction, Money amount, qint64* lineId) {
        VoucherLine& line = voucher.Lines().Item(1);
        line.ccode = code;
        line.direction = direction;
        line.iperson_id = qint32(memberId());
        line.icus_id = qint32(partnerId());
        line.md = amount;
        line.cdigest = box(DigestBox)->Text().trimmed();
        line.i_id = *lineId;
        const bool done = *lineId != 0 ? voucher.Update(system()) : voucher.Add(system());
        if (!done) {
            *error = voucher.lastError();
            return false;
        }
        *lineId = voucher.Lines().Item(1).i_id;
        return true;
    };
    qint64 cashLine = m_cashLineId;
    return post(account(), 1, topUp + bonus, id) && post(m_codes.i现金(), 2, topUp, &cashLine);
}

bool Hy_Cz::deleteRecord(qint64 id, QStringList*, QString* error)
{
    Voucher voucher;
    for (qint64 line : {id, m_cashLineId}) {
        if (line > 0 && !voucher.Delete(system(), line)) {
            *error = voucher.lastError();
            return false;
        }
    }
    return true;
}

bool Hy_Cz::checkLines(bool undo, QString* error)
{
    Voucher voucher;
    for (qint64 id : {currentId(), m_cashLineId}) {
        if (id <= 0)
            continue;
        const bool done = undo ? voucher.UnCheck(system(), id) : voucher.Check(system(), id);
        if (!done) {
            *error = voucher.lastError();
            return false;
        }
    }
    return true;
}

#include "moc_Hy_Cz.cpp"
