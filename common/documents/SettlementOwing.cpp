/*
 * Works out what a settlement owes, and reads the amounts for it from the text of a list row.
 */
#include "SettlementOwing.h"

#include "VSFlexGrid.h"

Money settlementOwing(const SettlementAmounts& amounts)
{
    // Total 100, voucher 100 and due 0 owe nothing even before the audit: the voucher shows that
    // the due was set.
    const bool dueSet = amounts.audited || !amounts.due.isZero() || !amounts.voucher.isZero();
    return ((dueSet ? amounts.due : amounts.total) - amounts.received - amounts.allowed).rounded(2);
}

SettlementAmounts settlementAmountsShown(const VSFlexGrid& grid, int row, const SettlementColumns& columns, bool audited)
{
    auto amount = [&](int col) { return Money::leadingNumber(grid.TextMatrix(row, col)); };
    SettlementAmounts amounts;
    amounts.total = amount(columns.total);
    amounts.voucher = amount(columns.voucher);
    amounts.due = amount(columns.discounted) - amounts.voucher;
    amounts.received = amount(columns.received);
    amounts.allowed = amount(columns.allowed);
    amounts.audited = audited;
    return amounts;
}
