-- The maintenance schedule of the demonstration vehicles. The oil change on the filled order
-- WX202503010001 (浙A12345) is a maintenance with its next one set, and that vehicle has an oil
-- change due since its last one, so auditing the order asks whether this repair counts as that
-- maintenance done early. WX202503080001 (浙A88002) is an audited order with neither dispatch,
-- settlement nor requisition, and with the rows its audit wrote into the schedule (the oil change
-- done by it and the next one due), so that its audit can be cancelled.

UPDATE qxdjmx SET 是否保养 = 1, 保养日期 = '2025-09-01 00:00:00' WHERE 单据明细ID = 1;

INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 上次汽修明细ID, 预计保养日期, 实际保养日期, 汽修明细ID, 汽修ID, sign) VALUES (11, 1, 1, '2024-09-10 00:00:00', '48600', 0, '2025-03-10 00:00:00', '1900-01-01 00:00:00', 0, 0, 0);

INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 会员ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话, 性质, 备注, 制单人, 制单日期, 审核人, 审核日期, 是否回访, 费用合计) VALUES (5, 500005, 2, '已审核', '02', 'WX202503080001', 4, 3, 0, '2025-03-08 09:00:00', '344800', '保养', '孙磊', '13900000031', '', '', 'admin', '2025-03-08 00:00:00', 'admin', '2025-03-08 10:00:00', 0, 50);
INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注, 是否保养, 保养日期) VALUES (15, 5, 0, 1, 1, 50, 50, 100, 50, '维修', '', 1, '2025-06-08 00:00:00');
INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 上次汽修明细ID, 预计保养日期, 实际保养日期, 汽修明细ID, 汽修ID, sign) VALUES (12, 4, 1, '1900-01-01 00:00:00', '', 0, '1900-01-01 00:00:00', '2025-03-08 09:00:00', 15, 5, 1);
INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 上次汽修明细ID, 预计保养日期, 实际保养日期, 汽修明细ID, 汽修ID, sign) VALUES (13, 4, 1, '2025-03-08 09:00:00', '344800', 15, '2025-06-08 00:00:00', '1900-01-01 00:00:00', 0, 0, 0);

INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500005, '20250308', 1);
