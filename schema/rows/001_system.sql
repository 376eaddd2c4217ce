-- The standard rows of every account set. The accounting period (period, jzperiod) is set when
-- the account set is created, from the date it is created on.

INSERT INTO xt_mode (systemcode, systemname, systemcatalog, modeorder) VALUES ('system', '系统管理', '系统管理', 99);

INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'period', '当前会计期间', '0', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'jzperiod', '已结账会计期间', '0', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'jzdate', '结账日', '31', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'befmonth', '单据列表显示期间数', '3', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'menubm', '菜单编码方案', '22222', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'cpbm', '产品类别编码方案', '2222', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'lxlxbm', '联系类型编码方案', '222', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'xsnumber', '数量小数位', '2', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'xsweight', '辅助数量小数位', '2', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'xsprice', '单价小数位', '2', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'xswbje', '金额小数位', '2', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'xsybje', '本币金额小数位', '2', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'xswbtax', '税额小数位', '2', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'xsybtax', '本币税额小数位', '2', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'xshl', '汇率小数位', '4', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'doubleunit', '启用辅助单位', '0', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'readonlyforecolor', '只读列前景色', '0', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'readonlybackcolor', '只读列背景色', '15790320', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'mouseeventscrollrate', '鼠标滚轮行数', '5', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'loginuserstyle', '登录用户列表方式', '0', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'bz', '本位币', 'RMB', '人民币');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('su', 'remerber', '允许保存密码', '0', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('su', 'loginusercount', '最近登录用户数', '5', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('msg', 'smsactive', '启用短信', '0', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('COP', 'byyj', '保养到期提醒天数', '15', '');

-- The system menu: the add-on runner.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (100027, 50, '外接程序', 'system', '', 0, '');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('99', '系统管理', '', 99, 1, 'system', 1, 0, 0);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('9901', '系统工具', '99', 1, 2, 'system', 1, 0, 0);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('990101', '外接程序', '9901', 1, 3, 'system', 1, 1, 100027);

-- Document numbers: prefix, then the date, then a four-digit serial per program and day.
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (500005, 'WX', 'yyyyMMdd', 4);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (500012, 'LL', 'yyyyMMdd', 4);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (500013, 'JS', 'yyyyMMdd', 4);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (500032, 'HF', 'yyyyMMdd', 4);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (500042, 'PG', 'yyyyMMdd', 4);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (500052, 'BJ', 'yyyyMMdd', 4);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (500058, 'SP', 'yyyyMMdd', 4);

-- The pickers that the document forms open by name.
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('pdmcar', 'masterforms.SelCar', '车辆');
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('pdmcpml', 'masterforms.SelCpml', '产品');
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('pdmqxxm', 'masterforms.SelQxXM', '维修项目');
