-- Warranty claims (program 500058): a claim against one supplier for the items and parts of
-- audited settlement lines. The header keeps the document state of every repair document (smark
-- '01' filled, '02' audited; status '填单', '已审核'; sign 0); 供应商ID names the supplier
-- (pdmwldw.往来ID), 性质 the claim's kind, 会计期间 its accounting period (YYYYMM), which the
-- audit test sets from 单据日期, and 总金额 the sum of its lines' 金额.
CREATE TABLE qxsp (
    单据ID INTEGER NOT NULL PRIMARY KEY,
    progid INTEGER NOT NULL DEFAULT 0,
    sign INTEGER NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT '填单',
    smark TEXT NOT NULL DEFAULT '01',
    单据编号 TEXT NOT NULL DEFAULT '',
    单据日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    供应商ID INTEGER NOT NULL DEFAULT 0,
    性质 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    制单人 TEXT NOT NULL DEFAULT '',
    制单日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    审核人 TEXT NOT NULL DEFAULT '',
    审核日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    会计期间 INTEGER NOT NULL DEFAULT 0,
    总金额 NUMERIC NOT NULL DEFAULT 0
);
CREATE INDEX qxsp_number ON qxsp (progid, 单据编号);
CREATE INDEX qxsp_supplier ON qxsp (供应商ID);

-- A claim line. 前置单据ID is the settlement line it claims (qxjsmx.单据明细ID), whose 是否索赔
-- the claim's audit sets; 类型 is the line kind (0 repair item, 1 part, 2 other fee) and 性质 the
-- settlement line's kind; 会计期间 the claim's period, which each line's ledger voucher takes.
CREATE TABLE qxspmx (
    单据明细ID INTEGER NOT NULL PRIMARY KEY,
    单据ID INTEGER NOT NULL DEFAULT 0,
    产品ID INTEGER NOT NULL DEFAULT 0,
    数量 NUMERIC NOT NULL DEFAULT 0,
    单价 NUMERIC NOT NULL DEFAULT 0,
    金额 NUMERIC NOT NULL DEFAULT 0,
    前置单据ID INTEGER NOT NULL DEFAULT 0,
    性质 TEXT NOT NULL DEFAULT '',
    类型 INTEGER NOT NULL DEFAULT 0,
    会计期间 INTEGER NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX qxspmx_document ON qxspmx (单据ID);
CREATE INDEX qxspmx_settlement_line ON qxspmx (前置单据ID);
