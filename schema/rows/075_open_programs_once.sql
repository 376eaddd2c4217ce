-- A program of the menu that is already open on a page comes to the front when it is chosen again,
-- instead of opening on a second page: option a, which the host reads before it opens a new tab.
-- Options of an installation's own are kept; a program that already has a is left as it is.
UPDATE xt_objects SET progCommandLine = TRIM(progCommandLine || ' a')
WHERE ProgType IN (100, 101, 102, 103, 105)
    AND ProgID IN (SELECT progID FROM xt_menu WHERE menuIsmx = 1)
    AND ' ' || progCommandLine || ' ' NOT LIKE '% a %'
    AND ' ' || progCommandLine || ' ' NOT LIKE '% a=%';
