-- One row per account and customer whose balances the ledger keeps, made the first time a
-- posting reaches them and never removed. A posting locks it before it reads or makes any period's
-- balance row of the pair, so two postings of one pair wait for each other even while neither
-- period row exists yet.
CREATE TABLE gl_accass_key (
    ccode varchar(40) NOT NULL,
    icus_id INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ccode, icus_id)
);
