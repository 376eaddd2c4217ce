-- The warranty-claim list (program 500059): the settlement lines of kind 索赔 awaiting their
-- claim and the claims written, each opened in the claim entry form (500058). Its menu row and
-- the claim entry's stand in the group 维修业务 under 维修管理; the administrators are given their
-- rights on them as on every new program.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (500059, 105, '索赔单', 'qx', '', 0, 'repairforms.SP_S');
-- The claim entry form: made here only when no earlier step has made the row.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) SELECT 500058, 100, '索赔单', 'qx', '', 0, 'repairforms.SP_Add' WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500058);

INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0201', '维修业务', '02', 1, 2, 'qx', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0201');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020109', '索赔单', '0201', 9, 3, 'qx', 1, 1, 500059);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020110', '索赔单录入', '0201', 10, 3, 'qx', 1, 1, 500058);
