-- The repair documents: repair orders with their lines and work dispatch, the vehicles'
-- maintenance schedule, appointment quotations, settlements, and the stock documents (parts
-- requisitions and their returns) that draw parts for repair orders.
-- Dates are ISO text 'yyyy-MM-dd HH:mm:ss'; 1900-01-01 stands for no date, which is also what a
-- document that was never audited holds in 审核日期. Flags are integers 0/1.
--
-- Every document header has 单据ID, the program that wrote it (progid), its state code smark
-- ('01' filled, '02' audited, '20' a voided repair order), its state bits sign and the state text
-- status. Line rows carry 单据明细ID, their header's 单据ID and 类型 (0 repair item, 1 part, 2 other
-- fee). Keys come from RecordHelper.NewID. 折扣率 is the percentage payable (100 full price) and
-- 实际金额 the amount payable, 金额 × 折扣率 / 100.

-- A repair order. sign: 2 audited, 16 settled, 32 paid, 128 vehicle released. 前置单据 and
-- 前置单据ID name the quotation it was made from; 提成合计 is the commission of its dispatch.
-- 公里数 is the mileage as typed.
CREATE TABLE qxdj (
    单据ID INTEGER NOT NULL PRIMARY KEY,
    progid INTEGER NOT NULL DEFAULT 0,
    sign INTEGER NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT '填单',
    smark TEXT NOT NULL DEFAULT '01',
    维修单号 TEXT NOT NULL DEFAULT '',
    车牌ID INTEGER NOT NULL DEFAULT 0,
    客户ID INTEGER NOT NULL DEFAULT 0,
    会员ID INTEGER NOT NULL DEFAULT 0,
    送修日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    公里数 TEXT NOT NULL DEFAULT '',
    维修类型 TEXT NOT NULL DEFAULT '',
    送修人 TEXT NOT NULL DEFAULT '',
    联系电话 TEXT NOT NULL DEFAULT '',
    性质 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    制单人 TEXT NOT NULL DEFAULT '',
    制单日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    审核人 TEXT NOT NULL DEFAULT '',
    审核日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    是否回访 INTEGER NOT NULL DEFAULT 0,
    前置单据 INTEGER NOT NULL DEFAULT 0,
    前置单据ID INTEGER NOT NULL DEFAULT 0,
    费用合计 NUMERIC NOT NULL DEFAULT 0,
    提成合计 NUMERIC NOT NULL DEFAULT 0,
    出厂日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    出厂说明 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX qxdj_number ON qxdj (progid, 维修单号);
CREATE INDEX qxdj_date ON qxdj (progid, 送修日期);
CREATE INDEX qxdj_vehicle ON qxdj (车牌ID);
CREATE INDEX qxdj_customer ON qxdj (客户ID);
CREATE INDEX qxdj_source ON qxdj (前置单据ID);

-- 是否保养 1 marks a repair item that is a scheduled maintenance, 保养日期 the item's next one and
-- 保养ID the pdmcar_by row it fulfils. 已领用数 (drawn by audited requisitions, net of returns)
-- and sign 16 (fully drawn) are kept by the auditors of requisitions and returns.
CREATE TABLE qxdjmx (
    单据明细ID INTEGER NOT NULL PRIMARY KEY,
    单据ID INTEGER NOT NULL DEFAULT 0,
    类型 INTEGER NOT NULL DEFAULT 0,
    产品ID INTEGER NOT NULL DEFAULT 0,
    数量 NUMERIC NOT NULL DEFAULT 0,
    单价 NUMERIC NOT NULL DEFAULT 0,
    金额 NUMERIC NOT NULL DEFAULT 0,
    折扣率 NUMERIC NOT NULL DEFAULT 100,
    实际金额 NUMERIC NOT NULL DEFAULT 0,
    性质 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    是否保养 INTEGER NOT NULL DEFAULT 0,
    保养日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    保养ID INTEGER NOT NULL DEFAULT 0,
    已领用数 NUMERIC NOT NULL DEFAULT 0,
    sign INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX qxdjmx_document ON qxdjmx (单据ID, 类型);
CREATE INDEX qxdjmx_product ON qxdjmx (产品ID);

-- The work dispatch of a repair order: one row per repair-item line (汽修明细ID) and employee
-- (员工ID, pdmgy; 0 for none), with the commission ratio in percent and its amount. The dispatch
-- has no header of its own: its document id is the repair order's (汽修ID).
CREATE TABLE qxdjmxpg (
    派工ID INTEGER NOT NULL PRIMARY KEY,
    汽修ID INTEGER NOT NULL DEFAULT 0,
    汽修明细ID INTEGER NOT NULL DEFAULT 0,
    产品ID INTEGER NOT NULL DEFAULT 0,
    数量 NUMERIC NOT NULL DEFAULT 0,
    单价 NUMERIC NOT NULL DEFAULT 0,
    折扣率 NUMERIC NOT NULL DEFAULT 100,
    金额 NUMERIC NOT NULL DEFAULT 0,
    员工ID INTEGER NOT NULL DEFAULT 0,
    提成比例 NUMERIC NOT NULL DEFAULT 0,
    提成金额 NUMERIC NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX qxdjmxpg_order ON qxdjmxpg (汽修ID, 产品ID, 员工ID);
CREATE INDEX qxdjmxpg_line ON qxdjmxpg (汽修明细ID);

-- The maintenance schedule, written by the audit of repair orders: per vehicle and item (a
-- product), a due row (sign 0) with the maintenance that scheduled it (上次…) and its due date, or
-- a done row (sign 1) with the repair order and line that did it. 上次公里数 is the mileage as
-- typed on that repair order.
CREATE TABLE pdmcar_by (
    id INTEGER NOT NULL PRIMARY KEY,
    车牌ID INTEGER NOT NULL DEFAULT 0,
    保养项目ID INTEGER NOT NULL DEFAULT 0,
    上次保养日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    上次公里数 TEXT NOT NULL DEFAULT '',
    上次汽修明细ID INTEGER NOT NULL DEFAULT 0,
    预计保养日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    实际保养日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    汽修明细ID INTEGER NOT NULL DEFAULT 0,
    汽修ID INTEGER NOT NULL DEFAULT 0,
    sign INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX pdmcar_by_vehicle ON pdmcar_by (车牌ID, sign, 保养项目ID);
CREATE INDEX pdmcar_by_done ON pdmcar_by (汽修明细ID);
CREATE INDEX pdmcar_by_scheduled ON pdmcar_by (上次汽修明细ID);
CREATE INDEX pdmcar_by_due ON pdmcar_by (sign, 预计保养日期);

-- An appointment quotation, in the columns of the repair order it turns into. sign 8 and above
-- marks a quotation converted into a repair order.
CREATE TABLE qxbj (
    单据ID INTEGER NOT NULL PRIMARY KEY,
    progid INTEGER NOT NULL DEFAULT 0,
    sign INTEGER NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT '填单',
    smark TEXT NOT NULL DEFAULT '01',
    维修单号 TEXT NOT NULL DEFAULT '',
    车牌ID INTEGER NOT NULL DEFAULT 0,
    客户ID INTEGER NOT NULL DEFAULT 0,
    会员ID INTEGER NOT NULL DEFAULT 0,
    送修日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    公里数 TEXT NOT NULL DEFAULT '',
    维修类型 TEXT NOT NULL DEFAULT '',
    送修人 TEXT NOT NULL DEFAULT '',
    联系电话 TEXT NOT NULL DEFAULT '',
    性质 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    制单人 TEXT NOT NULL DEFAULT '',
    制单日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    审核人 TEXT NOT NULL DEFAULT '',
    审核日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    是否回访 INTEGER NOT NULL DEFAULT 0,
    费用合计 NUMERIC NOT NULL DEFAULT 0
);
CREATE INDEX qxbj_number ON qxbj (progid, 维修单号);
CREATE INDEX qxbj_vehicle ON qxbj (车牌ID);
CREATE INDEX qxbj_customer ON qxbj (客户ID);

CREATE TABLE qxbjmx (
    单据明细ID INTEGER NOT NULL PRIMARY KEY,
    单据ID INTEGER NOT NULL DEFAULT 0,
    类型 INTEGER NOT NULL DEFAULT 0,
    产品ID INTEGER NOT NULL DEFAULT 0,
    数量 NUMERIC NOT NULL DEFAULT 0,
    单价 NUMERIC NOT NULL DEFAULT 0,
    金额 NUMERIC NOT NULL DEFAULT 0,
    折扣率 NUMERIC NOT NULL DEFAULT 100,
    实际金额 NUMERIC NOT NULL DEFAULT 0,
    性质 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    是否保养 INTEGER NOT NULL DEFAULT 0,
    保养日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    保养ID INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX qxbjmx_document ON qxbjmx (单据ID, 类型);
CREATE INDEX qxbjmx_product ON qxbjmx (产品ID);

-- A settlement of one repair order (汽修ID), with the order's header copied. sign: 1 audited, plus
-- 4 partly and 8 fully collected. 折后费用 is the amount after discounts less the voucher (代金券);
-- 收款合计 and 扣款合计 what the collections received and allowed. The four …折扣 columns are the
-- discount rates in percent that the first collection fixes.
CREATE TABLE qxjs (
    单据ID INTEGER NOT NULL PRIMARY KEY,
    progid INTEGER NOT NULL DEFAULT 0,
    sign INTEGER NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT '填单',
    smark TEXT NOT NULL DEFAULT '01',
    结算单号 TEXT NOT NULL DEFAULT '',
    结算日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    汽修ID INTEGER NOT NULL DEFAULT 0,
    维修单号 TEXT NOT NULL DEFAULT '',
    车牌ID INTEGER NOT NULL DEFAULT 0,
    客户ID INTEGER NOT NULL DEFAULT 0,
    会员ID INTEGER NOT NULL DEFAULT 0,
    送修日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    公里数 TEXT NOT NULL DEFAULT '',
    维修类型 TEXT NOT NULL DEFAULT '',
    送修人 TEXT NOT NULL DEFAULT '',
    联系电话 TEXT NOT NULL DEFAULT '',
    性质 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    制单人 TEXT NOT NULL DEFAULT '',
    制单日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    审核人 TEXT NOT NULL DEFAULT '',
    审核日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    是否回访 INTEGER NOT NULL DEFAULT 0,
    项目费用 NUMERIC NOT NULL DEFAULT 0,
    配件费用 NUMERIC NOT NULL DEFAULT 0,
    其它费用 NUMERIC NOT NULL DEFAULT 0,
    管理费用 NUMERIC NOT NULL DEFAULT 0,
    费用合计 NUMERIC NOT NULL DEFAULT 0,
    折后费用 NUMERIC NOT NULL DEFAULT 0,
    代金券 NUMERIC NOT NULL DEFAULT 0,
    收款合计 NUMERIC NOT NULL DEFAULT 0,
    扣款合计 NUMERIC NOT NULL DEFAULT 0,
    项目费用折扣 NUMERIC NOT NULL DEFAULT 100,
    配件费用折扣 NUMERIC NOT NULL DEFAULT 100,
    其它费用折扣 NUMERIC NOT NULL DEFAULT 100,
    管理费用折扣 NUMERIC NOT NULL DEFAULT 100
);
CREATE INDEX qxjs_number ON qxjs (progid, 结算单号);
CREATE INDEX qxjs_order ON qxjs (汽修ID);
CREATE INDEX qxjs_vehicle ON qxjs (车牌ID);
CREATE INDEX qxjs_customer ON qxjs (客户ID);

-- 汽修明细ID is the repair-order line a settlement line comes from (0 for parts drawn without
-- one); 是否仓库 1 and 出库数量 mark parts that came through the warehouse; 是否索赔 1 a line that an
-- audited warranty claim has taken.
CREATE TABLE qxjsmx (
    单据明细ID INTEGER NOT NULL PRIMARY KEY,
    单据ID INTEGER NOT NULL DEFAULT 0,
    类型 INTEGER NOT NULL DEFAULT 0,
    产品ID INTEGER NOT NULL DEFAULT 0,
    数量 NUMERIC NOT NULL DEFAULT 0,
    单价 NUMERIC NOT NULL DEFAULT 0,
    金额 NUMERIC NOT NULL DEFAULT 0,
    折扣率 NUMERIC NOT NULL DEFAULT 100,
    实际金额 NUMERIC NOT NULL DEFAULT 0,
    性质 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    汽修明细ID INTEGER NOT NULL DEFAULT 0,
    是否仓库 INTEGER NOT NULL DEFAULT 0,
    出库数量 NUMERIC NOT NULL DEFAULT 0,
    是否索赔 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX qxjsmx_document ON qxjsmx (单据ID, 类型);
CREATE INDEX qxjsmx_order_line ON qxjsmx (汽修明细ID);
CREATE INDEX qxjsmx_product ON qxjsmx (产品ID);

-- A stock document: a parts requisition (program 500012) or a requisition return (its own
-- program). 系统 is the state text ('填单', '审核'), 仓库填单 and 仓库审核 the maker and the auditor,
-- 操作日期 the document date and 会计期间 its accounting period (YYYYMM). 仓库ID and 部门ID name
-- pdmbm rows; 往来ID a partner. A requisition's 前置单据ID is the repair order it draws for.
CREATE TABLE jxcdj (
    单据ID INTEGER NOT NULL PRIMARY KEY,
    progID INTEGER NOT NULL DEFAULT 0,
    单据编号 TEXT NOT NULL DEFAULT '',
    仓库ID INTEGER NOT NULL DEFAULT 0,
    部门ID INTEGER NOT NULL DEFAULT 0,
    往来ID INTEGER NOT NULL DEFAULT 0,
    本方经手人 TEXT NOT NULL DEFAULT '',
    操作日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    仓库填单 TEXT NOT NULL DEFAULT '',
    填单日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    仓库审核 TEXT NOT NULL DEFAULT '',
    审核日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    备注 TEXT NOT NULL DEFAULT '',
    性质 TEXT NOT NULL DEFAULT '',
    币种ID INTEGER NOT NULL DEFAULT 0,
    总金额 NUMERIC NOT NULL DEFAULT 0,
    会计期间 INTEGER NOT NULL DEFAULT 0,
    系统 TEXT NOT NULL DEFAULT '填单',
    smark TEXT NOT NULL DEFAULT '01',
    前置单据ID INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX jxcdj_number ON jxcdj (progID, 单据编号);
CREATE INDEX jxcdj_period ON jxcdj (progID, 会计期间);
CREATE INDEX jxcdj_source ON jxcdj (前置单据ID, progID);
CREATE INDEX jxcdj_partner ON jxcdj (往来ID);

-- 前置单据 and 前置单据ID name the source line: on a requisition line the repair order's program
-- and its qxdjmx line, on a return line the requisition's program and its line. 计划数量 on a
-- requisition line is the quantity returned against it. 重量 is the quantity in the secondary
-- unit; 库存数量 and 库存重量 the stock shown when the line was saved. 空余1 to 空余4 are the
-- return's spare columns.
CREATE TABLE jxcdjmx (
    单据明细ID INTEGER NOT NULL PRIMARY KEY,
    单据ID INTEGER NOT NULL DEFAULT 0,
    仓库ID INTEGER NOT NULL DEFAULT 0,
    原仓库ID INTEGER NOT NULL DEFAULT 0,
    产品ID INTEGER NOT NULL DEFAULT 0,
    名称 TEXT NOT NULL DEFAULT '',
    规格 TEXT NOT NULL DEFAULT '',
    产品批次 TEXT NOT NULL DEFAULT '',
    数量 NUMERIC NOT NULL DEFAULT 0,
    重量 NUMERIC NOT NULL DEFAULT 0,
    单价 NUMERIC NOT NULL DEFAULT 0,
    金额 NUMERIC NOT NULL DEFAULT 0,
    含税单价 NUMERIC NOT NULL DEFAULT 0,
    含税金额 NUMERIC NOT NULL DEFAULT 0,
    实际金额 NUMERIC NOT NULL DEFAULT 0,
    库存数量 NUMERIC NOT NULL DEFAULT 0,
    库存重量 NUMERIC NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT '',
    会计期间 INTEGER NOT NULL DEFAULT 0,
    计划数量 NUMERIC NOT NULL DEFAULT 0,
    前置单据 INTEGER NOT NULL DEFAULT 0,
    前置单据ID INTEGER NOT NULL DEFAULT 0,
    空余1 TEXT NOT NULL DEFAULT '',
    空余2 TEXT NOT NULL DEFAULT '',
    空余3 TEXT NOT NULL DEFAULT '',
    空余4 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX jxcdjmx_document ON jxcdjmx (单据ID);
CREATE INDEX jxcdjmx_source ON jxcdjmx (前置单据ID, 前置单据);
CREATE INDEX jxcdjmx_product ON jxcdjmx (产品ID);

-- The serial number of a member card, by which the repair documents find a member as well as by
-- its card number and member number; 0 when the card has none.
ALTER TABLE pdmhy ADD COLUMN 会员卡SN号 INTEGER NOT NULL DEFAULT 0;
CREATE INDEX pdmhy_serial ON pdmhy (会员卡SN号);
