-- The partner card's contact-type button opens its picker by name.
INSERT INTO xt_pickers (pickername, progClsID, caption) VALUES ('pdmlxlx', 'masterforms.SelLxlx', '联系类型');
