-- The parts catalogue: product categories and products (parts, repair items and other fees), the
-- lookup tables the product card and the category dialog name, bills of materials and the stock
-- ledger that a product delete looks at, the pictures and drawings of products, and the view from
-- which the product picker, the product list and the stock documents read products.
-- Dates are ISO text 'yyyy-MM-dd HH:mm:ss'; flags are integers 0/1.

-- Departments and warehouses share one table; a product's 缺省部门ID points here.
CREATE TABLE pdmbm (
    部门ID INTEGER NOT NULL PRIMARY KEY,
    部门名称 TEXT NOT NULL DEFAULT ''
);

-- Units of measure offered by the product card's unit box; the product keeps the unit's name.
CREATE TABLE pdmjldw (
    计量单位ID INTEGER NOT NULL PRIMARY KEY,
    计量单位编码 TEXT NOT NULL DEFAULT '',
    计量单位 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX pdmjldw_name ON pdmjldw (计量单位);

-- Ledger accounts that a category names for its payables and receivables.
CREATE TABLE pdmkjkm (
    科目ID INTEGER NOT NULL PRIMARY KEY,
    科目名称 TEXT NOT NULL DEFAULT ''
);

-- Categories form a tree through their codes (scheme: setting cpbm); the tree and the category
-- dialog key nodes by code, so a code names one category. 对应科目编号 is the product kind, which
-- a category shares with everything below it: '5001' repair items, '5051' parts, '5301' other
-- fees. 是否明细 1 marks a leaf; 是否系统 1 a category that cannot be deleted.
CREATE TABLE pdmcplb (
    类别ID INTEGER NOT NULL PRIMARY KEY,
    类别编码 TEXT NOT NULL DEFAULT '',
    类别名称 TEXT NOT NULL DEFAULT '',
    级次 INTEGER NOT NULL DEFAULT 1,
    是否明细 INTEGER NOT NULL DEFAULT 1,
    是否系统 INTEGER NOT NULL DEFAULT 0,
    对应科目编号 TEXT NOT NULL DEFAULT '',
    主供应商ID INTEGER NOT NULL DEFAULT 0,
    应付科目ID INTEGER NOT NULL DEFAULT 0,
    应收科目ID INTEGER NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX pdmcplb_code ON pdmcplb (类别编码);
CREATE INDEX pdmcplb_kind ON pdmcplb (对应科目编号, 类别编码);

-- One product. The lists and pickers join the category and name its columns without a table in
-- front, so no column here shares a name with one of pdmcplb. Units are kept by name, as the
-- card's unit box gives them. 物品编码 is unique over the whole catalogue, every kind included.
-- 参考零售价 is the list price (the labour charge of a repair item), 参考税额 a repair item's
-- commission rate in percent; 主往来ID is the main supplier (pdmwldw), 缺省部门ID the workshop
-- (pdmbm). 是否使用 0 marks a product that is out of use.
CREATE TABLE pdmcpml (
    产品ID INTEGER NOT NULL PRIMARY KEY,
    产品类别ID INTEGER NOT NULL DEFAULT 0,
    物品编码 TEXT NOT NULL DEFAULT '',
    物品名称 TEXT NOT NULL DEFAULT '',
    助忆词 TEXT NOT NULL DEFAULT '',
    规格 TEXT NOT NULL DEFAULT '',
    型号 TEXT NOT NULL DEFAULT '',
    尺寸 TEXT NOT NULL DEFAULT '',
    硬度 TEXT NOT NULL DEFAULT '',
    颜色 TEXT NOT NULL DEFAULT '',
    特性 TEXT NOT NULL DEFAULT '',
    物品产地 TEXT NOT NULL DEFAULT '',
    物品说明 TEXT NOT NULL DEFAULT '',
    条形码 TEXT NOT NULL DEFAULT '',
    库存单位 TEXT NOT NULL DEFAULT '',
    重量单位 TEXT NOT NULL DEFAULT '',
    体积单位 TEXT NOT NULL DEFAULT '',
    缺省货位 TEXT NOT NULL DEFAULT '',
    属性ID INTEGER NOT NULL DEFAULT 0,
    来源ID INTEGER NOT NULL DEFAULT 0,
    缺省部门ID INTEGER NOT NULL DEFAULT 0,
    主往来ID INTEGER NOT NULL DEFAULT 0,
    是否使用 INTEGER NOT NULL DEFAULT 1,
    是否多计量单位 INTEGER NOT NULL DEFAULT 0,
    是否需质检 INTEGER NOT NULL DEFAULT 0,
    是否可销售 INTEGER NOT NULL DEFAULT 0,
    是否需单件管理 INTEGER NOT NULL DEFAULT 0,
    是否需批次管理 INTEGER NOT NULL DEFAULT 0,
    是否需跟踪订单 INTEGER NOT NULL DEFAULT 0,
    是否需保质期管理 INTEGER NOT NULL DEFAULT 0,
    短缺限额 NUMERIC NOT NULL DEFAULT 0,
    超储限额 NUMERIC NOT NULL DEFAULT 0,
    安全库存量 NUMERIC NOT NULL DEFAULT 0,
    再订货点 NUMERIC NOT NULL DEFAULT 0,
    订货批量 NUMERIC NOT NULL DEFAULT 0,
    订货周期 NUMERIC NOT NULL DEFAULT 0,
    最小包装数 INTEGER NOT NULL DEFAULT 0,
    发放批量 INTEGER NOT NULL DEFAULT 0,
    参考进价 NUMERIC NOT NULL DEFAULT 0,
    参考批发价 NUMERIC NOT NULL DEFAULT 0,
    参考零售价 NUMERIC NOT NULL DEFAULT 0,
    参考税额 NUMERIC NOT NULL DEFAULT 0,
    标准成本 NUMERIC NOT NULL DEFAULT 0,
    计划成本 NUMERIC NOT NULL DEFAULT 0,
    成本来源ID INTEGER NOT NULL DEFAULT 0,
    成本核算ID INTEGER NOT NULL DEFAULT 0,
    毛重 NUMERIC NOT NULL DEFAULT 0,
    净重 NUMERIC NOT NULL DEFAULT 0,
    单位体积 NUMERIC NOT NULL DEFAULT 0,
    损耗率 NUMERIC NOT NULL DEFAULT 0,
    保质期 NUMERIC NOT NULL DEFAULT 0,
    采购提前期 NUMERIC NOT NULL DEFAULT 0,
    发料提前期 INTEGER NOT NULL DEFAULT 0,
    完工停放期 INTEGER NOT NULL DEFAULT 0,
    积压天数 INTEGER NOT NULL DEFAULT 0,
    呆滞天数 INTEGER NOT NULL DEFAULT 0,
    低层码 TEXT NOT NULL DEFAULT '',
    ABC码 TEXT NOT NULL DEFAULT '',
    图号 TEXT NOT NULL DEFAULT '',
    版次 TEXT NOT NULL DEFAULT '',
    模具编号 TEXT NOT NULL DEFAULT '',
    工艺路线 TEXT NOT NULL DEFAULT '',
    空余4 TEXT NOT NULL DEFAULT '',
    空余5 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX pdmcpml_code ON pdmcpml (物品编码);
CREATE INDEX pdmcpml_category ON pdmcpml (产品类别ID, 物品编码);
CREATE INDEX pdmcpml_name ON pdmcpml (物品名称);
CREATE INDEX pdmcpml_barcode ON pdmcpml (条形码);

-- Prices and stock advice beside a product; the product list shows them, a product delete takes
-- the row with it.
CREATE TABLE PDMCPMLB (
    产品ID INTEGER NOT NULL PRIMARY KEY,
    最高采购价 NUMERIC NOT NULL DEFAULT 0,
    最低销售价 NUMERIC NOT NULL DEFAULT 0,
    建议备库量 NUMERIC NOT NULL DEFAULT 0
);

-- Bills of materials: the product a bill builds, and the parts (配件ID, a product) that make it.
CREATE TABLE PdmBom (
    BomID INTEGER NOT NULL PRIMARY KEY,
    产品ID INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX pdmbom_product ON PdmBom (产品ID);

CREATE TABLE PdmBommx (
    autoid INTEGER PRIMARY KEY,
    bomID INTEGER NOT NULL,
    配件ID INTEGER NOT NULL
);
CREATE INDEX pdmbommx_bom ON PdmBommx (bomID, 配件ID);
CREATE INDEX pdmbommx_part ON PdmBommx (配件ID);

-- Stock on hand per accounting period (YYYYMM), product, warehouse and batch.
CREATE TABLE jxcgoodszztz (
    autoid INTEGER PRIMARY KEY,
    会计期间 INTEGER NOT NULL DEFAULT 0,
    产品ID INTEGER NOT NULL DEFAULT 0,
    仓库ID INTEGER NOT NULL DEFAULT 0,
    产品批次 TEXT NOT NULL DEFAULT '',
    库存数量 NUMERIC NOT NULL DEFAULT 0
);
CREATE INDEX jxcgoodszztz_product ON jxcgoodszztz (产品ID, 会计期间, 仓库ID);

-- Files kept with a record: progID and ID name the program and its record (the product card and a
-- product). style 1 is the one picture, stored as it is; style 5 a drawing or document, stored as
-- a zip archive when isCompress is 1. fileSize is the length before compression.
CREATE TABLE pubattach (
    rowIndex INTEGER PRIMARY KEY,
    progID INTEGER NOT NULL DEFAULT 0,
    ID INTEGER NOT NULL DEFAULT 0,
    style INTEGER NOT NULL DEFAULT 0,
    fileName TEXT NOT NULL DEFAULT '',
    fileSize INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '',
    isCompress INTEGER NOT NULL DEFAULT 0,
    isEncrypt INTEGER NOT NULL DEFAULT 0,
    contents BLOB,
    createdate TIMESTAMP,
    modifydate TIMESTAMP,
    contenttype TEXT NOT NULL DEFAULT '',
    password TEXT NOT NULL DEFAULT '',
    isActive INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX pubattach_owner ON pubattach (progID, ID, style);

-- A product with the names its ids stand for: the category's name (产品类别) and code, the main
-- supplier (主往来单位) and the workshop (缺省部门). It leaves out the category's product kind:
-- readers join pdmcplb to the view and name 对应科目编号 without a table in front.
CREATE VIEW vtpdmcpml AS
SELECT A.产品ID, A.产品类别ID, A.物品编码, A.物品名称, A.助忆词, A.规格, A.型号, A.尺寸, A.硬度,
       A.颜色, A.特性, A.物品产地, A.物品说明, A.条形码, A.库存单位, A.重量单位, A.体积单位,
       A.缺省货位, A.属性ID, A.来源ID, A.缺省部门ID, A.主往来ID, A.是否使用, A.是否多计量单位,
       A.是否需质检, A.是否可销售, A.是否需单件管理, A.是否需批次管理, A.是否需跟踪订单,
       A.是否需保质期管理, A.短缺限额, A.超储限额, A.安全库存量, A.再订货点, A.订货批量, A.订货周期,
       A.最小包装数, A.发放批量, A.参考进价, A.参考批发价, A.参考零售价, A.参考税额, A.标准成本,
       A.计划成本, A.成本来源ID, A.成本核算ID, A.毛重, A.净重, A.单位体积, A.损耗率, A.保质期,
       A.采购提前期, A.发料提前期, A.完工停放期, A.积压天数, A.呆滞天数, A.低层码, A.ABC码, A.图号,
       A.版次, A.模具编号, A.工艺路线, A.空余4, A.空余5,
       B.类别名称 AS 产品类别, B.类别编码, C.公司名称 AS 主往来单位, D.部门名称 AS 缺省部门
FROM pdmcpml A
LEFT JOIN pdmcplb B ON A.产品类别ID = B.类别ID
LEFT JOIN pdmwldw C ON A.主往来ID = C.往来ID
LEFT JOIN pdmbm D ON A.缺省部门ID = D.部门ID;
