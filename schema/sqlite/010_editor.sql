-- The report programs that the alert window shows, in lOrder order. A program listed here that
-- the signed-in user may not open is left out of the window.
CREATE TABLE xt_alert (
    autoid INTEGER PRIMARY KEY,
    ProgID INTEGER NOT NULL,
    lOrder INTEGER NOT NULL DEFAULT 0,
    inActive INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX xt_alert_order ON xt_alert (lOrder, ProgID);
