-- The follow-up template of the settlement program: a settlement audited with 是否回访 plans its
-- visit seven days after the settlement date, made by the customer service desk with the usual
-- subject. 配件仓库 is the warehouse the parts are drawn from, not a department.
INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (4, '客服部', 1);
UPDATE pdmbm SET 组织类型 = 2 WHERE 部门名称 = '配件仓库';

INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500013, '回访模板', '01', '间隔天数', '7' FROM xt_billattribute;
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500013, '回访模板', '02', '回访主题', '维修质量及服务满意度回访' FROM xt_billattribute;
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) SELECT COALESCE(MAX(autoid), 0) + 1, 500013, '回访模板', '03', '回访部门', '客服部' FROM xt_billattribute;
