-- Demonstration catalogue: categories of the three product kinds (5001 repair items, 5051 parts,
-- 5301 other fees) under the code scheme 2222, with products in each leaf. Each leaf category has
-- a code series of its own (BY, JX, BP …), so the code the product card proposes after the
-- highest one of a category is free. The workshop closes its books on the 25th of each month.

UPDATE xt_accinformation SET item_value = '25' WHERE system_code = 'system' AND item_code = 'jzdate';

INSERT INTO pdmbm (部门ID, 部门名称) VALUES (1, '机修车间');
INSERT INTO pdmbm (部门ID, 部门名称) VALUES (2, '钣喷车间');
INSERT INTO pdmbm (部门ID, 部门名称) VALUES (3, '配件仓库');

INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (1, '01', '个');
INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (2, '02', '只');
INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (3, '03', '套');
INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (4, '04', '桶');
INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (5, '05', '升');

-- The categories' payables (1, 应付账款) and receivables (2, 应收账款) are standard rows of the
-- account list.

INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (1, '01', '维修项目', 1, 0, 1, '5001', 0, 0, 2, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (2, '0101', '保养项目', 2, 1, 0, '5001', 0, 0, 2, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (3, '0102', '机修项目', 2, 1, 0, '5001', 0, 0, 2, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (4, '0103', '钣金喷漆', 2, 1, 0, '5001', 0, 0, 2, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (5, '02', '配件', 1, 0, 1, '5051', 11, 1, 0, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (6, '0201', '发动机配件', 2, 1, 0, '5051', 11, 1, 0, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (7, '0202', '底盘配件', 2, 1, 0, '5051', 12, 1, 0, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (8, '0203', '油品', 2, 1, 0, '5051', 11, 1, 0, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (9, '03', '其它费用', 1, 0, 1, '5301', 0, 0, 2, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (10, '0301', '外协费用', 2, 1, 0, '5301', 21, 1, 2, '');
INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 是否系统, 对应科目编号, 主供应商ID, 应付科目ID, 应收科目ID, 备注) VALUES (11, '0302', '杂项费用', 2, 1, 0, '5301', 0, 0, 2, '');

-- Repair items: 规格 is the craft (工艺), 参考零售价 the labour charge, 参考税额 the commission rate.
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 物品说明, 参考零售价, 参考税额, 缺省部门ID, 是否使用) VALUES (1, 2, 'BY001', '更换机油机滤', 'GHJYJL', '小保养', '每5000公里', 50, 10, 1, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 物品说明, 参考零售价, 参考税额, 缺省部门ID, 是否使用) VALUES (2, 2, 'BY002', '更换空气滤清器', 'GHKQLQQ', '小保养', '', 30, 10, 1, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 物品说明, 参考零售价, 参考税额, 缺省部门ID, 是否使用) VALUES (3, 3, 'JX001', '四轮定位', 'SLDW', '电脑定位', '', 120, 15, 1, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 物品说明, 参考零售价, 参考税额, 缺省部门ID, 是否使用) VALUES (4, 3, 'JX002', '更换前刹车片', 'GHQSCP', '拆装', '', 80, 15, 1, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 物品说明, 参考零售价, 参考税额, 缺省部门ID, 是否使用) VALUES (5, 3, 'JX003', '发动机大修', 'FDJDX', '解体', '已停用的旧项目', 3000, 20, 1, 0);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 物品说明, 参考零售价, 参考税额, 缺省部门ID, 是否使用) VALUES (6, 4, 'BP001', '全车喷漆', 'QCPQ', '烤漆', '', 2500, 12, 2, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 物品说明, 参考零售价, 参考税额, 缺省部门ID, 是否使用) VALUES (7, 4, 'BP002', '钣金修复', 'BJXF', '整形', '按面计', 300, 12, 2, 1);

-- Parts, with their suppliers, shelves, makers and the models they fit.
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位, 颜色, 特性, 物品产地, 物品说明, 条形码, 缺省货位, 短缺限额, 参考进价, 参考批发价, 参考零售价, 主往来ID, 缺省部门ID, 是否使用) VALUES (11, 6, 'FD001', '机油滤清器', 'JYLQQ', 'W712/75', '个', '', '帕萨特 卡罗拉', '曼牌', '', '6901234500011', 'A-01-01', 10, 25, 32, 45, 11, 3, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位, 颜色, 特性, 物品产地, 物品说明, 条形码, 缺省货位, 短缺限额, 参考进价, 参考批发价, 参考零售价, 主往来ID, 缺省部门ID, 是否使用) VALUES (12, 6, 'FD002', '空气滤清器', 'KQLQQ', 'C27114', '个', '', '帕萨特', '曼牌', '', '6901234500028', 'A-01-02', 5, 35, 45, 60, 11, 3, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位, 颜色, 特性, 物品产地, 物品说明, 条形码, 缺省货位, 短缺限额, 参考进价, 参考批发价, 参考零售价, 主往来ID, 缺省部门ID, 是否使用) VALUES (13, 6, 'FD003', '火花塞', 'HHS', 'BKR6E', '只', '', '通用', 'NGK', '四只一套更换', '6901234500035', 'A-02-01', 16, 18, 24, 35, 11, 3, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位, 颜色, 特性, 物品产地, 物品说明, 条形码, 缺省货位, 短缺限额, 参考进价, 参考批发价, 参考零售价, 主往来ID, 缺省部门ID, 是否使用) VALUES (14, 7, 'DP001', '前刹车片', 'QSCP', 'P85020', '套', '', '帕萨特', '布雷博', '', '6901234500042', 'B-01-01', 4, 180, 220, 320, 12, 3, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位, 颜色, 特性, 物品产地, 物品说明, 条形码, 缺省货位, 短缺限额, 参考进价, 参考批发价, 参考零售价, 主往来ID, 缺省部门ID, 是否使用) VALUES (15, 7, 'DP002', '前减震器', 'QJZQ', '334837', '只', '', 'GL8', '凯迩必', '', '6901234500059', 'B-02-01', 2, 420, 480, 650, 12, 3, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位, 颜色, 特性, 物品产地, 物品说明, 条形码, 缺省货位, 短缺限额, 参考进价, 参考批发价, 参考零售价, 主往来ID, 缺省部门ID, 是否使用) VALUES (16, 8, 'YP001', '全合成机油', 'QHCJY', '5W-40 4L', '桶', '', '通用', '壳牌', '', '6901234500066', 'C-01-01', 6, 260, 300, 380, 11, 3, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位, 颜色, 特性, 物品产地, 物品说明, 条形码, 缺省货位, 短缺限额, 参考进价, 参考批发价, 参考零售价, 主往来ID, 缺省部门ID, 是否使用) VALUES (17, 8, 'YP002', '防冻液', 'FDY', '-35℃ 2L', '桶', '绿色', '通用', '嘉实多', '', '6901234500073', 'C-01-02', 4, 45, 55, 80, 11, 3, 1);

INSERT INTO PDMCPMLB (产品ID, 最高采购价, 最低销售价, 建议备库量) VALUES (11, 30, 40, 20);
INSERT INTO PDMCPMLB (产品ID, 最高采购价, 最低销售价, 建议备库量) VALUES (16, 290, 350, 10);

-- Other fees: 参考零售价 is the charge.
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 物品说明, 参考零售价, 主往来ID, 是否使用) VALUES (21, 10, 'WX001', '外协喷涂费', 'WXPTF', '精工喷涂加工厂', 500, 21, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 物品说明, 参考零售价, 主往来ID, 是否使用) VALUES (22, 11, 'ZX001', '拖车费', 'TCF', '市区内', 200, 0, 1);
INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 物品说明, 参考零售价, 主往来ID, 是否使用) VALUES (23, 11, 'ZX002', '洗车费', 'XCF', '', 30, 0, 1);
