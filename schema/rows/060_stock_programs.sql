-- The audit runs of the requisition (500012) and its return (500016): the stock document is
-- audited first (state, period, stock journal), then the drawn quantities of the repair-order
-- lines are counted again from the audited documents.
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500012, '0', 1, 'repairaudit.clsJxcDj' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500012 AND progclsid = 'repairaudit.clsJxcDj');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500012, '0', 2, 'repairaudit.clsLlToQx' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500012 AND progclsid = 'repairaudit.clsLlToQx');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500016, '0', 1, 'repairaudit.clsJxcDj' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500016 AND progclsid = 'repairaudit.clsJxcDj');
INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) SELECT 500016, '0', 2, 'repairaudit.clsLlTToQx' WHERE NOT EXISTS (SELECT 1 FROM xt_objectsWorkCzID WHERE progid = 500016 AND progclsid = 'repairaudit.clsLlTToQx');
