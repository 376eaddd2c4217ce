-- The menu procedures of the server. Each takes one parameter text, "<user id>" or
-- "<user id>;<group>", and returns the rows that the file database reads with the same
-- statements written in the program. Codes are ordered byte-wise (COLLATE "C"), as the file
-- database orders them, and the menu code breaks ties so both backends agree on the order.

-- The menu rows joined with the type of their program, the row shape of p_xt_childmenu.
CREATE VIEW v_xt_menuprog AS
SELECT a.*, o.ProgType
FROM xt_menu a LEFT JOIN xt_objects o ON a.progID = o.ProgID;

-- The user id part of a parameter text, or null when it is not a whole number.
CREATE FUNCTION xt_menu_userid(p text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN trim(split_part(p, ';', 1)) ~ '^-?[0-9]{1,9}$'
                THEN trim(split_part(p, ';', 1))::integer END
$$;

-- "<user id>;<group>": the menu groups of the navigation tree of one side-bar group.
-- "<user id>": the top-level menus of the menu bar, in menu-bar order.
CREATE FUNCTION p_xt_menu(p text) RETURNS SETOF xt_menu
LANGUAGE plpgsql STABLE AS $$
DECLARE
    uid integer := xt_menu_userid(p);
    grp text;
    scheme text;
    toplen integer;
BEGIN
    IF position(';' IN coalesce(p, '')) > 0 THEN
        grp := substr(p, position(';' IN p) + 1);
        RETURN QUERY
        SELECT m.* FROM xt_menu m
        WHERE (m.menucode IN (SELECT a.parent FROM xt_menu a LEFT JOIN su_rights b ON a.progID = b.progID
                              WHERE a.inActive <> 1 AND b.id = uid)
               OR m.menucode IN (SELECT a.parent FROM xt_menu a LEFT JOIN su_rights b ON a.progID = b.progID
                                 WHERE a.inActive <> 1 AND (b.id = uid OR a.progID = 0) AND a.menulevel <> 1))
          AND m.menuIsMajor = 1
          AND m.systemcode IN (SELECT systemcode FROM xt_mode WHERE systemcatalog = grp)
        ORDER BY m.parent COLLATE "C", m.menuorder, m.menucode COLLATE "C";
        RETURN;
    END IF;

    -- The length of a level-1 code is the first digit of the menu-code scheme.
    SELECT item_value INTO scheme FROM xt_accinformation
    WHERE lower(system_code) = 'system' AND lower(item_code) = 'menubm'
    LIMIT 1;
    IF coalesce(scheme, '') = '' THEN
        scheme := '22222';
    END IF;
    toplen := CASE WHEN substr(scheme, 1, 1) ~ '^[0-9]$' THEN substr(scheme, 1, 1)::integer ELSE 0 END;

    RETURN QUERY
    SELECT m.* FROM xt_menu m
    WHERE m.menucode IN (SELECT substr(a.parent, 1, toplen) FROM xt_menu a LEFT JOIN su_rights b ON a.progID = b.progID
                         WHERE a.visible = 1 AND a.inActive <> 1 AND b.id = uid)
      AND m.menulevel = 1
    ORDER BY m.menuorder, m.menucode COLLATE "C";
END
$$;

-- "<user id>": the menu-bar rows below level 1, parents before their children.
CREATE FUNCTION p_xt_childmenu(p text) RETURNS SETOF v_xt_menuprog
LANGUAGE plpgsql STABLE AS $$
DECLARE
    uid integer := xt_menu_userid(p);
BEGIN
    RETURN QUERY
    SELECT v.* FROM v_xt_menuprog v LEFT JOIN su_rights b ON v.progID = b.progID
    WHERE (v.inActive <> 1 AND v.menuishide <> 1 AND ((v.visible = 1 AND b.id = uid) OR v.progID = 0)
           AND v.menulevel <> 1)
       OR v.menucode IN (SELECT a.parent FROM xt_menu a LEFT JOIN su_rights r ON a.progID = r.progID
                         WHERE a.visible = 1 AND a.inActive <> 1 AND (r.id = uid OR a.progID = 0)
                           AND a.menuIsmx = 1 AND a.menulevel > 2)
    ORDER BY v.menulevel, v.parent COLLATE "C", v.menuorder, v.menucode COLLATE "C";
END
$$;
