#pragma once

#include "Money.h"

class VSFlexGrid;

// What a settlement still owes: 欠收金额 on its form and its slip, 欠款金额 in the settlement list,
// the repair-order list and the repair history. Worked out here only, so that they all agree.
//
// The due is 折后费用, what is left after the discounts and the voucher. The audit sets it to the
// whole amount (费用合计) unless a due stands there already (a copy's, typed with it), and the
// first collection to what the discounts and the voucher leave; cancelling the collections sets it
// back to the whole amount. Before the audit a settlement without a due of its own owes its whole
// amount. Either way less what was received (收款合计) and allowed (扣款合计), rounded to two
// decimals.
struct SettlementAmounts
{
    Money total;     // 费用合计
    Money due;       // 折后费用 (the form's and the lists' 折后金额 less the voucher)
    Money voucher;   // 代金券
    Money received;  // 收款合计
    Money allowed;   // 扣款合计
    bool audited = false;  // smark '02'
};

Money settlementOwing(const SettlementAmounts& amounts);

// The columns of a list row that show a settlement's amounts; its 折后金额 includes the voucher.
struct SettlementColumns
{
    int total;
    int discounted;
    int voucher;
    int received;
    int allowed;
};

// The amounts a list row shows, each the number its text starts with.
SettlementAmounts settlementAmountsShown(const VSFlexGrid& grid, int row, const SettlementColumns& columns, bool audited);
