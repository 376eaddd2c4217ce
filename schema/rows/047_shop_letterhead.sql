-- The shop as its printed documents head it: name, address and telephone, empty until the shop
-- fills them in.
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'companyname', '单位名称', '', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'companyaddress', '单位地址', '', '');
INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) VALUES ('system', 'companyphone', '单位电话', '', '');
