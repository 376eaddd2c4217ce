-- The workshop's tools lent to employees. One header (eqdj) and its lines (eqdjmx) serve the four
-- tool documents: lending, return, scrap and opening balances, told apart by progid. smark '01'
-- filled, '02' audited (系统 '填单', '审核'); 仓库ID and 部门ID name pdmbm rows; 会计期间 is
-- YYYYMM, the current period when saved and the period of 操作日期 once audited.
CREATE TABLE eqdj (
    单据ID integer NOT NULL PRIMARY KEY,
    progID integer NOT NULL DEFAULT 0,
    单据编号 text NOT NULL DEFAULT '',
    本方经手人 text NOT NULL DEFAULT '',
    仓库ID integer NOT NULL DEFAULT 0,
    部门ID integer NOT NULL DEFAULT 0,
    仓库填单 text NOT NULL DEFAULT '',
    操作日期 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00',
    填单日期 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00',
    备注 text NOT NULL DEFAULT '',
    系统 text NOT NULL DEFAULT '',
    smark text NOT NULL DEFAULT '01',
    总金额 numeric(18,4) NOT NULL DEFAULT 0,
    会计期间 integer NOT NULL DEFAULT 0,
    性质 text NOT NULL DEFAULT '',
    币种ID integer NOT NULL DEFAULT 0,
    仓库审核 text NOT NULL DEFAULT '',
    审核日期 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00'
);
CREATE INDEX eqdj_number ON eqdj (progID, 单据编号);
CREATE INDEX eqdj_period ON eqdj (progID, 会计期间);

-- A line: one employee and one tool. 库存数量 is the stock shown when it was saved; 计划数量 is
-- kept by the opening balances only.
CREATE TABLE eqdjmx (
    单据明细ID integer NOT NULL PRIMARY KEY,
    单据ID integer NOT NULL DEFAULT 0,
    员工ID integer NOT NULL DEFAULT 0,
    仓库ID integer NOT NULL DEFAULT 0,
    产品ID integer NOT NULL DEFAULT 0,
    产品批次 text NOT NULL DEFAULT '',
    数量 numeric(18,4) NOT NULL DEFAULT 0,
    单价 numeric(18,4) NOT NULL DEFAULT 0,
    金额 numeric(18,4) NOT NULL DEFAULT 0,
    含税单价 numeric(18,4) NOT NULL DEFAULT 0,
    含税金额 numeric(18,4) NOT NULL DEFAULT 0,
    实际金额 numeric(18,4) NOT NULL DEFAULT 0,
    名称 text NOT NULL DEFAULT '',
    规格 text NOT NULL DEFAULT '',
    备注 text NOT NULL DEFAULT '',
    会计期间 integer NOT NULL DEFAULT 0,
    库存数量 numeric(18,4) NOT NULL DEFAULT 0,
    计划数量 numeric(18,4) NOT NULL DEFAULT 0
);
CREATE INDEX eqdjmx_document ON eqdjmx (单据ID);

-- The employee tool journal: one row per posted line of an audited tool document. Each posting
-- fills one movement column (调整数, 借用数, 归还数 or 报损数) with the line's quantity; the others
-- keep their default 0, which the holding (调整数 + 借用数 - 归还数 - 报损数) relies on.
CREATE TABLE EQGoodsMx (
    AutoID integer NOT NULL PRIMARY KEY,
    经手人 text NOT NULL DEFAULT '',
    备注 text NOT NULL DEFAULT '',
    操作日期 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00',
    出入库方向 text NOT NULL DEFAULT '',
    progid integer NOT NULL DEFAULT 0,
    出入库日期 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00',
    会计期间 integer NOT NULL DEFAULT 0,
    员工ID integer NOT NULL DEFAULT 0,
    部门ID integer NOT NULL DEFAULT 0,
    摘要 text NOT NULL DEFAULT '',
    产品ID integer NOT NULL DEFAULT 0,
    产品批次 text NOT NULL DEFAULT '',
    数量 numeric(18,4) NOT NULL DEFAULT 0,
    调整数 numeric(18,4) NOT NULL DEFAULT 0,
    借用数 numeric(18,4) NOT NULL DEFAULT 0,
    归还数 numeric(18,4) NOT NULL DEFAULT 0,
    报损数 numeric(18,4) NOT NULL DEFAULT 0,
    单据编号 text NOT NULL DEFAULT '',
    原单据ID integer NOT NULL DEFAULT 0,
    原单据体ID integer NOT NULL DEFAULT 0,
    单据类型 integer NOT NULL DEFAULT 0,
    制单人 text NOT NULL DEFAULT '',
    审核人 text NOT NULL DEFAULT ''
);
CREATE INDEX eqgoodsmx_line ON EQGoodsMx (progid, 原单据体ID);
CREATE INDEX eqgoodsmx_key ON EQGoodsMx (会计期间, 员工ID, 产品ID, 产品批次);
CREATE INDEX eqgoodsmx_product ON EQGoodsMx (产品ID, 会计期间);

-- The employee tool ledger: one row per period, employee, tool and batch, summing the period's
-- journal and carrying the closing quantity (库存数量) into 上月数量 of the next period. Every
-- number defaults to 0: a posting creates a row with its key alone and reads 上月数量 next.
CREATE TABLE EQGoodsZzTz (
    AutoID integer NOT NULL PRIMARY KEY,
    会计期间 integer NOT NULL DEFAULT 0,
    员工ID integer NOT NULL DEFAULT 0,
    产品ID integer NOT NULL DEFAULT 0,
    产品批次 text NOT NULL DEFAULT '',
    仓库ID integer NOT NULL DEFAULT 0,
    上月数量 numeric(18,4) NOT NULL DEFAULT 0,
    期初数量 numeric(18,4) NOT NULL DEFAULT 0,
    本月借用数 numeric(18,4) NOT NULL DEFAULT 0,
    本月归还数 numeric(18,4) NOT NULL DEFAULT 0,
    本月报损数 numeric(18,4) NOT NULL DEFAULT 0,
    库存数量 numeric(18,4) NOT NULL DEFAULT 0,
    期初重量 numeric(18,4) NOT NULL DEFAULT 0,
    期初单价 numeric(18,4) NOT NULL DEFAULT 0,
    期初金额 numeric(18,4) NOT NULL DEFAULT 0,
    库存重量 numeric(18,4) NOT NULL DEFAULT 0,
    库存单价 numeric(18,4) NOT NULL DEFAULT 0,
    库存金额 numeric(18,4) NOT NULL DEFAULT 0,
    上月重量 numeric(18,4) NOT NULL DEFAULT 0,
    上月单价 numeric(18,4) NOT NULL DEFAULT 0,
    上月金额 numeric(18,4) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX eqgoodszztz_key ON EQGoodsZzTz (会计期间, 员工ID, 产品ID, 产品批次);
CREATE INDEX eqgoodszztz_product ON EQGoodsZzTz (产品ID, 会计期间);
