-- The partner, dictionary and general pickers that the vehicle card, the partner card and the
-- reminder report open by name, in a step of their own so that account sets made before get them.
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('pdmwldw', 'masterforms.SelWldw', '往来单位');
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('sel_sjzd', 'masterforms.SelSjzd', '数据字典');
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('sel_inner', 'masterforms.SelInner', '选择');
