-- Demonstration stock: the parts in the parts warehouse (配件仓库, id 3) in the current period, so
-- that a requisition line shows its stock on hand. The audited repair order WX202503010002 has
-- drawn its brake pads on an audited requisition (its journal row written, the order line marked
-- fully drawn), and a return of one set waits to be audited. Both stand in the current period, so
-- that the forms opened from the menu show them.
INSERT INTO jxcgoodszztz (会计期间, 产品ID, 仓库ID, 产品批次, 库存数量) SELECT CAST(item_value AS integer), 11, 3, '', 40 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO jxcgoodszztz (会计期间, 产品ID, 仓库ID, 产品批次, 库存数量) SELECT CAST(item_value AS integer), 12, 3, '', 25 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO jxcgoodszztz (会计期间, 产品ID, 仓库ID, 产品批次, 库存数量) SELECT CAST(item_value AS integer), 13, 3, '', 60 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO jxcgoodszztz (会计期间, 产品ID, 仓库ID, 产品批次, 库存数量) SELECT CAST(item_value AS integer), 14, 3, '', 12 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO jxcgoodszztz (会计期间, 产品ID, 仓库ID, 产品批次, 库存数量) SELECT CAST(item_value AS integer), 15, 3, '', 6 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO jxcgoodszztz (会计期间, 产品ID, 仓库ID, 产品批次, 库存数量) SELECT CAST(item_value AS integer), 16, 3, '', 80 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';

INSERT INTO jxcdj (单据ID, progID, 单据编号, 仓库ID, 部门ID, 本方经手人, 操作日期, 仓库填单, 填单日期, 仓库审核, 审核日期, 备注, 性质, 币种ID, 总金额, 会计期间, 系统, smark, 前置单据ID) SELECT 1, 500012, 'LL202503020001', 3, 1, '张师傅', '2025-03-02 00:00:00', 'admin', '2025-03-02 00:00:00', 'admin', '2025-03-02 00:00:00', '', '', 1, 320, CAST(item_value AS integer), '审核', '02', 2 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO jxcdjmx (单据明细ID, 单据ID, 仓库ID, 产品ID, 名称, 规格, 数量, 单价, 金额, 含税单价, 含税金额, 实际金额, 库存数量, 备注, 会计期间, 计划数量, 前置单据, 前置单据ID) SELECT 1, 1, 3, 14, '前刹车片', 'P85020', 1, 320, 320, 320, 320, 320, 13, '', CAST(item_value AS integer), 0, 500005, 7 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO jxcgoodslist (autoid, progid, 单据ID, 单据明细ID, 单据编号, 仓库填单, 仓库审核, 操作日期, 部门ID, 仓库ID, 产品ID, 数量, 单价, 金额, 含税单价, 含税金额, 实际金额, 会计期间, 填单日期, 审核日期, sFunNumber, 摘要, 币种ID, 经手人) SELECT 1, 500012, 1, 1, 'LL202503020001', 'admin', 'admin', '2025-03-02 00:00:00', 1, 3, 14, 1, 320, 320, 320, 320, 320, CAST(item_value AS integer), '2025-03-02 00:00:00', '2025-03-02 00:00:00', '21', '生产领料', 1, '张师傅' FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
UPDATE qxdjmx SET 已领用数 = 1, sign = sign + 16 WHERE 单据明细ID = 7;

INSERT INTO jxcdj (单据ID, progID, 单据编号, 仓库ID, 部门ID, 本方经手人, 操作日期, 仓库填单, 填单日期, 备注, 性质, 币种ID, 总金额, 会计期间, 系统, smark, 前置单据ID) SELECT 2, 500016, 'TL202503030001', 3, 1, '张师傅', '2025-03-03 00:00:00', 'admin', '2025-03-03 00:00:00', '多领一套', '', 1, 320, CAST(item_value AS integer), '填单', '01', 0 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO jxcdjmx (单据明细ID, 单据ID, 仓库ID, 产品ID, 名称, 规格, 数量, 单价, 金额, 含税单价, 含税金额, 实际金额, 库存数量, 备注, 会计期间, 前置单据, 前置单据ID) SELECT 2, 2, 3, 14, '前刹车片', 'P85020', 1, 320, 320, 320, 320, 320, 12, '', CAST(item_value AS integer), 500012, 1 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';

INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500012, '20250302', 1);
INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500016, '20250303', 1);
