-- Demonstration dictionary entries that the repair-order header (维修类型) and the product card
-- (工艺) offer in their pickers; the demonstration orders already use these repair types.
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (41, '维修类型', '01', '保养');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (42, '维修类型', '02', '机修');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (43, '维修类型', '03', '钣喷');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (44, '维修类型', '04', '美容');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (51, '工艺', '01', '更换');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (52, '工艺', '02', '修复');
INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (53, '工艺', '03', '喷漆');
