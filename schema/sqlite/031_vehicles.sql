-- Vehicles with their owners, the data dictionary the vehicle boxes look names up in, and the
-- due-date reminders of the vehicles. Dates are ISO text 'yyyy-MM-dd HH:mm:ss'; 1900-01-01 stands
-- for no date.

-- The data dictionary: 类型 is the kind of entry (颜色, 车名, 车型, 车辆类型 …).
CREATE TABLE pdmsjzd (
    ID INTEGER NOT NULL PRIMARY KEY,
    类型 TEXT NOT NULL DEFAULT '',
    代码 TEXT NOT NULL DEFAULT '',
    名称 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX pdmsjzd_kind ON pdmsjzd (类型, 代码);
CREATE INDEX pdmsjzd_name ON pdmsjzd (名称);

-- 往来ID is the owner (pdmwldw). Several forms write vehicles (the vehicle card, the partner card,
-- the repair order), so the plate is not unique here; the card refuses a plate that is in use.
CREATE TABLE pdmcar (
    ID INTEGER NOT NULL PRIMARY KEY,
    车牌号 TEXT NOT NULL DEFAULT '',
    行驶证号 TEXT DEFAULT '',
    发动机号 TEXT DEFAULT '',
    车架号 TEXT DEFAULT '',
    车型 TEXT DEFAULT '',
    车名 TEXT DEFAULT '',
    颜色 TEXT DEFAULT '',
    变速箱号 TEXT DEFAULT '',
    往来ID INTEGER DEFAULT 0,
    行驶里程 TEXT DEFAULT '',
    车辆类型 TEXT DEFAULT '',
    驾驶人姓名 TEXT DEFAULT '',
    驾驶人电话 TEXT DEFAULT '',
    驾驶人准驾车型 TEXT DEFAULT '',
    备注 TEXT DEFAULT ''
);
CREATE INDEX pdmcar_plate ON pdmcar (车牌号);
CREATE INDEX pdmcar_frame ON pdmcar (车架号);
CREATE INDEX pdmcar_owner ON pdmcar (往来ID);
CREATE INDEX pdmcar_name ON pdmcar (车名);

-- One reminder: 前置单据 the program that wrote it, 前置单据ID its record (the vehicle card: the
-- vehicle), 提醒周期 the cycle in months, 预警天数 the days of warning before a due date.
CREATE TABLE t_zx (
    杂项ID INTEGER NOT NULL PRIMARY KEY,
    前置单据 INTEGER NOT NULL DEFAULT 0,
    前置单据ID INTEGER NOT NULL DEFAULT 0,
    摘要 TEXT NOT NULL DEFAULT '',
    提醒日期 TIMESTAMP,
    提醒周期 INTEGER NOT NULL DEFAULT 0,
    预警天数 INTEGER NOT NULL DEFAULT 0,
    progid INTEGER NOT NULL DEFAULT 0,
    smark TEXT NOT NULL DEFAULT '',
    操作日期 TIMESTAMP,
    制单人 TEXT NOT NULL DEFAULT '',
    制单日期 TIMESTAMP
);
CREATE INDEX t_zx_source ON t_zx (前置单据, 前置单据ID);

-- The due dates of a reminder; a handled date keeps its result, the next date is a new row.
CREATE TABLE t_zxmx (
    autoid INTEGER PRIMARY KEY,
    杂项ID INTEGER NOT NULL,
    日期 TIMESTAMP,
    是否处理 INTEGER NOT NULL DEFAULT 0,
    处理结果 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX t_zxmx_item ON t_zxmx (杂项ID, 日期);
