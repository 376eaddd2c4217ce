-- The tool documents (module 工具设备, 'eq'): lending, return, scrap and opening balances, each an
-- entry form that browses its own documents, and their auditors in the order each audit run calls
-- them: the period stamp and stock-journal rows first, then the posting into the employee tool
-- ledger, then the header's state. The carry-forward classes belong to a program that closes the
-- period, which lists them itself.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (320020, 100, '工具借用单', 'eq', '', 0, 'equipforms.GJJY_S');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (320021, 100, '工具归还单', 'eq', '', 0, 'equipforms.GJGH_S');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (320022, 100, '工具报损单', 'eq', '', 0, 'equipforms.GJBS_S');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (320024, 100, '员工工具初始化', 'eq', '', 0, 'equipforms.Init_S');

INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (320020, 'GJJY', 'yyyyMMdd', 4);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (320021, 'GJGH', 'yyyyMMdd', 4);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (320022, 'GJBS', 'yyyyMMdd', 4);
INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (320024, 'GJCS', 'yyyyMMdd', 4);

INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0401', '工具管理', '04', 1, 2, 'eq', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0401');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('040101', '工具借用单', '0401', 1, 3, 'eq', 1, 1, 320020);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('040102', '工具归还单', '0401', 2, 3, 'eq', 1, 1, 320021);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('040103', '工具报损单', '0401', 3, 3, 'eq', 1, 1, 320022);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('040104', '员工工具初始化', '0401', 4, 3, 'eq', 1, 1, 320024);

INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320020, '0', 1, 'equipaudit.cEqStamp');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320020, '0', 2, 'equipaudit.cGoodsZz_JY');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320020, '0', 3, 'equipaudit.clsDj');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320021, '0', 1, 'equipaudit.cEqStamp');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320021, '0', 2, 'equipaudit.cGoodsZz_Gh');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320021, '0', 3, 'equipaudit.clsDj');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320022, '0', 1, 'equipaudit.cEqStamp');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320022, '0', 2, 'equipaudit.cGoodsZz_Bs');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320022, '0', 3, 'equipaudit.clsDj');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320024, '0', 1, 'equipaudit.cEqStamp');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320024, '0', 2, 'equipaudit.cGoodsZz_Qc');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (320024, '0', 3, 'equipaudit.clsDj');

-- The tool documents' settings: the storage-location column (warehouse), whether a line's tool
-- name and model (规格) may be typed over (goodsmsggageedit), whether a shown document has the
-- current stock in place of the stock it was saved with (displaycurrentst); and whether a period
-- may be closed over unaudited tool documents (haveuncheckisjz: 1 refuses, 2 asks).
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) SELECT 'st', 'warehouse', '启用货位', '0', '' WHERE NOT EXISTS (SELECT 1 FROM xt_accinformation WHERE system_code = 'st' AND item_code = 'warehouse');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) SELECT 'st', 'goodsmsggageedit', '可修改物品名称规格', '0', '' WHERE NOT EXISTS (SELECT 1 FROM xt_accinformation WHERE system_code = 'st' AND item_code = 'goodsmsggageedit');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) SELECT 'st', 'displaycurrentst', '显示当前库存', '0', '' WHERE NOT EXISTS (SELECT 1 FROM xt_accinformation WHERE system_code = 'st' AND item_code = 'displaycurrentst');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) SELECT 'system', 'haveuncheckisjz', '有未审核工具单时结转', '0', '' WHERE NOT EXISTS (SELECT 1 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'haveuncheckisjz');

-- The tool reports: the in/out journal, the employee detail ledger (320023, which the summary and
-- the stock report open on a row), the summary and the stock on hand.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (320023, 101, '员工工具明细表', 'eq', '', 0, 'equipforms.RPT_EQ_DZD');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (320025, 101, '工具出入流水帐', 'eq', '', 0, 'equipforms.RPT_EQ_List');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (320026, 101, '员工工具汇总表', 'eq', '', 0, 'equipforms.RPT_EQ_SUM');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (320027, 101, '员工工具存量', 'eq', '', 0, 'equipforms.RPT_EQ_CL');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0402', '工具报表', '04', 2, 2, 'eq', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0402');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('040201', '工具出入流水帐', '0402', 1, 3, 'eq', 1, 1, 320025);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('040202', '员工工具明细表', '0402', 2, 3, 'eq', 1, 1, 320023);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('040203', '员工工具汇总表', '0402', 3, 3, 'eq', 1, 1, 320026);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('040204', '员工工具存量', '0402', 4, 3, 'eq', 1, 1, 320027);
