-- The repair shop's settings add-on (the reminder lead time, the price the repair-order, settlement
-- and quotation forms fetch, the dispatch form's merged rows), run from a menu item of 系统工具:
-- a program of type 230 names the add-on's class.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (100061, 230, '系统参数设置', 'system', '', 0, 'addonconfig.clsParameter');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('990102', '系统参数设置', '9901', 2, 3, 'system', 1, 1, 100061);
