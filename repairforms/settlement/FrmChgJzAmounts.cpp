// The payment window's load and the amounts its boxes work out from each other.
#include "FrmChgJz.h"

#include "Database.h"
#include "DialogService.h"
#include "ModuleInfo.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "clsKjType.h"
#include "jqTxt_S.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

const QString kAmountsTitle = QStringLiteral("提示：");

QString formatted(Money amount)
{
    return amount.rounded(2).fixed(2);
}

// A rate or coefficient as text; a missing member or level gives none.
QString rateText(const QVariant& value)
{
    return value.isNull() ? QString() : Money::fromVariant(value).text();
}

// The four rows: base, after the voucher, rate, discounted.
struct Row
{
    int base;
    int after;
    int rate;
    int discounted;
};
constexpr Row kRows[] = {{10, 21, 9, 6}, {5, 27, 11, 12}, {15, 28, 14, 13}, {20, 29, 19, 18}};

} // namespace

Money FrmChgJz::num(int index) const
{
    return Money::leadingNumber(m_box[index]->Text());
}

void FrmChgJz::setBox(int index, const QString& text)
{
    m_box[index]->setText(text);
}

QString FrmChgJz::attributeText(const QString& attribute, const QString& caption) const
{
    return ValueConverter::ToText(moSystem->Database()
                                      ->Command(QStringLiteral("select text from xt_billattribute where progID=:prog"
                                                               " and attribute=:attribute and caption=:caption"))
                                      .bind(QStringLiteral(":prog"), mlProgID)
                                      .bind(QStringLiteral(":attribute"), attribute)
                                      .bind(QStringLiteral(":caption"), caption)
                                      .Scalar());
}

bool FrmChgJz::LoadData()
{
    mbLoading = true;
    Database* db = moSystem ? moSystem->Database() : nullptr;
    if (!db || !moKj) {
        mbLoading = false;
        return false;
    }
    const int period = moSystem->ModuleInfo(QStringLiteral("system"), 0).CurrentPeriod();
    Recordset row =
        db->Command(QStringLiteral(
                        "select progid,smark,a.sign,项目费用,配件费用,其它费用,管理费用,费用合计,项目费用折扣,配件费用折扣,"
                        "其它费用折扣,管理费用折扣,折后费用,代金券,收款合计"
                        ",C.销售折扣系数,C.销售积分系数,C.服务折扣系数,C.服务积分系数"
                        ",(select sum(me) from gl_accass where ccode=:card and icus_id=A.客户ID and iperiod=:period) as 卡内金额"
                        ",(select sum(case when cendd_c='借' then me else 0-me end)"
                        " from gl_accass where ccode=:prepaid and icus_id=A.客户ID and iperiod=:period2) as 余额"
                        " from (qxjs A left join (select * from pdmhy where InActive=1) B on A.会员ID=B.会员ID)"
                        " left join pdmhyjb C on B.会员级别ID=C.会员级别ID"
                        " where 单据ID=:id"))
            .bind(QStringLiteral(":card"), moKj->i会卡金额())
            .bind(QStringLiteral(":period"), period)
            .bind(QStringLiteral(":prepaid"), moKj->i预收帐款())
            .bind(QStringLiteral(":period2"), period)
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
    mcCardBalance = row.money(QStringLiteral("卡内金额"));
    setBox(30, (Money() - row.money(QStringLiteral("余额"))).text());
    mbPrepayment = num(30) > Money();
    if (!mbPrepayment) {
        m_box[30]->hide();
        m_box[31]->hide();
        m_chkY->hide();
    } else {
        m_chkY->setChecked(true);
    }
    mlProgID = ValueConverter::ToLong(row.Fields(QStringLiteral("progid")));
    mlMode = int(Money::leadingNumber(attributeText(QStringLiteral("代金券"), QStringLiteral("扣减方式"))).rounded(0).units()
                 / Money::unitsPerOne);
    setBox(5, row.money(QStringLiteral("配件费用")).text());
    setBox(10, row.money(QStringLiteral("项目费用")).text());
    setBox(15, row.money(QStringLiteral("其它费用")).text());
    setBox(20, row.money(QStringLiteral("管理费用")).text());
    setBox(0, row.money(QStringLiteral("费用合计")).text());
    setBox(11, rateText(row.Fields(QStringLiteral("销售折扣系数"))));
    setBox(25, rateText(row.Fields(QStringLiteral("销售积分系数"))));
    setBox(9, rateText(row.Fields(QStringLiteral("服务折扣系数"))));
    setBox(26, rateText(row.Fields(QStringLiteral("服务积分系数"))));
    for (int rate : {11, 9}) {
        if (m_box[rate]->Text().isEmpty())
            setBox(rate, QStringLiteral("100"));
    }
    if (sign & 4) {
        setBox(2, row.money(QStringLiteral("代金券")).text());
        m_chkD->setChecked(!num(2).isZero());
        setBox(9, row.money(QStringLiteral("项目费用折扣")).text());
        setBox(11, row.money(QStringLiteral("配件费用折扣")).text());
        setBox(14, row.money(QStringLiteral("其它费用折扣")).text());
        setBox(19, row.money(QStringLiteral("管理费用折扣")).text());
        deductVoucher();
        m_chkD->setEnabled(false);
        for (int rate : {9, 11, 14, 19})
            m_box[rate]->setLocked(true);
    } else {
        for (const Row& r : kRows)
            setBox(r.after, m_box[r.base]->Text());
    }
    for (const Row& r : kRows)
        discountRow(r.rate);
    totals();
    setBox(23, row.money(QStringLiteral("收款合计")).text());
    setBox(1, (num(17) - num(23)).text());
    if (attributeText(QStringLiteral("折扣率"), QStringLiteral("销售折扣率锁定")) == QLatin1String("1"))
        m_box[11]->setLocked(true);
    if (attributeText(QStringLiteral("折扣率"), QStringLiteral("服务折扣率锁定")) == QLatin1String("1"))
        m_box[9]->setLocked(true);
    m_opt[0]->setChecked(true);
    applyWay();
    if (mbPrepayment) {
        const Money open = num(17) - num(23);
        if (open < num(30)) {
            setBox(31, formatted(open));
            setBox(1, QString());
        } else {
            setBox(31, formatted(num(30)));
            setBox(1, formatted(open - num(31)));
        }
    }
    return true;
}

// The voucher comes off the rows its mode names, in their order, as far as each row goes.
void FrmChgJz::deductVoucher()
{
    Money voucher = num(2);
    for (int i = 0; i < 4; ++i) {
        const Row& r = kRows[i];
        const bool takesPart = (mlMode == 0 && i == 0) || (mlMode == 1 && i == 1) || mlMode == 2;
        if (!takesPart) {
            setBox(r.after, m_box[r.base]->Text());
            continue;
        }
        const Money after = (num(r.base) - voucher).rounded(2);
        if (after < Money()) {
            voucher = Money() - after;
            setBox(r.after, QString());
        } else {
            voucher = Money();
            setBox(r.after, formatted(after));
        }
    }
}

void FrmChgJz::discountRow(int rateBox)
{
    for (const Row& r : kRows) {
        if (r.rate == rateBox)
            setBox(r.discounted, formatted(num(r.after).times(num(r.rate), 100).value_or(Money())));
    }
}

void FrmChgJz::totals()
{
    setBox(17, formatted(num(6) + num(12) + num(13) + num(18)));
    setBox(16, formatted(num(0) - num(17) - num(2)));
}

void FrmChgJz::onChanged(int index)
{
    if (mbLoading)
        return;
    if (index == 2 || index == 9 || index == 11 || index == 14 || index == 19) {
        if (index == 2) {
            deductVoucher();
            for (const Row& r : kRows)
                discountRow(r.rate);
        } else {
            discountRow(index);
        }
        totals();
        setBox(1, m_box[17]->Text());  // runs the handler of 实付金额
    }
    difference(index);
}

void FrmChgJz::difference(int index)
{
    if (combined())
        differenceCombined(index);
    else
        differenceSingle(index);
}

void FrmChgJz::setDifferenceCaptions(const QString& amount)
{
    m_opt[3]->setText(QStringLiteral("客户欠款 ") + amount + QStringLiteral("元"));
    m_opt[4]->setText(QStringLiteral("客户优惠 ") + amount + QStringLiteral("元"));
}

void FrmChgJz::differenceSingle(int index)
{
    if (index != 1 && index != 31)
        return;
    Money d = num(17) - num(23) - num(1);
    if (prepaymentShown())
        d -= num(31);
    setBox(22, formatted(d));
    if (num(22) > Money()) {
        setBox(3, QString());
        setDifferenceCaptions(m_box[22]->Text());
    } else {
        setBox(3, (Money() - num(22)).text());
        setBox(22, QString());
        setDifferenceCaptions(QStringLiteral("0"));
    }
}

void FrmChgJz::differenceCombined(int index)
{
    if (index == 1 || index == 7 || index == 24 || index == 31) {
        Money others;
        for (int other : {1, 7, 24, 31}) {
            if (other == index || (other == 31 && (index == 31 || !prepaymentShown())))
                continue;
            others += num(other);
        }
        const Money rest = num(17) - num(23) - others;
        if (rest < num(index))
            setBox(index, formatted(rest));
    }
    setBox(3, QString());
    Money d = num(17) - num(23) - num(1) - num(7) - num(24);
    if (prepaymentShown())
        d -= num(31);
    setBox(22, formatted(d));
    setDifferenceCaptions(num(22) > Money() ? m_box[22]->Text() : QStringLiteral("0"));
}
