-- The ledger: chart of accounts, voucher rows and balances per period, account and customer.

-- bend: 1 for a detail account (postings go only there), 0 for a summary account.
-- cbal: the side on which the account's balance normally stands ('借' debit, '贷' credit).
CREATE TABLE gl_code (
    ccode TEXT NOT NULL PRIMARY KEY,
    ccode_name TEXT NOT NULL DEFAULT '',
    igrade INTEGER NOT NULL DEFAULT 1,
    bend INTEGER NOT NULL DEFAULT 1,
    cbal TEXT NOT NULL DEFAULT '借',
    cclass TEXT NOT NULL DEFAULT ''
);

-- One row per voucher line. i_id comes from xt_ids; progid names the program that keeps the
-- rows as its own documents (member top-ups, points exchanges); ioutprogid/iouti_id/ioutmxi_id
-- the source document and line of a posting; ioutqzprogid/ioutqzi_id/ioutqzmxi_id the document
-- that a clearing line writes off; iflagperson the write-off state of a row (0 none, 1 partly,
-- 2 fully). ibook 1 marks an audited row, cbook its auditor.
CREATE TABLE gl_accvouch (
    i_id INTEGER NOT NULL PRIMARY KEY,
    ino_id INTEGER NOT NULL DEFAULT 0,
    isignseq INTEGER NOT NULL DEFAULT 1,
    progid INTEGER NOT NULL DEFAULT 0,
    iperiod INTEGER NOT NULL DEFAULT 0,
    dbill_date TEXT,
    ccode TEXT NOT NULL DEFAULT '',
    md NUMERIC NOT NULL DEFAULT 0,
    mc NUMERIC NOT NULL DEFAULT 0,
    direction INTEGER NOT NULL DEFAULT 0,
    cdigest TEXT NOT NULL DEFAULT '',
    iperson_id INTEGER NOT NULL DEFAULT 0,
    icus_id INTEGER NOT NULL DEFAULT 0,
    isup_id INTEGER NOT NULL DEFAULT 0,
    ioutprogid INTEGER NOT NULL DEFAULT 0,
    iouti_id INTEGER NOT NULL DEFAULT 0,
    ioutmxi_id INTEGER NOT NULL DEFAULT 0,
    coutno_id TEXT NOT NULL DEFAULT '',
    cmemo TEXT NOT NULL DEFAULT '',
    ioutqzprogid INTEGER NOT NULL DEFAULT 0,
    ioutqzi_id INTEGER NOT NULL DEFAULT 0,
    ioutqzmxi_id INTEGER NOT NULL DEFAULT 0,
    iflagperson INTEGER NOT NULL DEFAULT 0,
    mc_f NUMERIC NOT NULL DEFAULT 0,
    nd_s NUMERIC NOT NULL DEFAULT 0,
    cexch_name TEXT NOT NULL DEFAULT '',
    nfrat REAL NOT NULL DEFAULT 0,
    iproduct_id INTEGER NOT NULL DEFAULT 0,
    iext1 INTEGER NOT NULL DEFAULT 0,
    iext2 INTEGER NOT NULL DEFAULT 0,
    iext3 INTEGER NOT NULL DEFAULT 0,
    iext4 INTEGER NOT NULL DEFAULT 0,
    nextvalue REAL NOT NULL DEFAULT 0,
    cbill TEXT NOT NULL DEFAULT '',
    ccheck TEXT NOT NULL DEFAULT '',
    cbook TEXT NOT NULL DEFAULT '',
    ibook INTEGER NOT NULL DEFAULT 0,
    dbook_date TEXT
);
CREATE INDEX gl_accvouch_prog ON gl_accvouch (progid, ccode);
CREATE INDEX gl_accvouch_source ON gl_accvouch (ioutprogid, iouti_id);
CREATE INDEX gl_accvouch_writeoff ON gl_accvouch (ioutqzprogid, ioutqzi_id, ioutqzmxi_id);
CREATE INDEX gl_accvouch_member ON gl_accvouch (iperson_id, ccode);

-- Balances of the audited rows: per period, account and customer, mb the balance brought
-- forward, md and mc the period's debits and credits, me the closing balance (mb + md - mc);
-- cendd_c the account's balance side.
CREATE TABLE gl_accass (
    iperiod INTEGER NOT NULL,
    ccode TEXT NOT NULL,
    icus_id INTEGER NOT NULL DEFAULT 0,
    cendd_c TEXT NOT NULL DEFAULT '借',
    mb NUMERIC NOT NULL DEFAULT 0,
    md NUMERIC NOT NULL DEFAULT 0,
    mc NUMERIC NOT NULL DEFAULT 0,
    me NUMERIC NOT NULL DEFAULT 0,
    PRIMARY KEY (iperiod, ccode, icus_id)
);
CREATE INDEX gl_accass_customer ON gl_accass (icus_id, ccode, iperiod);
