#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "Money.h"

class Button2;
class QCheckBox;
class QFrame;
class QGroupBox;
class QRadioButton;
class Recordset;
class SystemObject;
class Voucher;
class clsKjType;
class jqTxt_S;

// "收款窗口": one collection of an audited settlement. It shows what is due, takes a cash voucher
// and the four discount rates on the first collection, the way the customer pays, the prepayment
// used and what becomes of a difference, and posts the collection as one ledger voucher when it
// is confirmed (FrmChgJzPosting.cpp). Boxes are jqTxt(0) … jqTxt(31); the payment ways Opt(0),
// Opt(1), Opt(2), Opt(5), the difference handling Opt(3), Opt(4).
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

private:
    enum { BoxCount = 32 };

    void buildControls();
    void buildAmountsFrame();
    void buildPaymentFrame();
    void buildBottomStrip();
    void connectHandlers();

    bool LoadData();
    bool fillFromRow(const Recordset& row);
    QString attributeText(const QString& attribute, const QString& caption) const;

    // The amounts.
    Money num(int index) const;
    void setBox(int index, const QString& text);
    void deductVoucher();
    void discountRow(int rateBox);
    void totals();
    void onChanged(int index);
    void difference(int index);
    void differenceSingle(int index);
    void differenceCombined(int index);
    bool prepaymentShown() const;
    bool combined() const;
    void setDifferenceCaptions(const QString& amount);

    // The layout of a payment way.
    void applyWay();
    void onChkD();
    void readPrintSettings();
    void writePrintSettings();

    // The posting.
    bool balanceRefused();
    bool lockAndRecheck();
    bool firstCollectionFields();
    bool WriteWlZz(qint64 settlementId, qint32 progId);
    bool postRow(const Recordset& row);
    bool resum();
    bool moveSign();
    void AddVoucherLine(Voucher& voucher, const Recordset& row, int& lineCount, const QString& account,
                        Money amount, const QString& digest, const QString& side, bool clears);
    void addPair(Voucher& voucher, const Recordset& row, int& lineCount, const QString& account, Money amount,
                 const QString& digest, bool debit);
    bool failSave(const QString& text, int focusBox = -1);

    QPointer<SystemObject> moSystem;
    clsKjType* moKj = nullptr;
    qint64 mlJsID = 0;
    qint32 mlProgID = 0;
    int mlSign = 0;
    int mlMode = 0;
    Money mcCardBalance;
    bool mbPrepayment = false;
    bool mbLoading = false;
    QString msPrint;   // the print settings as read, written back only when changed
    QString msCopies;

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
