#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "DialogService.h"
#include "Money.h"
#include "NumberDomain.h"
#include "Quantity.h"

#include <optional>

class Button2;
class QCheckBox;
class QFrame;
class QGroupBox;
class QRadioButton;
class Recordset;
class SqlCommand;
class SystemObject;
class Voucher;
class clsKjType;
class jqTxt_S;

// "收款窗口": one collection of an audited settlement. It shows what is due, takes a cash voucher
// and the four discount rates on the first collection, the way the customer pays, the prepayment
// used and what becomes of a difference, and posts the collection as one ledger voucher, with its
// receipts, when it is confirmed (FrmChgJzPosting.cpp). Boxes are jqTxt(0) … jqTxt(31); the
// payment ways Opt(0), Opt(1), Opt(2), Opt(5), the difference handling Opt(3), Opt(4).
//
// The window keeps its amounts as Money (FrmChgJzAmounts.cpp): worked out from the settlement's
// rows, each discounted row rounded once at two decimals, and from what the cashier typed; the
// boxes only show them. A typed box refuses, with its wrong-input text where it is typed, what is
// no amount it can keep or lies outside what it means (kTypedBoxes): a payment below zero, a rate
// outside 0 to 100, a third decimal, a voucher past what the rows it comes off hold. 确定 holds
// what reached a box another way to the same.
class FrmChgJz : public QDialog
{
    Q_OBJECT

public:
    explicit FrmChgJz(QWidget* parent = nullptr);
    ~FrmChgJz() override;

    // Loads the settlement and, when it may be collected, shows the window modally through the
    // dialog service; returns once it has closed. False when the load refused (its box shown).
    bool Ux_Init(SystemObject* system, qint64 settlementId, clsKjType* codes);

    jqTxt_S* textBox(int index) const { return m_box[index]; }
    QRadioButton* option(int index) const { return m_opt[index]; }
    QCheckBox* ChkD() const { return m_chkD; }
    QCheckBox* ChkY() const { return m_chkY; }
    Button2* button(int index) const { return m_but[index]; }

    // Run by 确定 and by Enter in the box that takes the last amount; true once committed.
    bool FileSave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum { BoxCount = 32 };

    void buildControls();
    void buildAmountsFrame();
    void buildPaymentFrame();
    void buildBottomStrip();
    void connectHandlers();

    bool LoadData();
    bool fillFromRow(const Recordset& row);
    std::optional<QString> attributeText(const QString& attribute, const QString& caption) const;

    // The amounts.
    // A box the cashier types into and what it means.
    struct TypedBox
    {
        int index;
        NumberDomain domain;
    };
    static const TypedBox kTypedBoxes[9];
    void setUpAmountBoxes();
    void setBox(int index, const QString& text);
    bool takeTyped(int index);
    void withdrawFigures(int index);
    Money* typedAmount(int index);
    Money typedValue(int index);
    void showAmount(int index, Money amount, bool formatted);
    bool takesVoucher(int row) const;
    Money voucherRoom() const;
    void limitVoucher();
    void deductVoucher();
    void discountRow(int row);
    void totals();
    void onChanged(int index);
    void difference(int index);
    void differenceSingle(int index);
    void differenceCombined(int index);
    bool prepaymentShown() const;
    bool combined() const;
    void setDifferenceCaptions(Money amount);

    // The layout of a payment way.
    void applyWay();
    void onChkD();
    void readPrintSettings();
    void writePrintSettings();

    // The posting.
    struct Payment;
    bool typedRefused();
    bool balanceRefused();
    QList<Payment> payments() const;
    bool lockAndRecheck();
    bool lockMember();
    bool balancesStillCover(const Voucher& voucher, qint64 customer);
    int currentPeriod() const;
    // "select <columns>" followed by the member-card balance (卡内金额) and the prepayment balance
    // (余额, debit positive) of `customer` (a column or a placeholder) in the current period, then
    // `from`; the accounts and the period are bound.
    SqlCommand withBalances(const QString& columns, const QString& customer, const QString& from) const;
    bool firstCollectionFields();
    bool WriteWlZz(qint64 settlementId, qint32 progId);
    bool postRow(const Recordset& row);
    bool writeReceipts(const QList<Payment>& paid, const QString& checker);
    bool resum();
    bool moveSign();
    void AddVoucherLine(Voucher& voucher, const Recordset& row, int& lineCount, const QString& account,
                        Money amount, const QString& digest, const QString& side, bool clears);
    bool failSave(const QString& text, int focusBox = -1, int icon = DialogService::Critical);

    QPointer<SystemObject> moSystem;
    clsKjType* moKj = nullptr;
    qint64 mlJsID = 0;
    qint32 mlProgID = 0;
    int mlSign = 0;
    qint64 mlVersion = 0;  // the settlement's row version as loaded
    int mlMode = 0;
    Money mcCardBalance;
    bool mbPrepayment = false;
    bool mbLoading = false;
    QString msPrint;   // the print settings as read, written back only when changed
    QString msCopies;

    // The four rows (service, parts, other fees, management): base, after the voucher, rate and
    // discounted amount; a discounted amount that cannot be kept is none.
    struct Row
    {
        Money base;
        Money after;
        bool afterShown = true;  // a row the voucher used up shows no amount
        Quantity rate;
        std::optional<Money> discounted;
    };
    Row m_rows[4];
    Money m_total;           // 应收金额
    Money m_voucher;         // 代金券
    Money m_due;             // 折后应收
    Money m_collected;       // 实收金额 of the earlier collections
    Money m_takenBefore;     // 收款合计 and 扣款合计 as loaded: what tells another's collection from another change
    Money m_prepaidBalance;  // 预收金额
    Money m_paid;            // 实付金额 (cash of the combined way)
    Money m_card;            // 信用卡付款
    Money m_memberCard;      // 会员卡付款
    Money m_prepaidUsed;     // 冲预收金额
    Money m_change;          // 找零金额
    Money m_gap;             // 差额
    Quantity m_partsPoints;    // 配件积分系数
    Quantity m_servicePoints;  // 服务积分系数

    jqTxt_S* m_box[BoxCount] = {};
    QRadioButton* m_opt[6] = {};
    QCheckBox* m_chkD = nullptr;
    QCheckBox* m_chkY = nullptr;
    QCheckBox* m_chk = nullptr;
    Button2* m_but[2] = {};
    QGroupBox* m_amounts = nullptr;
    QGroupBox* m_payment = nullptr;
    QGroupBox* m_difference = nullptr;
    QFrame* m_bottom = nullptr;
};
