#include "SettlementOwing.h"

Money settlementOwing(const SettlementAmounts& amounts)
{
    const bool dueSet = amounts.audited || !amounts.due.isZero() || !amounts.voucher.isZero();
    return ((dueSet ? amounts.due : amounts.total) - amounts.received - amounts.allowed).rounded(2);
}
