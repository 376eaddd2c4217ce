-- The partner programs: one list per partner kind (option k, the card in mxprogid) and the three
-- partner cards; their menu group 往来单位 under 基础资料. The fixed contact types that every
-- account set starts with (是否系统 = 1: they cannot be deleted) and the staff categories that
-- the data rights on partners look for.

INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200040, 105, '客户信息', 'pdm', 'k=2 mxprogid=200045', 0, 'masterforms.Wldw_S');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200041, 105, '供应商信息', 'pdm', 'k=1 mxprogid=200046', 0, 'masterforms.Wldw_S');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200042, 105, '外协加工厂家', 'pdm', 'k=4 mxprogid=200047', 0, 'masterforms.Wldw_S');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200045, 100, '客户资料', 'pdm', '', 0, 'masterforms.Wldw');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200046, 100, '供应商资料', 'pdm', '', 0, 'masterforms.Wldw');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200047, 100, '外协加工厂家资料', 'pdm', '', 0, 'masterforms.Wldw');

INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('0102', '往来单位', '01', 2, 2, 'pdm', 1, 0, 0);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('010201', '客户信息', '0102', 1, 3, 'pdm', 1, 1, 200040);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('010202', '供应商信息', '0102', 2, 3, 'pdm', 1, 1, 200041);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('010203', '外协加工厂家', '0102', 3, 3, 'pdm', 1, 1, 200042);
-- The cards open from the lists, not from the tree; their rows let the host find them.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, menuishide, visible, progID) VALUES ('010204', '客户资料', '0102', 4, 3, 'pdm', 0, 1, 1, 0, 200045);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, menuishide, visible, progID) VALUES ('010205', '供应商资料', '0102', 5, 3, 'pdm', 0, 1, 1, 0, 200046);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, menuishide, visible, progID) VALUES ('010206', '外协加工厂家资料', '0102', 6, 3, 'pdm', 0, 1, 1, 0, 200047);

INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性, 是否系统) VALUES (1, '客户', '01', 1, 1, 2, 1);
INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性, 是否系统) VALUES (2, '供应商', '02', 1, 1, 1, 1);
INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性, 是否系统) VALUES (3, '外协加工厂家', '03', 1, 1, 4, 1);

INSERT INTO pdmzylb (类别ID, 职员类别) VALUES (1, '销售员');
INSERT INTO pdmzylb (类别ID, 职员类别) VALUES (2, '采购员');
