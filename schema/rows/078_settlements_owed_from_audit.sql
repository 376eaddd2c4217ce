-- An audited settlement owes its whole amount until its first collection: the audit now writes
-- 折后费用 = 费用合计 when nothing is collected yet. Settlements audited before that, and those whose
-- collections were cancelled then, still show nothing owed; they are brought along here. A settlement
-- that holds collected amounts of its own (a copy's) is left as it is, as the audit leaves it; so is
-- one whose sign says it was collected (4 partly, 8 fully), though nothing was received: with every
-- discount rate at 0 it owed nothing, and it is settled at that.
UPDATE qxjs SET 折后费用 = 费用合计
WHERE smark = '02' AND (sign & 12) = 0 AND 折后费用 = 0 AND 费用合计 <> 0
    AND 收款合计 = 0 AND 扣款合计 = 0 AND 代金券 = 0;
