-- The follow-up list (program 500031) and the visit entry it opens (500032, named by mxprogid).
-- The list audits a visit under its own program, so the visit auditor is registered for it as for
-- the entry. Their menu rows stand in the group 客户服务 under 维修管理; the entry's row is hidden
-- (visits are opened from the list, never begun from the menu).
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (500031, 105, '客户回访', 'qx', 'mxprogid=500032', 0, 'repairforms.HF_S');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) SELECT 500032, 100, '客户回访单', 'qx', '', 0, 'repairforms.HF_Add' WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500032);
UPDATE xt_objects SET progClsID = 'repairforms.HF_Add' WHERE ProgID = 500032 AND progClsID = '';

INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500031, '0', 1, 'repairaudit.clsHF' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500031 AND progclsid = 'repairaudit.clsHF');

-- The group may come with the maintenance reminders' step; it is made here only when missing.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0202', '客户服务', '02', 2, 2, 'qx', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0202');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020201', '客户回访', '0202', 1, 3, 'qx', 1, 1, 500031);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, menuishide, visible, progID) VALUES ('020202', '客户回访单', '0202', 2, 3, 'qx', 0, 1, 1, 0, 500032);
