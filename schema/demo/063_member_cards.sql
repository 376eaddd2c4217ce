-- A cancelled membership of the private customer 李娜 (P002): enrolled, then cancelled on the day
-- the account set was made, so the member list shows it only with 显示失效会员 ticked.
INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员名称, 会员级别ID, 会员卡号, inactive, 手机号码, 入会时间, 退会时间, 备注)
SELECT 2, 2, 'HY0002', '李娜', 1, '88000002', 0, '13900000002', '2024-06-01 00:00:00', MAX(upgradedate), '已退会' FROM xt_upgrade;
UPDATE pdmhy SET 入会时间 = '2024-03-01 00:00:00', 发卡时间 = '2024-03-01 00:00:00', 手机号码 = '13900000001' WHERE 会员ID = 1;

-- Maintenance items beside the vehicle's oil change that is due: the air filter of 浙A12345 falls
-- due on the day the account set was made (so the reminder report lists it from then on), and its
-- wheel alignment was done that day.
INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 上次汽修明细ID, 预计保养日期, 实际保养日期, 汽修明细ID, 汽修ID, sign)
SELECT 14, 1, 2, '2024-09-10 00:00:00', '48600', 0, MAX(upgradedate), '1900-01-01 00:00:00', 0, 0, 0 FROM xt_upgrade;
INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 上次汽修明细ID, 预计保养日期, 实际保养日期, 汽修明细ID, 汽修ID, sign)
SELECT 15, 1, 3, '2024-09-10 00:00:00', '48600', 0, MAX(upgradedate), MAX(upgradedate), 0, 0, 1 FROM xt_upgrade;
