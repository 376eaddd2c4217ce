-- The quotation list (program 500051): the appointment quotations of the quotation program named
-- by bjprogid, each of which it turns into a new repair order of the entry program named by
-- wxprogid. Its menu row and the quotation entry's stand in the group 维修业务 under 维修管理; the
-- administrators are given their rights on them as on every new program.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (500051, 105, '预约报价单', 'qx', 'bjprogid=500052 wxprogid=500005', 0, 'repairforms.BJ_S');

-- The group may come with the repair order's steps; it is made here only when missing.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0201', '维修业务', '02', 1, 2, 'qx', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0201');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020105', '预约报价单', '0201', 5, 3, 'qx', 1, 1, 500051);
-- The entry's row comes with the quotation program's own step; its menu row follows it.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '020106', '预约报价单录入', '0201', 6, 3, 'qx', 1, 1, 500052 WHERE EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500052);

-- Row colours of the quotation list: audited blue, converted into a repair order green.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, data_source) SELECT COALESCE(MAX(autoid), 0) + 1, 500051, 'render', '', '', '<map><report><render><colorscheme title="系统"><color compare="已审核" forevalue="0,0,192" caption="已审核"/></colorscheme><colorscheme title="单据状态"><color compare="转委托单" forevalue="0,128,0" caption="转委托单"/></colorscheme></render></report></map>' FROM xt_billattribute;
