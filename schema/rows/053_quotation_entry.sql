-- The appointment quotation's entry form (program 500052). fetchPrice 4, as the repair order's,
-- offers a product at the price of the customer's most recent audited quotation line, else at
-- its list price. Made here only when no earlier step has made the row.
INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID) SELECT 500052, 100, '预约报价单', 'qx', '', 4, 'repairforms.BJ_Add' WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500052);
