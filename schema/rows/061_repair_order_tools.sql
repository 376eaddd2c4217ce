-- The tools of the repair-order list (program 500004): void an order and take the void back,
-- export the commission slip, release the vehicle (the list's 出厂 button runs the tool listed
-- here for repairtools.cQx_CC); and the settlement slip on the settlement list (500014).
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500004, 'repairtools.cQx_Zf', '0101', '作废', 1);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500004, 'repairtools.cQx_Zf_Un', '0102', '取消作废', 2);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500004, 'repairtools.QXwxwtd', '0103', '导出维修委托单', 3);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500004, 'repairtools.cQx_CC', '0104', '车辆出厂', 4);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500014, 'repairtools.QXwxjsd', '0101', '导出维修结算单', 1);
