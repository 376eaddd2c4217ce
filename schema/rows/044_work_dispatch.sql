-- The work dispatch: its entry form (program 500042), which hands the repair items of an audited
-- repair order to employees with their commission, and its list (program 500041), which lists the
-- dispatched orders of the repair-order program named by qxprogid and opens the entry program
-- named by pgprogid. Their menu rows stand in the group 维修业务 under 维修管理; the administrators
-- are given their rights on them as on every new program.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (500042, 100, '维修派工单', 'qx', '', 0, 'repairforms.PGD_Add');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (500041, 105, '维修派工', 'qx', 'qxprogid=500005 pgprogid=500042', 0, 'repairforms.PGD_S');

-- The group may come with the repair order's steps; it is made here only when missing.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0201', '维修业务', '02', 1, 2, 'qx', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0201');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020103', '维修派工', '0201', 3, 3, 'qx', 1, 1, 500041);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020104', '维修派工单录入', '0201', 4, 3, 'qx', 1, 1, 500042);
