-- The ledger: chart of accounts, voucher rows and balances per period, account and customer.

-- bend: 1 for a detail account (postings go only there), 0 for a summary account.
-- cbal: the side on which the account's balance normally stands ('借' debit, '贷' credit).
CREATE TABLE gl_code (
    ccode varchar(40) NOT NULL PRIMARY KEY,
    ccode_name varchar(100) NOT NULL DEFAULT '',
    igrade integer NOT NULL DEFAULT 1,
    bend integer NOT NULL DEFAULT 1,
    cbal varchar(4) NOT NULL DEFAULT '借',
    cclass varchar(20) NOT NULL DEFAULT ''
);

-- One row per voucher line. i_id comes from xt_ids; progid names the program that keeps the
-- rows as its own documents (member top-ups, points exchanges); ioutprogid/iouti_id/ioutmxi_id
-- the source document and line of a posting; ioutqzprogid/ioutqzi_id/ioutqzmxi_id the document
-- that a clearing line writes off; iflagperson the write-off state of a row (0 none, 1 partly,
-- 2 fully). ibook 1 marks an audited row, cbook its auditor.
CREATE TABLE gl_accvouch (
    i_id bigint NOT NULL PRIMARY KEY,
    ino_id integer NOT NULL DEFAULT 0,
    isignseq integer NOT NULL DEFAULT 1,
    progid integer NOT NULL DEFAULT 0,
    iperiod integer NOT NULL DEFAULT 0,
    dbill_date timestamp,
    ccode varchar(40) NOT NULL DEFAULT '',
    md numeric(18,4) NOT NULL DEFAULT 0,
    mc numeric(18,4) NOT NULL DEFAULT 0,
    direction integer NOT NULL DEFAULT 0,
    cdigest varchar(200) NOT NULL DEFAULT '',
    iperson_id integer NOT NULL DEFAULT 0,
    icus_id integer NOT NULL DEFAULT 0,
    isup_id integer NOT NULL DEFAULT 0,
    ioutprogid integer NOT NULL DEFAULT 0,
    iouti_id bigint NOT NULL DEFAULT 0,
    ioutmxi_id bigint NOT NULL DEFAULT 0,
    coutno_id varchar(60) NOT NULL DEFAULT '',
    cmemo varchar(200) NOT NULL DEFAULT '',
    ioutqzprogid integer NOT NULL DEFAULT 0,
    ioutqzi_id bigint NOT NULL DEFAULT 0,
    ioutqzmxi_id bigint NOT NULL DEFAULT 0,
    iflagperson integer NOT NULL DEFAULT 0,
    mc_f numeric(18,4) NOT NULL DEFAULT 0,
    nd_s numeric(18,4) NOT NULL DEFAULT 0,
    cexch_name varchar(20) NOT NULL DEFAULT '',
    nfrat double precision NOT NULL DEFAULT 0,
    iproduct_id integer NOT NULL DEFAULT 0,
    iext1 integer NOT NULL DEFAULT 0,
    iext2 integer NOT NULL DEFAULT 0,
    iext3 integer NOT NULL DEFAULT 0,
    iext4 integer NOT NULL DEFAULT 0,
    nextvalue double precision NOT NULL DEFAULT 0,
    cbill varchar(40) NOT NULL DEFAULT '',
    ccheck varchar(40) NOT NULL DEFAULT '',
    cbook varchar(40) NOT NULL DEFAULT '',
    ibook integer NOT NULL DEFAULT 0,
    dbook_date timestamp
);
CREATE INDEX gl_accvouch_prog ON gl_accvouch (progid, ccode);
CREATE INDEX gl_accvouch_source ON gl_accvouch (ioutprogid, iouti_id);
CREATE INDEX gl_accvouch_writeoff ON gl_accvouch (ioutqzprogid, ioutqzi_id, ioutqzmxi_id);
CREATE INDEX gl_accvouch_member ON gl_accvouch (iperson_id, ccode);

-- Balances of the audited rows: per period, account and customer, mb the balance brought
-- forward, md and mc the period's debits and credits, me the closing balance (mb + md - mc);
-- cendd_c the account's balance side.
CREATE TABLE gl_accass (
    iperiod integer NOT NULL,
    ccode varchar(40) NOT NULL,
    icus_id integer NOT NULL DEFAULT 0,
    cendd_c varchar(4) NOT NULL DEFAULT '借',
    mb numeric(18,4) NOT NULL DEFAULT 0,
    md numeric(18,4) NOT NULL DEFAULT 0,
    mc numeric(18,4) NOT NULL DEFAULT 0,
    me numeric(18,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (iperiod, ccode, icus_id)
);
CREATE INDEX gl_accass_customer ON gl_accass (icus_id, ccode, iperiod);
