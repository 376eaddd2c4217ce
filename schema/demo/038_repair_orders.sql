-- Demonstration repair orders, one in each state the lists tell apart: filled in (01), audited
-- (sign 2), settled (sign 2 + 16, with its audited settlement) and voided (smark 20), each with a
-- repair item, parts and another fee; the first has a part under warranty (三包), which the customer
-- does not pay. Their numbers are counted as taken, so that new orders go on after them. The pilot
-- pages of 维修管理 and its group 维修业务 lead to the entry form.

INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 会员ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话, 性质, 备注, 制单人, 制单日期, 审核人, 审核日期, 是否回访, 费用合计) VALUES (1, 500005, 0, '填单', '01', 'WX202503010001', 1, 1, 1, '2025-03-01 09:00:00', '56200', '保养', '张伟', '13900000001', '', '', 'admin', '2025-03-01 00:00:00', '', '1900-01-01 00:00:00', 0, 505);
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (1, 1, 0, 1, 1, 50, 50, 100, 50, '维修', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (2, 1, 1, 11, 1, 45, 45, 100, 45, '维修', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (3, 1, 1, 16, 1, 380, 380, 100, 380, '维修', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (4, 1, 1, 12, 1, 60, 60, 0, 0, '三包', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (5, 1, 2, 23, 1, 30, 30, 100, 30, '', '');

INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 会员ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话, 性质, 备注, 制单人, 制单日期, 审核人, 审核日期, 是否回访, 费用合计) VALUES (2, 500005, 2, '已审核', '02', 'WX202503010002', 2, 2, 0, '2025-03-01 09:00:00', '23150', '机修', '李娜', '13900000002', '', '', 'admin', '2025-03-01 00:00:00', 'admin', '2025-03-02 00:00:00', 0, 624);
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (6, 2, 0, 4, 1.5, 80, 120, 100, 120, '维修', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (7, 2, 1, 14, 1, 320, 320, 95, 304, '维修', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (8, 2, 2, 22, 1, 200, 200, 100, 200, '', '');

INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 会员ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话, 性质, 备注, 制单人, 制单日期, 审核人, 审核日期, 是否回访, 费用合计) VALUES (3, 500005, 18, '已结算', '02', 'WX202503050001', 3, 3, 0, '2025-03-05 09:00:00', '128400', '机修', '刘洋', '0571-8800001', '', '', 'admin', '2025-03-05 00:00:00', 'admin', '2025-03-05 00:00:00', 0, 1920);
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (9, 3, 0, 3, 1, 120, 120, 100, 120, '维修', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (10, 3, 1, 15, 2, 650, 1300, 100, 1300, '维修', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (11, 3, 2, 21, 1, 500, 500, 100, 500, '', '');

INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 会员ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话, 性质, 备注, 制单人, 制单日期, 审核人, 审核日期, 是否回访, 费用合计) VALUES (4, 500005, 0, '作废', '20', 'WX202503060001', 4, 3, 0, '2025-03-06 09:00:00', '342100', '钣喷', '孙磊', '13900000031', '', '', 'admin', '2025-03-06 00:00:00', '', '1900-01-01 00:00:00', 0, 770);
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (12, 4, 0, 7, 2, 300, 600, 100, 600, '维修', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (13, 4, 1, 13, 4, 35, 140, 100, 140, '维修', '');
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注) VALUES (14, 4, 2, 23, 1, 30, 30, 100, 30, '', '');

-- The settlement of the settled order: audited and collected in full.
INSERT INTO qxjs (单据ID, progid, sign, status, smark, 结算单号, 结算日期, 汽修ID, 维修单号, 车牌ID, 客户ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话, 制单人, 制单日期, 审核人, 审核日期, 项目费用, 配件费用, 其它费用, 费用合计, 折后费用, 收款合计) VALUES (1, 500013, 9, '已收款', '02', 'JS202503050001', '2025-03-05 16:00:00', 3, 'WX202503050001', 3, 3, '2025-03-05 09:00:00', '128400', '机修', '刘洋', '0571-8800001', 'admin', '2025-03-05 00:00:00', 'admin', '2025-03-05 00:00:00', 120, 1300, 500, 1920, 1920, 1920);

INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500005, '20250301', 2);
INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500005, '20250305', 1);
INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500005, '20250306', 1);
INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500013, '20250305', 1);

INSERT INTO xt_menuPilot (menuCode, type, filename, iscompress, contents, filesize) VALUES ('02', 0, '02.xml', 0, '<?xml version="1.0" encoding="UTF-8"?><print><page><blocks><arrows></arrows><pilots><pilot caption="维修委托单录入" left="10" top="0" width="26" height="24" iconsize="32" righttoleft="false" textalign="2"><menu code="020102"/><icon filename="repairentry.png">iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAQUlEQVR42u3XwQkAIAwDwEzrtO6kjtCHqOAV8j8IeTRpfVzNM4B1ORkAAIASYNfWVQBgBSoAsAIVAAAAlADffscTG7EKXhEj+E4AAAAASUVORK5CYII=</icon></pilot></pilots></blocks></page></print>', 478);
INSERT INTO xt_menuPilot (menuCode, type, filename, iscompress, contents, filesize) VALUES ('0201', 0, '0201.xml', 0, '<?xml version="1.0" encoding="UTF-8"?><print><page><blocks><arrows></arrows><pilots><pilot caption="维修委托单录入" left="10" top="0" width="26" height="24" iconsize="32" righttoleft="false" textalign="2"><menu code="020102"/><icon filename="repairentry.png">iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAQUlEQVR42u3XwQkAIAwDwEzrtO6kjtCHqOAV8j8IeTRpfVzNM4B1ORkAAIASYNfWVQBgBSoAsAIVAAAAlADffscTG7EKXhEj+E4AAAAASUVORK5CYII=</icon></pilot></pilots></blocks></page></print>', 478);
