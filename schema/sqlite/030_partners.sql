-- Business partners (customers, suppliers, outside processing shops), their contact types and the
-- lookup tables the partner forms read: regions, employees and their staff categories, the
-- salesperson links, partner prices and partner contacts.

-- Contact types form a tree through their hierarchical code (scheme: setting lxlxbm).
-- 属性 is the partner kind: 1 supplier, 2 customer, 4 outside processing shop, 0 other.
CREATE TABLE pdmlxlx (
    联系类型ID INTEGER NOT NULL PRIMARY KEY,
    联系类型 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    是否明细 INTEGER NOT NULL DEFAULT 1,
    级次 INTEGER NOT NULL DEFAULT 1,
    属性 INTEGER NOT NULL DEFAULT 0,
    是否系统 INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX pdmlxlx_code ON pdmlxlx (编码);
CREATE UNIQUE INDEX pdmlxlx_name ON pdmlxlx (联系类型);

CREATE TABLE pdmdq (
    地区ID INTEGER NOT NULL PRIMARY KEY,
    地区编码 TEXT NOT NULL DEFAULT '',
    地区 TEXT NOT NULL DEFAULT ''
);

CREATE TABLE pdmgy (
    雇员ID INTEGER NOT NULL PRIMARY KEY,
    雇员编号 TEXT NOT NULL DEFAULT '',
    姓名 TEXT NOT NULL DEFAULT '',
    部门ID INTEGER NOT NULL DEFAULT 0,
    电话号码 TEXT NOT NULL DEFAULT '',
    是否停用 INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE pdmzylb (
    类别ID INTEGER NOT NULL PRIMARY KEY,
    职员类别 TEXT NOT NULL DEFAULT ''
);

CREATE TABLE pdmgy_zylb (
    员工ID INTEGER NOT NULL,
    职员类别ID INTEGER NOT NULL,
    PRIMARY KEY (员工ID, 职员类别ID)
);

-- 开票帐号 keeps the partner's password as a salted hash (empty: no password); it is left out of
-- the view so that readers of partners never see it.
CREATE TABLE pdmwldw (
    往来ID INTEGER NOT NULL PRIMARY KEY,
    联系类型ID INTEGER NOT NULL DEFAULT 0,
    公司编号 TEXT NOT NULL DEFAULT '',
    公司名称 TEXT NOT NULL DEFAULT '',
    助忆词 TEXT DEFAULT '',
    地址 TEXT DEFAULT '',
    法人代表 TEXT DEFAULT '',
    联系人 TEXT DEFAULT '',
    电话号码 TEXT DEFAULT '',
    传真号码 TEXT DEFAULT '',
    交货地点 TEXT DEFAULT '',
    销售员ID INTEGER DEFAULT 0,
    信用额度 NUMERIC DEFAULT 0,
    是否停用 INTEGER NOT NULL DEFAULT 0,
    附注 TEXT DEFAULT '',
    经济性质 TEXT DEFAULT '',
    地区ID INTEGER DEFAULT 0,
    开票帐号 TEXT DEFAULT ''
);
CREATE UNIQUE INDEX pdmwldw_code ON pdmwldw (公司编号);
CREATE INDEX pdmwldw_name ON pdmwldw (公司名称);
CREATE INDEX pdmwldw_type ON pdmwldw (联系类型ID, 公司编号);

CREATE VIEW vtpdmwldw AS
SELECT A.往来ID, A.联系类型ID, A.公司编号, A.公司名称, A.助忆词, A.地址, A.法人代表, A.联系人,
       A.电话号码, A.传真号码, A.交货地点, A.销售员ID, A.信用额度, A.是否停用, A.附注, A.经济性质,
       A.地区ID, B.联系类型, B.编码, B.属性, B.是否明细, B.级次,
       B.联系类型ID AS 类型ID, B.编码 AS 类型编码
FROM pdmwldw A LEFT JOIN pdmlxlx B ON A.联系类型ID = B.联系类型ID;

-- Which salespersons (or buyers) look after a partner; the data rights on partners read it.
CREATE TABLE pdmwlxsy (
    往来ID INTEGER NOT NULL,
    销售员ID INTEGER NOT NULL,
    PRIMARY KEY (往来ID, 销售员ID)
);
CREATE INDEX pdmwlxsy_person ON pdmwlxsy (销售员ID);

CREATE TABLE pdmwlLx (
    autoid INTEGER PRIMARY KEY,
    往来ID INTEGER NOT NULL,
    联系人 TEXT NOT NULL DEFAULT '',
    职务 TEXT NOT NULL DEFAULT '',
    电话号码 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX pdmwllx_partner ON pdmwlLx (往来ID);

-- The last agreed price of a product with a partner.
CREATE TABLE pubWLPrice (
    autoid INTEGER PRIMARY KEY,
    往来ID INTEGER NOT NULL,
    产品ID INTEGER NOT NULL,
    单价 NUMERIC NOT NULL DEFAULT 0,
    日期 TEXT
);
CREATE INDEX pubwlprice_partner ON pubWLPrice (往来ID);
CREATE INDEX pubwlprice_product ON pubWLPrice (产品ID);
