-- Demonstration partners: private and company customers, two parts suppliers and a paint shop
-- that takes outside work, with a salesperson and a buyer. Their vehicles come with the vehicle
-- demonstration rows. Each contact type has a code series of its own (P private customers, D
-- company customers, S suppliers, W outside shops): the card proposes the code after the highest
-- one of the type, which must not be a code that another type already holds.

INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性, 是否系统) VALUES (4, '个人客户', '0101', 1, 2, 2, 0);
INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性, 是否系统) VALUES (5, '单位客户', '0102', 1, 2, 2, 0);
UPDATE pdmlxlx SET 是否明细 = 0 WHERE 编码 = '01';

INSERT INTO pdmdq (地区ID, 地区编码, 地区) VALUES (1, '01', '本市');
INSERT INTO pdmdq (地区ID, 地区编码, 地区) VALUES (2, '02', '外地');

INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 部门ID, 电话号码, 是否停用) VALUES (1, 'E001', '王晓明', 0, '13800000001', 0);
INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 部门ID, 电话号码, 是否停用) VALUES (2, 'E002', '赵建国', 0, '13800000002', 0);
INSERT INTO pdmgy_zylb (员工ID, 职员类别ID) VALUES (1, 1);
INSERT INTO pdmgy_zylb (员工ID, 职员类别ID) VALUES (2, 2);

INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 助忆词, 地址, 法人代表, 联系人, 电话号码, 是否停用, 附注, 地区ID, 销售员ID) VALUES (1, 4, 'P001', '张伟', 'ZW', '人民路12号', '', '张伟', '13900000001', 0, '', 1, 1);
INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 助忆词, 地址, 法人代表, 联系人, 电话号码, 是否停用, 附注, 地区ID, 销售员ID) VALUES (2, 4, 'P002', '李娜', 'LN', '解放路8号', '', '李娜', '13900000002', 0, '', 1, 1);
INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 助忆词, 地址, 法人代表, 联系人, 电话号码, 是否停用, 附注, 地区ID, 销售员ID) VALUES (3, 5, 'D001', '城东物流有限公司', 'CDWL', '城东开发区3号', '陈刚', '刘洋', '0571-8800001', 0, '车队客户', 1, 1);
INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 助忆词, 地址, 法人代表, 联系人, 电话号码, 是否停用, 附注, 地区ID, 销售员ID) VALUES (11, 2, 'S001', '华南汽配有限公司', 'HNQP', '汽配城A区5号', '黄磊', '黄磊', '0571-8800011', 0, '', 2, 2);
INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 助忆词, 地址, 法人代表, 联系人, 电话号码, 是否停用, 附注, 地区ID, 销售员ID) VALUES (12, 2, 'S002', '东风配件经营部', 'DFPJ', '汽配城B区2号', '周强', '周强', '0571-8800012', 0, '', 1, 2);
INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 助忆词, 地址, 法人代表, 联系人, 电话号码, 是否停用, 附注, 地区ID, 销售员ID) VALUES (21, 3, 'W001', '精工喷涂加工厂', 'JGPT', '工业园区9号', '吴军', '吴军', '0571-8800021', 0, '外协喷漆', 1, 0);

INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (1, 1);
INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (3, 1);
INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (11, 2);
