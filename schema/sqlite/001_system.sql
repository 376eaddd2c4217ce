-- System tables of an account set: account sets, modules, menus, programs, settings, users,
-- rights, the action log and the counters behind row ids and document numbers.
-- Dates are ISO text 'yyyy-MM-dd HH:mm:ss'; flags are integers 0/1.

CREATE TABLE xt_upgrade (
    upgradeid INTEGER PRIMARY KEY,
    version TEXT NOT NULL,
    upgradename TEXT NOT NULL DEFAULT '',
    upgradedate TEXT
);

CREATE TABLE sysdatabase (
    zt_code TEXT NOT NULL PRIMARY KEY,
    zt_name TEXT NOT NULL DEFAULT '',
    zt_attrib TEXT,
    zt_database TEXT NOT NULL DEFAULT '',
    zt_company TEXT NOT NULL DEFAULT '',
    zt_address TEXT NOT NULL DEFAULT '',
    zt_phone TEXT NOT NULL DEFAULT '',
    zt_createdate TEXT
);

CREATE TABLE xt_mode (
    systemcode TEXT NOT NULL PRIMARY KEY,
    systemname TEXT NOT NULL DEFAULT '',
    systemcatalog TEXT NOT NULL DEFAULT '',
    modeorder INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE xt_menu (
    menucode TEXT NOT NULL PRIMARY KEY,
    menuname TEXT,
    parent TEXT NOT NULL DEFAULT '',
    menuorder INTEGER NOT NULL DEFAULT 0,
    menulevel INTEGER NOT NULL DEFAULT 1,
    menuBefore TEXT NOT NULL DEFAULT '',
    menuHelpIndex TEXT NOT NULL DEFAULT '',
    menuText TEXT NOT NULL DEFAULT '',
    systemcode TEXT NOT NULL DEFAULT '',
    menutype TEXT NOT NULL DEFAULT '',
    menuIsMajor INTEGER NOT NULL DEFAULT 1,
    menuIsmx INTEGER NOT NULL DEFAULT 0,
    menuishide INTEGER NOT NULL DEFAULT 0,
    visible INTEGER NOT NULL DEFAULT 1,
    inActive INTEGER NOT NULL DEFAULT 0,
    menuiconindex INTEGER NOT NULL DEFAULT 0,
    menuparent TEXT NOT NULL DEFAULT '',
    progID INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX xt_menu_parent ON xt_menu (parent);
CREATE INDEX xt_menu_progid ON xt_menu (progID);

CREATE TABLE xt_objects (
    ProgID INTEGER NOT NULL PRIMARY KEY,
    ProgType INTEGER NOT NULL DEFAULT 0,
    progName TEXT NOT NULL DEFAULT '',
    systemcode TEXT NOT NULL DEFAULT '',
    progCommandLine TEXT NOT NULL DEFAULT '',
    fetchPrice INTEGER NOT NULL DEFAULT 0,
    progClsID TEXT NOT NULL DEFAULT '',
    crc32 TEXT NOT NULL DEFAULT ''
);

CREATE TABLE xt_menuPilot (
    autoid INTEGER PRIMARY KEY,
    menuCode TEXT NOT NULL,
    type INTEGER NOT NULL DEFAULT 0,
    filename TEXT NOT NULL DEFAULT '',
    iscompress INTEGER NOT NULL DEFAULT 0,
    contents BLOB,
    filesize INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX xt_menupilot_code ON xt_menuPilot (menuCode, type);

CREATE TABLE xt_objectsWorkCzID (
    autoid INTEGER PRIMARY KEY,
    progid INTEGER NOT NULL,
    sModeNumber TEXT NOT NULL DEFAULT '0',
    sMode TEXT NOT NULL DEFAULT '',
    lNumber INTEGER NOT NULL DEFAULT 0,
    sStatus TEXT NOT NULL DEFAULT '',
    sTable TEXT NOT NULL DEFAULT '',
    sFun TEXT NOT NULL DEFAULT '',
    progFile TEXT NOT NULL DEFAULT '',
    progclsid TEXT NOT NULL DEFAULT ''
);
CREATE INDEX xt_objectsworkczid_prog ON xt_objectsWorkCzID (progid, lNumber);

CREATE TABLE xt_objectstool (
    autoid INTEGER PRIMARY KEY,
    progid INTEGER NOT NULL,
    progClsID TEXT NOT NULL DEFAULT '',
    menuCode TEXT NOT NULL DEFAULT '',
    menuName TEXT NOT NULL DEFAULT '',
    toolorder INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX xt_objectstool_prog ON xt_objectstool (progid);

-- autoid is handed out by the writers themselves (largest plus one), so it generates nothing.
CREATE TABLE xt_billattribute (
    autoid INTEGER NOT NULL PRIMARY KEY,
    ProgID INTEGER NOT NULL DEFAULT 0,
    attribute TEXT NOT NULL DEFAULT '',
    code TEXT NOT NULL DEFAULT '',
    caption TEXT NOT NULL DEFAULT '',
    text TEXT NOT NULL DEFAULT '',
    comments TEXT NOT NULL DEFAULT '',
    isEdit INTEGER NOT NULL DEFAULT 0,
    data_type INTEGER NOT NULL DEFAULT 0,
    data_source TEXT NOT NULL DEFAULT ''
);
CREATE INDEX xt_billattribute_prog ON xt_billattribute (ProgID, attribute);

-- item_text is the display text of a coded value (a currency code and its name).
CREATE TABLE xt_accinformation (
    system_code TEXT NOT NULL,
    item_code TEXT NOT NULL,
    item_name TEXT NOT NULL DEFAULT '',
    item_value TEXT NOT NULL DEFAULT '',
    item_text TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (system_code, item_code)
);

CREATE TABLE xt_ids (
    tablename TEXT NOT NULL,
    keycolumn TEXT NOT NULL,
    lastid INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (tablename, keycolumn)
);

CREATE TABLE xt_numberrule (
    progid INTEGER NOT NULL PRIMARY KEY,
    prefix TEXT NOT NULL DEFAULT '',
    dateformat TEXT NOT NULL DEFAULT 'yyyyMMdd',
    serialwidth INTEGER NOT NULL DEFAULT 4
);

CREATE TABLE xt_numbercounter (
    progid INTEGER NOT NULL,
    numberdate TEXT NOT NULL,
    lastserial INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (progid, numberdate)
);

CREATE TABLE xt_pickers (
    pickername TEXT NOT NULL PRIMARY KEY,
    progClsID TEXT NOT NULL,
    caption TEXT NOT NULL DEFAULT ''
);

CREATE TABLE su_user (
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL UNIQUE,
    fullname TEXT NOT NULL DEFAULT '',
    passwordhash TEXT NOT NULL,
    isadmin INTEGER NOT NULL DEFAULT 0,
    inactive INTEGER NOT NULL DEFAULT 0,
    userorder INTEGER NOT NULL DEFAULT 0,
    createdate TEXT,
    lastlogin TEXT
);

-- One row per user and program; the row itself lets the menus offer the program, rights holds
-- the granted right numbers as a comma-separated list.
CREATE TABLE su_rights (
    id INTEGER NOT NULL,
    progID INTEGER NOT NULL,
    rights TEXT NOT NULL DEFAULT '1',
    PRIMARY KEY (id, progID)
);

CREATE TABLE su_messagetexts (
    id INTEGER NOT NULL,
    textno INTEGER NOT NULL,
    textvalue TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (id, textno)
);

CREATE TABLE SU_Action (
    actionID TEXT NOT NULL PRIMARY KEY,
    progid INTEGER NOT NULL DEFAULT 0,
    InnerID INTEGER NOT NULL DEFAULT 0,
    acAction INTEGER NOT NULL DEFAULT 0,
    acManipulation TEXT NOT NULL DEFAULT '',
    acDate TEXT,
    acUserID INTEGER,
    acUserName TEXT NOT NULL DEFAULT '',
    acDescription TEXT NOT NULL DEFAULT '',
    crc32 TEXT NOT NULL DEFAULT '',
    aclevel INTEGER NOT NULL DEFAULT 0,
    acValid INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX su_action_date ON SU_Action (acDate);
