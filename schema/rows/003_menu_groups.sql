-- The module groups of the menu: the top-level rows under which the programs of each part of the
-- system hang (their own steps add the level-2 groups and programs under these codes). A group
-- without any row below it shows neither in the side bar nor in the menu bar.
--
-- Side-bar groups are the catalogs of xt_mode: the master data of vehicles, partners and members
-- is one module (pdm), so 基础资料 and 会员管理 share the side-bar group 基础资料, each remaining
-- its own menu of the menu bar.

INSERT INTO xt_mode (systemcode, systemname, systemcatalog, modeorder) VALUES ('pdm', '基础资料', '基础资料', 1);
INSERT INTO xt_mode (systemcode, systemname, systemcatalog, modeorder) VALUES ('qx', '维修管理', '维修管理', 2);
INSERT INTO xt_mode (systemcode, systemname, systemcatalog, modeorder) VALUES ('eq', '工具设备', '工具设备', 4);
INSERT INTO xt_mode (systemcode, systemname, systemcatalog, modeorder) VALUES ('rpt', '报表中心', '报表中心', 5);

INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('01', '基础资料', '', 1, 1, 'pdm', 1, 0, 0);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('02', '维修管理', '', 2, 1, 'qx', 1, 0, 0);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('03', '会员管理', '', 3, 1, 'pdm', 1, 0, 0);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('04', '工具设备', '', 4, 1, 'eq', 1, 0, 0);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('05', '报表中心', '', 5, 1, 'rpt', 1, 0, 0);
