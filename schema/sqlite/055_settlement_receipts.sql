-- Receipts of a settlement, one row per payment of a collection (单据ID names the settlement),
-- written with the collection's voucher and removed with its cancellation. The settlement list
-- shows them; a settlement with a posted receipt cannot be deleted.
CREATE TABLE qxjssk (
    单据明细ID INTEGER NOT NULL PRIMARY KEY,
    单据ID INTEGER NOT NULL DEFAULT 0,
    smark INTEGER NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT '',
    收款日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    收款人 TEXT NOT NULL DEFAULT '',
    结算方式 TEXT NOT NULL DEFAULT '',
    收款科目ID INTEGER NOT NULL DEFAULT 0,
    收款金额 NUMERIC NOT NULL DEFAULT 0,
    扣款金额 NUMERIC NOT NULL DEFAULT 0,
    制单人 TEXT NOT NULL DEFAULT '',
    制单日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00',
    审核人 TEXT NOT NULL DEFAULT '',
    审核日期 TIMESTAMP DEFAULT '1900-01-01 00:00:00'
);
CREATE INDEX qxjssk_settlement ON qxjssk (单据ID);
