-- The chart of accounts that the member forms and the payment collection post to, and the
-- system settings that name their accounts (a program may name others in xt_billattribute).

INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('1001', '库存现金', 1, 1, '借', '资产');
INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('1002', '银行存款（信用卡）', 1, 1, '借', '资产');
INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('1122', '应收账款', 1, 1, '借', '资产');
INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('1920', '会员卡储值', 1, 1, '借', '资产');
INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('1921', '会员卡积分', 1, 1, '借', '资产');
INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('2202', '应付账款', 1, 1, '贷', '负债');
INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('2203', '预收账款', 1, 1, '贷', '负债');
INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('5603', '财务费用', 1, 0, '借', '损益');
INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('560303', '现金折扣', 2, 1, '借', '损益');
INSERT INTO gl_code (ccode, ccode_name, igrade, bend, cbal, cclass) VALUES ('6001', '主营业务收入', 1, 1, '贷', '损益');

INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'glcode_hk', '会卡金额科目', '1920', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'glcode_jf', '会卡积分科目', '1921', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'glcode_xj', '现金科目', '1001', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'glcode_yh', '信用卡科目', '1002', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'glcode_xz', '现金折扣科目', '560303', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'glcode_ys', '应收帐款科目', '1122', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'glcode_yus', '预收帐款科目', '2203', '');
