-- Program 200020 becomes the product card: the product picker and the pictures of products are
-- kept under that number. The vehicle list, which had it, moves to 200023 with every row that
-- names it, so that an account set made before keeps its menu, its users' rights, its options and
-- its tools. The picture and drawing limits already hang on 200020 and stay there.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID, crc32)
SELECT 200023, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID, crc32
FROM xt_objects WHERE ProgID = 200020 AND NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 200023);

UPDATE xt_menu SET progID = 200023 WHERE progID = 200020;
UPDATE su_rights SET progID = 200023 WHERE progID = 200020
    AND NOT EXISTS (SELECT 1 FROM su_rights r WHERE r.id = su_rights.id AND r.progID = 200023);
DELETE FROM su_rights WHERE progID = 200020;
UPDATE xt_billattribute SET ProgID = 200023 WHERE ProgID = 200020 AND attribute NOT IN ('limitpicture', 'limitdrawing');
UPDATE xt_objectstool SET progid = 200023 WHERE progid = 200020;
UPDATE xt_objectsWorkCzID SET progid = 200023 WHERE progid = 200020;
UPDATE xt_alert SET ProgID = 200023 WHERE ProgID = 200020;

-- Options of other programs that name the vehicle list ("lProgID=200020", "mxprogid = 200020"): an
-- option ends at a blank, a ";" or the end of the text, so a longer number is left alone. The
-- product list (200019) names the product card there, already where an earlier step made it.
UPDATE xt_objects SET progCommandLine = SUBSTR(
    REPLACE(REPLACE(REPLACE(REPLACE(' ' || progCommandLine || ' ',
        '=200020 ', '=200023 '), '=200020;', '=200023;'), '= 200020 ', '= 200023 '), '= 200020;', '= 200023;'),
    2, LENGTH(progCommandLine))
WHERE ProgID NOT IN (200019, 200020) AND progCommandLine LIKE '%200020%';

-- The product card, opened by the product list and the product picker; its menu row keeps it out of
-- the menus while the host still finds the program by it.
UPDATE xt_objects SET ProgType = 100, progName = '商品信息卡', systemcode = 'pdm', progCommandLine = '', fetchPrice = 0,
    progClsID = 'masterforms.CPML', crc32 = '' WHERE ProgID = 200020;
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID)
SELECT 200020, 100, '商品信息卡', 'pdm', '', 0, 'masterforms.CPML' WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 200020);
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, progID)
SELECT '0103', '产品目录', '01', 3, 2, 'pdm', 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '0103');
INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsMajor, menuIsmx, menuishide, visible, progID)
SELECT '010302', '商品信息卡', '0103', 2, 3, 'pdm', 0, 1, 1, 0, 200020 WHERE NOT EXISTS (SELECT 1 FROM xt_menu WHERE menucode = '010302');
