// The payment window's load and the amounts its boxes work out from each other.
#include "FrmChgJz.h"

#include "Database.h"
#include "DialogService.h"
#include "ModuleInfo.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "EditTextRules.h"
#include "TextBoxSetup.h"
#include "clsKjType.h"
#include "jqTxt_S.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

const QString kAmountsTitle = QStringLiteral("提示：");

// The decimals of an amount the window shows and posts ("##0.00").
constexpr int AmountDecimals = 2;

QString formatted(Money amount)
{
    return amount.rounded(AmountDecimals).fixed(AmountDecimals);
}

// The boxes of each row: base, after the voucher, rate, discounted.
struct RowBoxes
{
    int base;
    int after;
    int rate;
    int discounted;
};
constexpr RowBoxes kRows[] = {{10, 21, 9, 6}, {5, 27, 11, 12}, {15, 28, 14, 13}, {20, 29, 19, 18}};
constexpr int Service = 0;
constexpr int Parts = 1;

int rowOfRate(int rateBox)
{
    for (int i = 0; i < 4; ++i) {
        if (kRows[i].rate == rateBox)
            return i;
    }
    return -1;
}

// A rate or coefficient of the member's level; a missing member or level gives none.
std::optional<Quantity> levelRate(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return Quantity::fromVariant(value);
}

// What a number box holds, read as the box judges it; none while the text is no amount or lies
// outside the box's domain (being typed, or about to be refused when the box is left).
std::optional<Money> typedNumber(const jqTxt_S* box)
{
    const QString text = box->Text();
    if (text.trimmed().isEmpty())
        return Money();
    QString plain;
    if (!EditTextRules::acceptsNumber(text, EditTextRules::TypeDouble, box->Setup()->Domain(), &plain))
        return std::nullopt;
    return Money::parse(plain);
}

} // namespace

// The boxes the cashier types into and what each means: a rate is a discount percentage, every
// amount the customer pays or hands in (a voucher) is nothing or more; all of them at the two
// decimals the window shows and posts. The voucher's most follows the rows (limitVoucher).
const FrmChgJz::TypedBox FrmChgJz::kTypedBoxes[] = {
    {1, NumberDomains::NotNegative.withDecimals(AmountDecimals)},  // 实付金额 / 现金付款
    {2, NumberDomains::NotNegative.withDecimals(AmountDecimals)},  // 代金券
    {7, NumberDomains::NotNegative.withDecimals(AmountDecimals)},  // 信用卡付款
    {24, NumberDomains::NotNegative.withDecimals(AmountDecimals)}, // 会员卡付款
    {31, NumberDomains::NotNegative.withDecimals(AmountDecimals)}, // 冲预收金额
    {9, NumberDomains::Percent.withDecimals(AmountDecimals)},      // the four 折扣率
    {11, NumberDomains::Percent.withDecimals(AmountDecimals)},
    {14, NumberDomains::Percent.withDecimals(AmountDecimals)},
    {19, NumberDomains::Percent.withDecimals(AmountDecimals)},
};

// The typed boxes judge what is typed as every number box does: no letters, no amount past what
// the books keep, nothing outside what the box means. The voucher's box has no caption of its
// own, its check box names it.
void FrmChgJz::setUpAmountBoxes()
{
    for (const TypedBox& typed : kTypedBoxes) {
        TextBoxSetup* setup = m_box[typed.index]->Setup();
        setup->setDataType(EditTextRules::TypeDouble);
        setup->setJudgeType(TextBoxSetup::JudgeByType);
        setup->setDomain(typed.domain);
        if (rowOfRate(typed.index) < 0)
            setup->setFormat(QStringLiteral("##0.##"));
    }
    m_box[2]->Setup()->setErrorMessage(QStringLiteral("代金券输入有误，请重新输入！"));
}

void FrmChgJz::setBox(int index, const QString& text)
{
    m_box[index]->setText(text);
}

void FrmChgJz::showAmount(int index, Money amount, bool asFormatted)
{
    setBox(index, asFormatted ? formatted(amount) : amount.text());
}

Money* FrmChgJz::typedAmount(int index)
{
    switch (index) {
    case 1:
        return &m_paid;
    case 2:
        return &m_voucher;
    case 7:
        return &m_card;
    case 24:
        return &m_memberCard;
    case 31:
        return &m_prepaidUsed;
    default:
        return nullptr;
    }
}

// What the window keeps for a typed box: its amount, or its row's rate.
Money FrmChgJz::typedValue(int index)
{
    if (const Money* amount = typedAmount(index))
        return *amount;
    const int row = rowOfRate(index);
    return row >= 0 ? Money::fromUnits(m_rows[row].rate.units()) : Money();
}

// A typed box's text becomes the window's amount once it reads as one: an amount at two
// decimals, a rate as it stands. False while it reads as none.
bool FrmChgJz::takeTyped(int index)
{
    const std::optional<Money> typed = typedNumber(m_box[index]);
    if (!typed)
        return false;
    if (Money* amount = typedAmount(index))
        *amount = typed->rounded(AmountDecimals);
    else if (const int row = rowOfRate(index); row >= 0)
        m_rows[row].rate = Quantity::fromUnits(typed->units());
    return true;
}

// The program's voucher mode and locked rates decide what the collection posts: a read that failed
// is told and gives none, where it gave the empty text of a program without the setting.
std::optional<QString> FrmChgJz::attributeText(const QString& attribute, const QString& caption) const
{
    Database* db = moSystem->Database();
    const QVariant text = db->Command(QStringLiteral("select text from xt_billattribute where progID=:prog"
                                                     " and attribute=:attribute and caption=:caption"))
                              .bind(QStringLiteral(":prog"), mlProgID)
                              .bind(QStringLiteral(":attribute"), attribute)
                              .bind(QStringLiteral(":caption"), caption)
                              .Scalar();
    if (!db->Errors().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("LoadData:") + db->Errors().Description(), DialogService::Critical, kAmountsTitle);
        return std::nullopt;
    }
    return ValueConverter::ToText(text);
}

bool FrmChgJz::LoadData()
{
    mbLoading = true;
    Database* db = moSystem ? moSystem->Database() : nullptr;
    if (!db || !moKj) {
        mbLoading = false;
        return false;
    }
    Recordset row = withBalances(QStringLiteral("progid,smark,a.sign,a.rowver,项目费用,配件费用,其它费用,管理费用,费用合计,"
                                                "项目费用折扣,配件费用折扣,其它费用折扣,管理费用折扣,折后费用,代金券,收款合计,扣款合计"
                                                ",C.销售折扣系数,C.销售积分系数,C.服务折扣系数,C.服务积分系数,"),
                                 QStringLiteral("A.客户ID"),
                                 QStringLiteral(" from (qxjs A left join (select * from pdmhy where InActive=1) B on A.会员ID=B.会员ID)"
                                                " left join pdmhyjb C on B.会员级别ID=C.会员级别ID"
                                                " where 单据ID=:id"))
                        .bind(QStringLiteral(":id"), mlJsID)
                        .Recordset();
    if (!row.isValid()) {
        DialogService::MsgBox(QStringLiteral("LoadData:") + db->Errors().Description(), DialogService::Critical, kAmountsTitle);
        mbLoading = false;
        return false;
    }
    const bool loaded = fillFromRow(row);
    mbLoading = false;
    return loaded;
}

int FrmChgJz::currentPeriod() const
{
    return moSystem->ModuleInfo(QStringLiteral("system"), 0).CurrentPeriod();
}

SqlCommand FrmChgJz::withBalances(const QString& columns, const QString& customer, const QString& from) const
{
    return moSystem->Database()
        ->Command(QStringLiteral("select ") + columns
                  + QStringLiteral("(select sum(me) from gl_accass where ccode=:card and icus_id=%1 and iperiod=:period)"
                                   " as 卡内金额,(select sum(case when cendd_c='借' then me else 0-me end)"
                                   " from gl_accass where ccode=:prepaid and icus_id=%1 and iperiod=:period) as 余额")
                        .arg(customer)
                  + from)
        .bind(QStringLiteral(":card"), moKj->i会卡金额())
        .bind(QStringLiteral(":period"), currentPeriod())
        .bind(QStringLiteral(":prepaid"), moKj->i预收帐款());
}

bool FrmChgJz::fillFromRow(const Recordset& row)
{
    if (row.Eof()) {
        DialogService::MsgBox(QStringLiteral("当前结算单不存在，请检查！"), DialogService::Exclamation, kAmountsTitle);
        return false;
    }
    const int sign = ValueConverter::ToLong(row.Fields(QStringLiteral("sign")));
    if (ValueConverter::ToText(row.Fields(QStringLiteral("smark"))) == QLatin1String("01")) {
        DialogService::MsgBox(QStringLiteral("当前结算单未审核，请先审核！"), DialogService::Exclamation, kAmountsTitle);
        return false;
    }
    if (sign & 8) {
        DialogService::MsgBox(QStringLiteral("当前结算单已收款完成，不用再次收款！"), DialogService::Exclamation, kAmountsTitle);
        return false;
    }
    mlSign = sign;
    mlVersion = ValueConverter::ToId(row.Fields(QStringLiteral("rowver")));
    mcCardBalance = row.money(QStringLiteral("卡内金额"));
    m_prepaidBalance = Money() - row.money(QStringLiteral("余额"));
    showAmount(30, m_prepaidBalance, false);
    mbPrepayment = m_prepaidBalance > Money();
    if (!mbPrepayment) {
        m_box[30]->hide();
        m_box[31]->hide();
        m_chkY->hide();
    } else {
        m_chkY->setChecked(true);
    }
    mlProgID = ValueConverter::ToLong(row.Fields(QStringLiteral("progid")));
    const std::optional<QString> mode = attributeText(QStringLiteral("代金券"), QStringLiteral("扣减方式"));
    if (!mode)
        return false;
    const std::optional<QString> partsRateLocked = attributeText(QStringLiteral("折扣率"), QStringLiteral("销售折扣率锁定"));
    if (!partsRateLocked)
        return false;
    const std::optional<QString> serviceRateLocked = attributeText(QStringLiteral("折扣率"), QStringLiteral("服务折扣率锁定"));
    if (!serviceRateLocked)
        return false;
    mlMode = int(Money::leadingNumber(*mode).rounded(0).units() / Money::unitsPerOne);
    const char* bases[] = {"项目费用", "配件费用", "其它费用", "管理费用"};
    for (int i = 0; i < 4; ++i) {
        m_rows[i].base = row.money(QString::fromUtf8(bases[i]));
        showAmount(kRows[i].base, m_rows[i].base, false);
    }
    limitVoucher();
    m_total = row.money(QStringLiteral("费用合计"));
    showAmount(0, m_total, false);
    // The member's level gives the first collection its parts and service rates; without one
    // they are 100. The other two rows start at the window's 100.
    const std::optional<Quantity> partsRate = levelRate(row.Fields(QStringLiteral("销售折扣系数")));
    const std::optional<Quantity> serviceRate = levelRate(row.Fields(QStringLiteral("服务折扣系数")));
    m_partsPoints = levelRate(row.Fields(QStringLiteral("销售积分系数"))).value_or(Quantity());
    m_servicePoints = levelRate(row.Fields(QStringLiteral("服务积分系数"))).value_or(Quantity());
    setBox(25, row.Fields(QStringLiteral("销售积分系数")).isNull() ? QString() : m_partsPoints.text());
    setBox(26, row.Fields(QStringLiteral("服务积分系数")).isNull() ? QString() : m_servicePoints.text());
    const Quantity hundred = Quantity::whole(100);
    m_rows[Service].rate = serviceRate.value_or(hundred);
    m_rows[Parts].rate = partsRate.value_or(hundred);
    m_rows[2].rate = hundred;
    m_rows[3].rate = hundred;
    if (sign & 4) {
        m_voucher = row.money(QStringLiteral("代金券"));
        showAmount(2, m_voucher, false);
        m_chkD->setChecked(!m_voucher.isZero());
        const char* rates[] = {"项目费用折扣", "配件费用折扣", "其它费用折扣", "管理费用折扣"};
        for (int i = 0; i < 4; ++i)
            m_rows[i].rate = Quantity::fromVariant(row.Fields(QString::fromUtf8(rates[i])));
        m_chkD->setEnabled(false);
        for (const RowBoxes& r : kRows)
            m_box[r.rate]->setLocked(true);
    }
    for (int i = 0; i < 4; ++i)
        setBox(kRows[i].rate, m_rows[i].rate.text());
    if (sign & 4) {
        deductVoucher();
    } else {
        for (int i = 0; i < 4; ++i) {
            m_rows[i].after = m_rows[i].base;
            showAmount(kRows[i].after, m_rows[i].base, false);
        }
    }
    for (int i = 0; i < 4; ++i)
        discountRow(i);
    totals();
    m_collected = row.money(QStringLiteral("收款合计"));
    m_takenBefore = m_collected + row.money(QStringLiteral("扣款合计"));
    showAmount(23, m_collected, false);
    m_paid = m_due - m_collected;
    showAmount(1, m_paid, false);
    if (*partsRateLocked == QLatin1String("1"))
        m_box[11]->setLocked(true);
    if (*serviceRateLocked == QLatin1String("1"))
        m_box[9]->setLocked(true);
    m_opt[0]->setChecked(true);
    applyWay();
    if (mbPrepayment) {
        const Money open = m_due - m_collected;
        m_prepaidUsed = open < m_prepaidBalance ? open : m_prepaidBalance;
        showAmount(31, m_prepaidUsed, true);
        m_paid = open - m_prepaidUsed;
        if (open < m_prepaidBalance)
            setBox(1, QString());
        else
            showAmount(1, m_paid, true);
    }
    return true;
}

bool FrmChgJz::takesVoucher(int row) const
{
    return (mlMode == 0 && row == Service) || (mlMode == 1 && row == Parts) || mlMode == 2;
}

// What the rows the mode names hold: all a voucher can come off. A mode that names no row takes
// no voucher.
Money FrmChgJz::voucherRoom() const
{
    Money room;
    for (int i = 0; i < 4; ++i) {
        if (takesVoucher(i))
            room += m_rows[i].base;
    }
    return room > Money() ? room : Money();
}

// What no row takes would be carried nowhere, yet stored as the settlement's voucher and counted
// in its discounted amount: the voucher box refuses more than the rows hold, where it is typed and
// again at 确定. The rows and the mode are the settlement's as loaded, so the most is set with them.
void FrmChgJz::limitVoucher()
{
    NumberDomain domain = m_box[2]->Setup()->Domain();
    domain.maximum = voucherRoom();
    m_box[2]->Setup()->setDomain(domain);
}

// The voucher comes off the rows its mode names, in their order, as far as each row goes.
void FrmChgJz::deductVoucher()
{
    Money voucher = m_voucher;
    for (int i = 0; i < 4; ++i) {
        Row& r = m_rows[i];
        r.afterShown = true;
        if (!takesVoucher(i)) {
            r.after = r.base;
            showAmount(kRows[i].after, r.after, false);
            continue;
        }
        r.after = r.base - voucher;
        if (r.after < Money()) {
            voucher = Money() - r.after;
            r.after = Money();
            r.afterShown = false;
            setBox(kRows[i].after, QString());
        } else {
            voucher = Money();
            showAmount(kRows[i].after, r.after, true);
        }
    }
}

// The one rounding of a row: what is left after the voucher at its rate, to two decimals. A rate
// that gives more than the books keep leaves the row without an amount; 确定 refuses it.
void FrmChgJz::discountRow(int row)
{
    Row& r = m_rows[row];
    r.discounted = r.after.atPercent(r.rate, AmountDecimals);
    setBox(kRows[row].discounted, r.discounted ? formatted(*r.discounted) : QString());
}

// The discount counts of the voucher what came off the rows: one stored before it was held to
// them, or under another mode than the one now set, may be more than they hold.
void FrmChgJz::totals()
{
    m_due = Money();
    for (const Row& r : m_rows)
        m_due += r.discounted.value_or(Money());
    showAmount(17, m_due, true);
    showAmount(16, m_total - m_due - std::min(m_voucher, voucherRoom()), true);
}

void FrmChgJz::onChanged(int index)
{
    if (mbLoading)
        return;
    if (!takeTyped(index)) {
        withdrawFigures(index);
        return;
    }
    const int row = rowOfRate(index);
    if (index == 2 || row >= 0) {
        if (index == 2) {
            deductVoucher();
            for (int i = 0; i < 4; ++i)
                discountRow(i);
        } else {
            discountRow(row);
        }
        totals();
        // 实付金额 proposes the new amount due, and its handler runs as for a typed amount.
        showAmount(1, m_due, true);
        m_paid = m_due;
        difference(1);
    }
    difference(index);
}

// While a typed box holds what is no amount it keeps (a voucher past its rows half typed, a rate
// past 100), the window's amounts still hold its last one: every figure worked out from the box
// shows nothing until the box holds an amount again, or gives back its last one when it is left.
void FrmChgJz::withdrawFigures(int index)
{
    const int rateRow = rowOfRate(index);
    if (index == 2 || rateRow >= 0) {
        for (int i = 0; i < 4; ++i) {
            if (index == 2 ? takesVoucher(i) : i == rateRow) {
                if (index == 2)
                    setBox(kRows[i].after, QString());
                setBox(kRows[i].discounted, QString());
            }
        }
        for (int figure : {16, 17})
            setBox(figure, QString());
        // The amount paid proposed from them goes too; what the cashier types there counts again
        // once the proposal is made anew.
        const QSignalBlocker quiet(m_box[1]);
        setBox(1, QString());
    }
    for (int figure : {3, 22})
        setBox(figure, QString());
    m_opt[3]->setText(QStringLiteral("客户欠款"));
    m_opt[4]->setText(QStringLiteral("客户优惠"));
}

void FrmChgJz::difference(int index)
{
    if (combined())
        differenceCombined(index);
    else
        differenceSingle(index);
}

void FrmChgJz::setDifferenceCaptions(Money amount)
{
    const QString shown = amount > Money() ? formatted(amount) : QStringLiteral("0");
    m_opt[3]->setText(QStringLiteral("客户欠款 ") + shown + QStringLiteral("元"));
    m_opt[4]->setText(QStringLiteral("客户优惠 ") + shown + QStringLiteral("元"));
}

void FrmChgJz::differenceSingle(int index)
{
    if (index != 1 && index != 31)
        return;
    Money d = m_due - m_collected - m_paid;
    if (prepaymentShown())
        d -= m_prepaidUsed;
    d = d.rounded(AmountDecimals);
    if (d > Money()) {
        m_gap = d;
        m_change = Money();
        showAmount(22, d, true);
        setBox(3, QString());
    } else {
        m_gap = Money();
        m_change = Money() - d;
        showAmount(3, m_change, false);
        setBox(22, QString());
    }
    setDifferenceCaptions(m_gap);
}

void FrmChgJz::differenceCombined(int index)
{
    if (Money* edited = typedAmount(index); edited && index != 2) {
        Money others;
        for (int other : {1, 7, 24, 31}) {
            if (other == index || (other == 31 && (index == 31 || !prepaymentShown())))
                continue;
            others += *typedAmount(other);
        }
        const Money rest = (m_due - m_collected - others).rounded(AmountDecimals);
        if (rest < *edited) {
            *edited = rest;
            showAmount(index, rest, true);
        }
    }
    m_change = Money();
    setBox(3, QString());
    Money d = m_due - m_collected - m_paid - m_card - m_memberCard;
    if (prepaymentShown())
        d -= m_prepaidUsed;
    m_gap = d.rounded(AmountDecimals);
    showAmount(22, m_gap, true);
    setDifferenceCaptions(m_gap);
}
