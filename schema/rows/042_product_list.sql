-- The product list (program 200019): the product categories as a tree, the products of the
-- chosen category, and the product card (mxprogid) it opens for new and edited products. Its
-- menu row stands in the group 产品目录 under 基础资料; the administrators are given their rights
-- on it as on every new program. The category picker serves the category boxes of the product
-- card and of the list's change of category.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200019, 105, '产品目录', 'pdm', 'mxprogid=200020', 0, 'masterforms.Cpml_S');

-- The group may come with the product card's own step; it is made here only when missing.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) SELECT '0103', '产品目录', '01', 3, 2, 'pdm', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0103');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('010301', '产品目录', '0103', 1, 3, 'pdm', 1, 1, 200019);

INSERT INTO xt_pickers (pickername, progClsID, caption) SELECT 'pdmcplb', 'masterforms.SelCplb', '产品类别' WHERE NOT EXISTS (SELECT 1 FROM xt_pickers WHERE pickername = 'pdmcplb');
