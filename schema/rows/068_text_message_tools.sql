-- The text-message tools: 手机短信 on every list that shows its customers' 手机号码 (repair orders
-- 500004, settlements 500014, follow-up visits 500031, dispatch 500041, quotations 500051, members
-- 200063) sends to the numbers of the list's rows through every channel the configuration file
-- switches on; on the repair order's entry form (500005) it sends through the channel of the
-- setting settings.sms.
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500004, 'textnotify.SMSSend', '0105', '手机短信', 5);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500014, 'textnotify.SMSSend', '0102', '手机短信', 2);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500031, 'textnotify.SMSSend', '0101', '手机短信', 1);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500041, 'textnotify.SMSSend', '0101', '手机短信', 1);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500051, 'textnotify.SMSSend', '0101', '手机短信', 1);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (200063, 'textnotify.SMSSend', '0101', '手机短信', 1);
INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder) VALUES (500005, 'textnotify.clsFormSend', '0101', '手机短信', 1);
