-- Member levels and member cards. A member's stored value and points are not kept here: they are
-- ledger balances (gl_accass) of the member's partner, posted through gl_accvouch.

-- 有效期 is the validity in months (0: permanent); the four 系数 columns are percentages.
CREATE TABLE PDMHyjb (
    会员级别ID INTEGER NOT NULL PRIMARY KEY,
    级别编号 TEXT NOT NULL DEFAULT '',
    级别名称 TEXT NOT NULL DEFAULT '',
    有效期 INTEGER NOT NULL DEFAULT 0,
    销售积分系数 NUMERIC NOT NULL DEFAULT 100,
    销售折扣系数 NUMERIC NOT NULL DEFAULT 100,
    服务积分系数 NUMERIC NOT NULL DEFAULT 100,
    服务折扣系数 NUMERIC NOT NULL DEFAULT 100,
    初始储值 NUMERIC NOT NULL DEFAULT 0,
    初始积分 NUMERIC NOT NULL DEFAULT 0,
    售卡金额 NUMERIC NOT NULL DEFAULT 0,
    推荐人积分 NUMERIC NOT NULL DEFAULT 0,
    是否启动推荐功能 INTEGER NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX pdmhyjb_code ON PDMHyjb (级别编号);
CREATE UNIQUE INDEX pdmhyjb_name ON PDMHyjb (级别名称);

-- One row per membership of a partner. inactive 1 means the card is usable, 0 that it was
-- cancelled (the column's name says the opposite; every reader relies on 1 = usable).
CREATE TABLE pdmhy (
    会员ID INTEGER NOT NULL PRIMARY KEY,
    往来ID INTEGER NOT NULL DEFAULT 0,
    会员编号 TEXT NOT NULL DEFAULT '',
    会员名称 TEXT NOT NULL DEFAULT '',
    会员级别ID INTEGER NOT NULL DEFAULT 0,
    会员卡号 TEXT NOT NULL DEFAULT '',
    inactive INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX pdmhy_card ON pdmhy (会员卡号);
CREATE INDEX pdmhy_partner ON pdmhy (往来ID);
CREATE INDEX pdmhy_level ON pdmhy (会员级别ID);
