-- Settings of the parts catalogue. Product codes are unique in any case; names only when
-- cpmlnameuniquely (products) or cplbnameuniquely (categories) is 1.
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('pdm', 'cpmlnameuniquely', '产品名称不允许重复', '0', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('pdm', 'cplbnameuniquely', '产品类别名称不允许重复', '0', '');

-- The largest picture and drawing (in KB) that the product card stores with a product; 0 lets
-- any size through. The card reads the first row of each attribute whatever its program, so they
-- hang on the product card's program.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 200020, 'limitpicture', '01', '图片大小上限(K)', '2048' FROM xt_billattribute;
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 200020, 'limitdrawing', '01', '图纸文件大小上限(K)', '10240' FROM xt_billattribute;

-- The product list's delete switch: 1 refuses to delete a product that a bill of materials
-- builds or uses; 0 deletes it after asking. Kept under the product list's program, 200019.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 200019, '删除判断', '01', '物料清单中的产品不允许删除', '0' FROM xt_billattribute;
