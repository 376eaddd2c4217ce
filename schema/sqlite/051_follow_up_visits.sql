-- Customer follow-up visits (program 500032). A settlement audited with 是否回访 plans the first
-- visit of its repair order; the audit of a visit that asks for a further one plans that one and
-- points 下次回访ID at it. sign: 0 not visited, 32 visited, 64 refused; smark '01' filled, '02'
-- audited. 回访编号 is the row id left-padded with "0" to eight characters. The follow-up forms
-- fill the contact, outcome and next-visit columns; progid is the program whose records the
-- follow-up form moves through. Dates are ISO text 'yyyy-MM-dd HH:mm:ss', 1900-01-01 for none.
CREATE TABLE qxhf (
    回访ID INTEGER NOT NULL PRIMARY KEY,
    progid INTEGER NOT NULL DEFAULT 0,
    smark TEXT NOT NULL DEFAULT '01',
    sign INTEGER NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT '未回访',
    回访编号 TEXT NOT NULL DEFAULT '',
    结算ID INTEGER NOT NULL DEFAULT 0,
    汽修ID INTEGER NOT NULL DEFAULT 0,
    结算日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    计划回访日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    上次回访日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    回访完成日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    联系状态 TEXT NOT NULL DEFAULT '',
    拜访主题 TEXT NOT NULL DEFAULT '',
    部门ID INTEGER NOT NULL DEFAULT 0,
    回访人 TEXT NOT NULL DEFAULT '',
    回访方式 TEXT NOT NULL DEFAULT '',
    回访结果 TEXT NOT NULL DEFAULT '',
    意见分类 TEXT NOT NULL DEFAULT '',
    意见内容 TEXT NOT NULL DEFAULT '',
    服务评分 NUMERIC NOT NULL DEFAULT 0,
    综合评价 TEXT NOT NULL DEFAULT '',
    联系次数 INTEGER NOT NULL DEFAULT 0,
    联系情况 TEXT NOT NULL DEFAULT '',
    是否回访完成 INTEGER NOT NULL DEFAULT 0,
    是否拒绝回访 INTEGER NOT NULL DEFAULT 0,
    拒绝原因 TEXT NOT NULL DEFAULT '',
    是否需下次回访 INTEGER NOT NULL DEFAULT 0,
    下次回访日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    下次回访部门ID INTEGER NOT NULL DEFAULT 0,
    下次回访主题 TEXT NOT NULL DEFAULT '',
    下次回访ID INTEGER NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT '',
    制单人 TEXT NOT NULL DEFAULT '',
    制单日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    审核人 TEXT NOT NULL DEFAULT '',
    审核日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00'
);
CREATE INDEX qxhf_settlement ON qxhf (结算ID);
CREATE INDEX qxhf_program ON qxhf (progid, 回访ID);

-- Departments and warehouses share pdmbm; 组织类型 tells them apart (1 a department, 2 a
-- warehouse), so that the department picker can offer either. The rows made before were all
-- departments.
ALTER TABLE pdmbm ADD COLUMN 组织类型 INTEGER NOT NULL DEFAULT 1;
