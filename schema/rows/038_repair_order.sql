-- The repair order's entry form (program 500005): the document the rest of the repair work hangs
-- on. fetchPrice 4 offers a product at the price of the customer's most recent audited line, else
-- at its list price. Its menu row stands in the group 维修业务 under 维修管理; the administrators
-- are given their rights on it as on every new program.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (500005, 100, '维修委托单', 'qx', '', 4, 'repairforms.Qx_Add');

-- The group may come with the repair-order list's step; it is made here only when missing.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0201', '维修业务', '02', 1, 2, 'qx', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0201');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('020102', '维修委托单录入', '0201', 2, 3, 'qx', 1, 1, 500005);
