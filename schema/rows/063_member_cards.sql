-- The member list (a report program of the member group: enrolment, card change, upgrade and
-- cancellation open from it) and the maintenance reminder report under 客户服务 of 维修管理. The
-- level picker serves the level boxes of the member dialogs.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200063, 101, '会员信息', 'hy', '', 0, 'repairforms.HY_S');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (500033, 101, '保养到期提醒', 'qx', '', 0, 'repairforms.vqAlert_By');

INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('030104', '会员信息', '0301', 4, 3, 'hy', 1, 1, 200063);
-- The group may come with the follow-up visits' step; it is made here only when missing.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0202', '客户服务', '02', 2, 2, 'qx', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0202');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020203', '保养到期提醒', '0202', 3, 3, 'qx', 1, 1, 500033);

INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('gy_hyjb', 'masterforms.SelHyjb', '会员级别');
