#pragma once

#include <QString>

#include "Money.h"

// One line of a ledger voucher: one gl_accvouch row. Amounts are debit (md) or credit (mc).
class VoucherLine
{
public:
    qint64 i_id = 0;               // the row's id: given by Voucher::Add, read by Update
    QString ccode;                 // account
    Money md;                      // debit
    Money mc;                      // credit
    QString cdigest;
    qint32 direction = 0;          // 1 debit side, 2 credit side, 0 not said
    qint64 iperson_id = 0;         // member
    qint64 icus_id = 0;            // customer
    qint64 SupplierID = 0;
    qint32 ioutprogid = 0;         // the source document's program and id, and its line
    qint64 iouti_id = 0;
    qint64 ioutmxi_id = 0;
    QString DocumentNumber;
    QString Remark;
    qint32 WriteOffProgID = 0;     // the document whose rows this line writes off
    qint64 WriteOffID = 0;
    qint64 WriteOffLineID = 0;
    Money CurrencyCredit;          // the credit in the foreign currency
    double Quantity = 0;           // kept to four decimals, as the amounts are
    QString CurrencyName;
    double ExchangeRate = 0;
    qint64 ProductID = 0;
    qint32 ExtraNumber1 = 0;
    qint32 ExtraNumber2 = 0;
    qint32 ExtraNumber3 = 0;
    qint32 ExtraNumber4 = 0;
    double ExtraValue = 0;
};
