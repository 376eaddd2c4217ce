-- Demonstration member levels and the member card of the private customer 张伟 (P001).
INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称, 有效期, 销售积分系数, 销售折扣系数, 服务积分系数, 服务折扣系数, 初始储值, 初始积分, 售卡金额, 推荐人积分, 是否启动推荐功能, 备注) VALUES (1, '01', '普通会员', 12, 100, 100, 100, 100, 0, 0, 0, 0, 0, '消费积分，生日短信问候');
INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称, 有效期, 销售积分系数, 销售折扣系数, 服务积分系数, 服务折扣系数, 初始储值, 初始积分, 售卡金额, 推荐人积分, 是否启动推荐功能, 备注) VALUES (2, '02', '银卡会员', 24, 100, 95, 100, 90, 500, 100, 50, 0, 0, '配件九五折，工时九折');
INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称, 有效期, 销售积分系数, 销售折扣系数, 服务积分系数, 服务折扣系数, 初始储值, 初始积分, 售卡金额, 推荐人积分, 是否启动推荐功能, 备注) VALUES (3, '03', '金卡会员', 0, 150, 90, 150, 85, 1000, 300, 100, 0, 0, '配件九折，工时八五折，免费洗车');

INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员名称, 会员级别ID, 会员卡号, inactive) VALUES (1, 1, 'HY0001', '张伟', 2, '88000001', 1);

-- The member's opening points (the initial points of the silver level), so that the points
-- exchange can be tried: one audited debit on the points account (glcode_jf) with its balance, as
-- an audit posts them. Rows and balance lie in the account set's current period, where the
-- exchange reads the balance, and are dated when the account set was made.
INSERT INTO gl_accvouch (i_id, ino_id, isignseq, progid, iperiod, dbill_date, ccode, md, mc, direction, cdigest, iperson_id, icus_id, cbill, cbook, ibook, dbook_date)
SELECT 1, 1, 1, 0, CAST(item_value AS integer), (SELECT MAX(upgradedate) FROM xt_upgrade), '1921', 100, 0, 1, '开卡赠送积分', 1, 1, 'admin', 'admin', 1, (SELECT MAX(upgradedate) FROM xt_upgrade)
FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO gl_accass (iperiod, ccode, icus_id, cendd_c, mb, md, mc, me)
SELECT CAST(item_value AS integer), '1921', 1, '借', 0, 100, 0, 100
FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
