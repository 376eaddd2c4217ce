-- The repair-history panel (propspanel.QXLS) beside the repair-order entry form (500005): the
-- editor shows the panel that the option prop names and hands it the order shown after each
-- command. The repair-order list keeps its own lines pane under its rows and no panel.
UPDATE xt_objects SET progCommandLine = TRIM(COALESCE(progCommandLine, '') || ' prop=propspanel.QXLS') WHERE ProgID = 500005 AND COALESCE(progCommandLine, '') NOT LIKE '%prop=%';
