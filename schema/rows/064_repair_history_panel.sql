-- The repair-history panel (propspanel.QXLS) beside the repair-order entry form (500005) and the
-- repair-order list (500004): the editor shows the panel that the option prop names and hands it
-- the order on show, the entry form's after each command and the list's current row.
UPDATE xt_objects SET progCommandLine = TRIM(COALESCE(progCommandLine, '') || ' prop=propspanel.QXLS') WHERE ProgID IN (500005, 500004) AND COALESCE(progCommandLine, '') NOT LIKE '%prop=%';
