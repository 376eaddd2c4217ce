-- The employee, unit, document-nature and department pickers that the repair order, the work
-- dispatch, the product card and the stock documents open by name, in a step of their own so
-- that account sets made before get them.
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('pdmgy', 'masterforms.SelGy', '职员');
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('pdmjldw', 'masterforms.SelJldw', '计量单位');
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('pdmdjxz', 'masterforms.SelDjxz', '单据性质');
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('pdmbm', 'masterforms.SelBm', '部门');
