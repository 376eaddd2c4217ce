-- Settings of the repair documents, each under the program that reads it: the repair order
-- (500005), the quotation (500052), the repair-order list (500004), the work dispatch (500042)
-- and the dispatch list (500041).

-- Whether a new repair order or quotation starts with 客户回访 ticked.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500005, '回访', '01', '是否回访', '0' FROM xt_billattribute;
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500052, '回访', '01', '是否回访', '0' FROM xt_billattribute;

-- 1 hides the repair-order list's dispatch button.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500004, 'PG', '01', '派工不显示', '0' FROM xt_billattribute;

-- 1 shows a repair item dispatched to several employees as one row with their names joined; the
-- add-on settings window switches it, so the row must exist.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500042, '员工多选', '01', '合并显示', '0' FROM xt_billattribute;

-- Row colours of the two lists by the state of the repair order: audited blue, settled green,
-- released grey, voided red.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, data_source) SELECT COALESCE(MAX(autoid), 0) + 1, 500004, 'render', '', '', '<map><report><render><colorscheme title="单据状态"><color compare="已审核" forevalue="0,0,192" caption="已审核"/><color compare="已结算" forevalue="0,128,0" caption="已结算"/><color compare="已出厂" forevalue="128,128,128" caption="已出厂"/><color compare="作废" forevalue="255,0,0" caption="作废"/></colorscheme></render></report></map>' FROM xt_billattribute;
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, data_source) SELECT COALESCE(MAX(autoid), 0) + 1, 500041, 'render', '', '', '<map><report><render><colorscheme title="单据状态"><color compare="已结算" forevalue="0,128,0" caption="已结算"/><color compare="已出厂" forevalue="128,128,128" caption="已出厂"/></colorscheme></render></report></map>' FROM xt_billattribute;
