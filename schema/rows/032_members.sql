-- The member programs: member levels, member top-up and points exchange, under 会员管理.
-- The top-up posts the card money to the account of its option glcode_je, the exchange takes the
-- points off the account of its option glcode_jf.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200060, 100, '会员级别设置', 'hy', '', 0, 'masterforms.HyJb');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200061, 100, '会员充值', 'hy', 'glcode_je=1920', 0, 'masterforms.Hy_Cz');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200062, 100, '会员积分兑换', 'hy', 'glcode_jf=1921', 0, 'masterforms.Hy_Jfth');

INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('0301', '会员管理', '03', 1, 2, 'hy', 1, 0, 0);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('030101', '会员级别设置', '0301', 1, 3, 'hy', 1, 1, 200060);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('030102', '会员充值', '0301', 2, 3, 'hy', 1, 1, 200061);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('030103', '会员积分兑换', '0301', 3, 3, 'hy', 1, 1, 200062);
