-- The repair-order list (program 500004): the repair orders of the entry program named by
-- qxprogid, from which the user opens the order's settlement (jsprogid), work dispatch (pgprogid)
-- and parts requisition (llprogid). Its menu row stands in the group 维修业务 under 维修管理; the
-- administrators are given their rights on it as on every new program.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (500004, 105, '维修委托单', 'qx', 'qxprogid=500005 jsprogid=500013 pgprogid=500042 llprogid=500012', 0, 'repairforms.Qx_S');

-- The group may come with the repair order's own step; it is made here only when missing.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0201', '维修业务', '02', 1, 2, 'qx', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0201');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020101', '维修委托单', '0201', 1, 3, 'qx', 1, 1, 500004);
