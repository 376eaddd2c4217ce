-- The vehicle programs: the list (which opens the card named by mxprogid), the card, and the
-- due-reminder report over the reminders that the card writes (mxprogid names the card).
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200020, 105, '车辆信息', 'pdm', 'mxprogid=200021', 0, 'masterforms.Car_S');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200021, 100, '车辆信息卡', 'pdm', '', 0, 'masterforms.Car');
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) VALUES (200022, 101, '车辆项目提醒', 'pdm', 'mxprogid=200021', 0, 'masterforms.Car_Yj');

-- Under 基础资料 (01). The card opens from the list and the pickers, so its row stays out of the
-- menus while the host still finds the program by it.
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('0101', '车辆管理', '01', 1, 2, 'pdm', 1, 0, 0);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('010101', '车辆信息', '0101', 1, 3, 'pdm', 1, 1, 200020);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, menuishide, visible, progID) VALUES ('010102', '车辆信息卡', '0101', 2, 3, 'pdm', 0, 1, 1, 0, 200021);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID) VALUES ('010103', '车辆项目提醒', '0101', 3, 3, 'pdm', 1, 1, 200022);

-- The reminder items a new vehicle is offered, in code order.
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption) VALUES (20002101, 200021, '车辆预警项目', '01', '年检');
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption) VALUES (20002102, 200021, '车辆预警项目', '02', '保险');
INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption) VALUES (20002103, 200021, '车辆预警项目', '03', '保养');
