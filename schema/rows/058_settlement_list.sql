-- The settlement entry form (program 500013) and the settlement list (program 500014) that lists
-- the settlements of the entry program named by mxprogid and collects their payment. fetchPrice
-- 4, as the repair order's, offers a product at the price of the customer's most recent audited
-- settlement line, else at its list price. Their menu rows stand in the group 维修业务 under
-- 维修管理 after the quotation's; the administrators are given their rights on them as on every
-- new program.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) SELECT 500013, 100, '维修结算单', 'qx', '', 4, 'repairforms.Js_Add' WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500013);
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (500014, 105, '维修结算单', 'qx', 'mxprogid=500013', 0, 'repairforms.Js_S');

INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0201', '维修业务', '02', 1, 2, 'qx', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0201');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020107', '维修结算单', '0201', 7, 3, 'qx', 1, 1, 500014);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020108', '维修结算单录入', '0201', 8, 3, 'qx', 1, 1, 500013);

-- Row colours of the settlement list by 单据状态: audited blue, partly collected (已结算) brown,
-- collected in full green.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, data_source) SELECT COALESCE(MAX(autoid), 0) + 1, 500014, 'render', '', '', '<map><report><render><colorscheme title="单据状态"><color compare="已审核" forevalue="0,0,192" caption="已审核"/><color compare="已结算" forevalue="160,80,0" caption="部分收款"/><color compare="已收款" forevalue="0,128,0" caption="已收款"/></colorscheme></render></report></map>' FROM xt_billattribute;
