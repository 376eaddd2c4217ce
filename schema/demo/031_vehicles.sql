-- Demonstration vehicles of the demonstration customers, the dictionary names they use, and
-- their reminders: one long overdue, one inside its warning days, one far off, one with no date.

INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (1, '车名', '01', '大众');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (2, '车名', '02', '丰田');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (3, '车名', '03', '别克');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (4, '车名', '04', '解放');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (11, '车型', '01', '帕萨特');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (12, '车型', '02', '卡罗拉');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (13, '车型', '03', 'GL8');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (14, '车型', '04', 'J6P');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (21, '颜色', '01', '白色');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (22, '颜色', '02', '黑色');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (23, '颜色', '03', '银色');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (31, '车辆类型', '01', '小型轿车');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (32, '车辆类型', '02', '商务车');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (33, '车辆类型', '03', '重型货车');

INSERT INTO pdmcar (ID, 车牌号, 行驶证号, 发动机号, 车架号, 车型, 车名, 颜色, 变速箱号, 往来ID, 行驶里程, 车辆类型, 驾驶人姓名, 驾驶人电话, 驾驶人准驾车型, 备注) VALUES (1, '浙A12345', '330100198801', 'EA888-1001', 'LSVAA4182E2100001', '帕萨特', '大众', '黑色', '', 1, '56000', '小型轿车', '张伟', '13900000001', 'C1', '');
INSERT INTO pdmcar (ID, 车牌号, 行驶证号, 发动机号, 车架号, 车型, 车名, 颜色, 变速箱号, 往来ID, 行驶里程, 车辆类型, 驾驶人姓名, 驾驶人电话, 驾驶人准驾车型, 备注) VALUES (2, '浙A67890', '330100199203', '2ZR-2002', 'LFMAPE2C9F0200002', '卡罗拉', '丰田', '白色', '', 2, '23000', '小型轿车', '李娜', '13900000002', 'C1', '');
INSERT INTO pdmcar (ID, 车牌号, 行驶证号, 发动机号, 车架号, 车型, 车名, 颜色, 变速箱号, 往来ID, 行驶里程, 车辆类型, 驾驶人姓名, 驾驶人电话, 驾驶人准驾车型, 备注) VALUES (3, '浙A88001', '330100201501', 'LTD-3003', 'LSGUA84L7HE300003', 'GL8', '别克', '银色', '', 3, '128000', '商务车', '刘洋', '0571-8800001', 'B1', '车队接送车');
INSERT INTO pdmcar (ID, 车牌号, 行驶证号, 发动机号, 车架号, 车型, 车名, 颜色, 变速箱号, 往来ID, 行驶里程, 车辆类型, 驾驶人姓名, 驾驶人电话, 驾驶人准驾车型, 备注) VALUES (4, '浙A88002', '330100201602', 'CA6DM-4004', 'LFWSRXRJ5G1400004', 'J6P', '解放', '白色', '', 3, '342000', '重型货车', '孙磊', '13900000031', 'A2', '');

INSERT INTO t_zx (杂项ID, 前置单据, 前置单据ID, 摘要, 提醒日期, 提醒周期, 预警天数, progid, smark, 操作日期, 制单人, 制单日期) VALUES (1, 200021, 1, '年检', '2025-06-30 00:00:00', 12, 15, 0, '01', '2025-01-05 00:00:00', 'admin', '2025-01-05 00:00:00');
INSERT INTO t_zx (杂项ID, 前置单据, 前置单据ID, 摘要, 提醒日期, 提醒周期, 预警天数, progid, smark, 操作日期, 制单人, 制单日期) VALUES (2, 200021, 1, '保险', '2030-03-15 00:00:00', 12, 30, 0, '01', '2025-01-05 00:00:00', 'admin', '2025-01-05 00:00:00');
INSERT INTO t_zx (杂项ID, 前置单据, 前置单据ID, 摘要, 提醒日期, 提醒周期, 预警天数, progid, smark, 操作日期, 制单人, 制单日期) VALUES (3, 200021, 2, '保养', '2025-09-01 00:00:00', 6, 7, 0, '01', '2025-03-01 00:00:00', 'admin', '2025-03-01 00:00:00');
INSERT INTO t_zx (杂项ID, 前置单据, 前置单据ID, 摘要, 提醒日期, 提醒周期, 预警天数, progid, smark, 操作日期, 制单人, 制单日期) VALUES (4, 200021, 3, '年检', '1900-01-01 00:00:00', 12, 15, 0, '01', '2025-03-01 00:00:00', 'admin', '2025-03-01 00:00:00');
INSERT INTO t_zx (杂项ID, 前置单据, 前置单据ID, 摘要, 提醒日期, 提醒周期, 预警天数, progid, smark, 操作日期, 制单人, 制单日期) VALUES (5, 200021, 4, '保险', '2025-11-20 00:00:00', 12, 30, 0, '01', '2025-03-01 00:00:00', 'admin', '2025-03-01 00:00:00');

INSERT INTO t_zxmx (杂项ID, 日期) VALUES (1, '2025-06-30 00:00:00');
INSERT INTO t_zxmx (杂项ID, 日期) VALUES (2, '2030-03-15 00:00:00');
INSERT INTO t_zxmx (杂项ID, 日期) VALUES (3, '2025-09-01 00:00:00');
INSERT INTO t_zxmx (杂项ID, 日期) VALUES (4, '1900-01-01 00:00:00');
INSERT INTO t_zxmx (杂项ID, 日期) VALUES (5, '2025-11-20 00:00:00');
