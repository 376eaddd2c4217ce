-- The ledger's texts declare their lengths as the server's tables do. SQLite would keep a longer
-- text; the program reads the declared length from the catalogue and holds every text to it, so
-- that the file database refuses what the server refuses. SQLite keeps a column's declared type
-- as it was created: each table is made again with the declaration and its rows copied over.

CREATE TABLE gl_code_new (
    ccode varchar(40) NOT NULL PRIMARY KEY,
    ccode_name varchar(100) NOT NULL DEFAULT '',
    igrade INTEGER NOT NULL DEFAULT 1,
    bend INTEGER NOT NULL DEFAULT 1,
    cbal varchar(4) NOT NULL DEFAULT '借',
    cclass varchar(20) NOT NULL DEFAULT ''
);
INSERT INTO gl_code_new (ccode, ccode_name, igrade, bend, cbal, cclass)
    SELECT ccode, ccode_name, igrade, bend, cbal, cclass FROM gl_code;
DROP TABLE gl_code;
ALTER TABLE gl_code_new RENAME TO gl_code;

CREATE TABLE gl_accvouch_new (
    i_id INTEGER NOT NULL PRIMARY KEY,
    ino_id INTEGER NOT NULL DEFAULT 0,
    isignseq INTEGER NOT NULL DEFAULT 1,
    progid INTEGER NOT NULL DEFAULT 0,
    iperiod INTEGER NOT NULL DEFAULT 0,
    dbill_date TEXT,
    ccode varchar(40) NOT NULL DEFAULT '',
    md NUMERIC NOT NULL DEFAULT 0,
    mc NUMERIC NOT NULL DEFAULT 0,
    direction INTEGER NOT NULL DEFAULT 0,
    cdigest varchar(200) NOT NULL DEFAULT '',
    iperson_id INTEGER NOT NULL DEFAULT 0,
    icus_id INTEGER NOT NULL DEFAULT 0,
    isup_id INTEGER NOT NULL DEFAULT 0,
    ioutprogid INTEGER NOT NULL DEFAULT 0,
    iouti_id INTEGER NOT NULL DEFAULT 0,
    ioutmxi_id INTEGER NOT NULL DEFAULT 0,
    coutno_id varchar(60) NOT NULL DEFAULT '',
    cmemo varchar(200) NOT NULL DEFAULT '',
    ioutqzprogid INTEGER NOT NULL DEFAULT 0,
    ioutqzi_id INTEGER NOT NULL DEFAULT 0,
    ioutqzmxi_id INTEGER NOT NULL DEFAULT 0,
    iflagperson INTEGER NOT NULL DEFAULT 0,
    mc_f NUMERIC NOT NULL DEFAULT 0,
    nd_s NUMERIC NOT NULL DEFAULT 0,
    cexch_name varchar(20) NOT NULL DEFAULT '',
    nfrat REAL NOT NULL DEFAULT 0,
    iproduct_id INTEGER NOT NULL DEFAULT 0,
    iext1 INTEGER NOT NULL DEFAULT 0,
    iext2 INTEGER NOT NULL DEFAULT 0,
    iext3 INTEGER NOT NULL DEFAULT 0,
    iext4 INTEGER NOT NULL DEFAULT 0,
    nextvalue REAL NOT NULL DEFAULT 0,
    cbill varchar(40) NOT NULL DEFAULT '',
    ccheck varchar(40) NOT NULL DEFAULT '',
    cbook varchar(40) NOT NULL DEFAULT '',
    ibook INTEGER NOT NULL DEFAULT 0,
    dbook_date TEXT
);
INSERT INTO gl_accvouch_new (i_id, ino_id, isignseq, progid, iperiod, dbill_date, ccode, md, mc, direction, cdigest,
                             iperson_id, icus_id, isup_id, ioutprogid, iouti_id, ioutmxi_id, coutno_id, cmemo,
                             ioutqzprogid, ioutqzi_id, ioutqzmxi_id, iflagperson, mc_f, nd_s, cexch_name, nfrat,
                             iproduct_id, iext1, iext2, iext3, iext4, nextvalue, cbill, ccheck, cbook, ibook, dbook_date)
    SELECT i_id, ino_id, isignseq, progid, iperiod, dbill_date, ccode, md, mc, direction, cdigest,
           iperson_id, icus_id, isup_id, ioutprogid, iouti_id, ioutmxi_id, coutno_id, cmemo,
           ioutqzprogid, ioutqzi_id, ioutqzmxi_id, iflagperson, mc_f, nd_s, cexch_name, nfrat,
           iproduct_id, iext1, iext2, iext3, iext4, nextvalue, cbill, ccheck, cbook, ibook, dbook_date
    FROM gl_accvouch;
DROP TABLE gl_accvouch;
ALTER TABLE gl_accvouch_new RENAME TO gl_accvouch;
CREATE INDEX gl_accvouch_prog ON gl_accvouch (progid, ccode);
CREATE INDEX gl_accvouch_source ON gl_accvouch (ioutprogid, iouti_id);
CREATE INDEX gl_accvouch_writeoff ON gl_accvouch (ioutqzprogid, ioutqzi_id, ioutqzmxi_id);
CREATE INDEX gl_accvouch_member ON gl_accvouch (iperson_id, ccode);
CREATE INDEX gl_accvouch_number ON gl_accvouch (progid, ino_id);

CREATE TABLE gl_accass_new (
    iperiod INTEGER NOT NULL,
    ccode varchar(40) NOT NULL,
    icus_id INTEGER NOT NULL DEFAULT 0,
    cendd_c varchar(4) NOT NULL DEFAULT '借',
    mb NUMERIC NOT NULL DEFAULT 0,
    md NUMERIC NOT NULL DEFAULT 0,
    mc NUMERIC NOT NULL DEFAULT 0,
    me NUMERIC NOT NULL DEFAULT 0,
    PRIMARY KEY (iperiod, ccode, icus_id)
);
INSERT INTO gl_accass_new (iperiod, ccode, icus_id, cendd_c, mb, md, mc, me)
    SELECT iperiod, ccode, icus_id, cendd_c, mb, md, mc, me FROM gl_accass;
DROP TABLE gl_accass;
ALTER TABLE gl_accass_new RENAME TO gl_accass;
CREATE INDEX gl_accass_customer ON gl_accass (icus_id, ccode, iperiod);
