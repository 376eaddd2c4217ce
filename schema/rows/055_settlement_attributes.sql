-- Settings of the settlement (program 500013). PJLy 1 takes only drawn parts into a settlement;
-- 代金券/扣减方式 is the row a cash voucher is deducted from (0 service, 1 parts, 2 service then
-- the others, anything else none); the two 折扣率 locks (1) keep the payment window's parts and
-- service rates as the member level gives them.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500013, 'PJLy', '01', '只结算已领用配件', '0' FROM xt_billattribute;
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500013, '代金券', '01', '扣减方式', '0' FROM xt_billattribute;
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500013, '折扣率', '01', '销售折扣率锁定', '0' FROM xt_billattribute;
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500013, '折扣率', '02', '服务折扣率锁定', '0' FROM xt_billattribute;
