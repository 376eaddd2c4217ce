-- The auditors of the repair documents, in the order each program's audit run calls them: the
-- repair order (500005) is audited, then its maintenance schedule follows; the quotation (500052);
-- the settlement (500013) is audited, then its repair order is marked settled and its follow-up
-- visit planned; the follow-up visit (500032); the warranty claim (500058).
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500005, '0', 1, 'repairaudit.clsQX' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500005 AND progclsid = 'repairaudit.clsQX');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500005, '0', 2, 'repairaudit.clsQxToBy' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500005 AND progclsid = 'repairaudit.clsQxToBy');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500052, '0', 1, 'repairaudit.clsBJ' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500052 AND progclsid = 'repairaudit.clsBJ');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500013, '0', 1, 'repairaudit.clsJS' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500013 AND progclsid = 'repairaudit.clsJS');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500013, '0', 2, 'repairaudit.clsJSToQx' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500013 AND progclsid = 'repairaudit.clsJSToQx');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500013, '0', 3, 'repairaudit.clsJSToHF' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500013 AND progclsid = 'repairaudit.clsJSToHF');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500032, '0', 1, 'repairaudit.clsHF' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500032 AND progclsid = 'repairaudit.clsHF');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500058, '0', 1, 'repairaudit.clsSP' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500058 AND progclsid = 'repairaudit.clsSP');
