-- A dispatched demonstration order: the repair item of the audited order WX202503010002 (更换前刹车片,
-- 120 at a commission of 15%) handed to two employees, who share its 18 of commission.
INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 数量, 单价, 折扣率, 金额, 员工ID, 提成比例, 提成金额, 备注) VALUES (1, 2, 6, 4, 1.5, 80, 100, 120, 1, 15, 9, '');
INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 数量, 单价, 折扣率, 金额, 员工ID, 提成比例, 提成金额, 备注) VALUES (2, 2, 6, 4, 1.5, 80, 100, 120, 2, 15, 9, '');
UPDATE qxdj SET 提成合计 = 18 WHERE 单据ID = 2;
