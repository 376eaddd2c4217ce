-- The audit runs of the requisition (500012) and its return (500016): the stock document is
-- audited first (state, period, stock journal), then the drawn quantities of the repair-order
-- lines are counted again from the audited documents.
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500012, '0', 1, 'repairaudit.clsJxcDj' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500012 AND progclsid = 'repairaudit.clsJxcDj');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500012, '0', 2, 'repairaudit.clsLlToQx' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500012 AND progclsid = 'repairaudit.clsLlToQx');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500016, '0', 1, 'repairaudit.clsJxcDj' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500016 AND progclsid = 'repairaudit.clsJxcDj');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500016, '0', 2, 'repairaudit.clsLlTToQx' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500016 AND progclsid = 'repairaudit.clsLlTToQx');

-- The requisition (500012) and the return of requisitioned parts (500016, which names the
-- requisition's program in llprogid), with their menu rows in the group 维修业务 under 维修管理.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) SELECT 500012, 100, '配件领用单', 'qx', '', 0, 'repairforms.Ll_S' WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500012);
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) SELECT 500016, 100, '配件领用退料单', 'qx', 'llprogid=500012', 0, 'repairforms.LlT_S' WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500016);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0201', '维修业务', '02', 1, 2, 'qx', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0201');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020111', '领料单', '0201', 11, 3, 'qx', 1, 1, 500012);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020112', '退料单', '0201', 12, 3, 'qx', 1, 1, 500016);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) SELECT 500016, 'TL', 'yyyyMMdd', 4 WHERE NOT EXISTS (SELECT 1 FROM xt_numberrule WHERE progid = 500016);

-- Whether requisitions of a settled repair order may still be audited and their audit cancelled
-- (text not 0).
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500012, '领料单', '01', '结算后仍可操作领料单', '0' FROM xt_billattribute;

-- The batch picker of the stock document lines.
INSERT INTO xt_pickers (pickername, progClsID, caption) SELECT 'pdmpc', 'masterforms.SelPc', '批次' WHERE NOT EXISTS (SELECT 1 FROM xt_pickers WHERE pickername = 'pdmpc');
