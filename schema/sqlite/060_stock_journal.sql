-- The stock journal: one row per filled line of every audited stock document, written by the
-- audit of the requisition and the return. A document's rows are those of its progid and 单据ID;
-- sFunNumber tells the direction ('21' issued for production use, '22' issued parts given back),
-- 数量 and the amounts stand as they stand on the line. autoid comes from the id counter.
CREATE TABLE jxcgoodslist (
    autoid INTEGER NOT NULL PRIMARY KEY,
    progid INTEGER NOT NULL DEFAULT 0,
    单据ID INTEGER NOT NULL DEFAULT 0,
    单据明细ID INTEGER NOT NULL DEFAULT 0,
    单据编号 TEXT NOT NULL DEFAULT '',
    仓库填单 TEXT NOT NULL DEFAULT '',
    仓库审核 TEXT NOT NULL DEFAULT '',
    操作日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    往来ID INTEGER NOT NULL DEFAULT 0,
    部门ID INTEGER NOT NULL DEFAULT 0,
    业务员ID INTEGER NOT NULL DEFAULT 0,
    仓库ID INTEGER NOT NULL DEFAULT 0,
    产品ID INTEGER NOT NULL DEFAULT 0,
    货位 TEXT NOT NULL DEFAULT '',
    等级 TEXT NOT NULL DEFAULT '',
    特征码 TEXT NOT NULL DEFAULT '',
    产品批次 TEXT NOT NULL DEFAULT '',
    数量 NUMERIC NOT NULL DEFAULT 0,
    重量 NUMERIC NOT NULL DEFAULT 0,
    单价 NUMERIC NOT NULL DEFAULT 0,
    金额 NUMERIC NOT NULL DEFAULT 0,
    含税单价 NUMERIC NOT NULL DEFAULT 0,
    含税金额 NUMERIC NOT NULL DEFAULT 0,
    折扣 NUMERIC NOT NULL DEFAULT 0,
    实际金额 NUMERIC NOT NULL DEFAULT 0,
    会计期间 INTEGER NOT NULL DEFAULT 0,
    填单日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    审核日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    sFunNumber TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    装箱数 NUMERIC NOT NULL DEFAULT 0,
    摘要 TEXT NOT NULL DEFAULT '',
    币种ID INTEGER NOT NULL DEFAULT 0,
    前置单据ID INTEGER NOT NULL DEFAULT 0,
    sn TEXT NOT NULL DEFAULT '',
    经手人 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX jxcgoodslist_document ON jxcgoodslist (progid, 单据ID);
CREATE INDEX jxcgoodslist_product ON jxcgoodslist (产品ID, 会计期间, 仓库ID);

-- Stock on hand in the secondary unit, beside the quantity in the stock unit.
ALTER TABLE jxcgoodszztz ADD COLUMN 库存重量 NUMERIC NOT NULL DEFAULT 0;

-- Currencies: 外币代号 is the code typed or shown in short, 外币名称 the name a document shows.
CREATE TABLE PDMBZ (
    币种ID INTEGER NOT NULL PRIMARY KEY,
    外币代号 TEXT NOT NULL DEFAULT '',
    外币名称 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX pdmbz_code ON PDMBZ (外币代号);

-- A stock document with the names of its warehouse, department and currency, as the stock forms
-- browse, find and filter them.
CREATE VIEW vtjxcdj AS
SELECT A.单据ID, A.progID, A.单据编号, A.仓库ID, A.部门ID, A.往来ID, A.本方经手人, A.操作日期, A.仓库填单,
       A.填单日期, A.仓库审核, A.审核日期, A.备注, A.性质, A.币种ID, A.总金额, A.会计期间, A.系统, A.smark,
       A.前置单据ID,
       W.部门名称 AS 仓库名称, D.部门名称 AS 部门名称, C.外币名称 AS 币种
FROM jxcdj A
LEFT JOIN pdmbm W ON A.仓库ID = W.部门ID
LEFT JOIN pdmbm D ON A.部门ID = D.部门ID
LEFT JOIN PDMBZ C ON A.币种ID = C.币种ID;
