-- The accounts a receipt names: every detail account of the chart of accounts has a row of the
-- same name in pdmkjkm, the account list that receipts and product categories refer to by id, so
-- that a payment posted to the ledger names its account in the settlement list. Rows of an
-- installation's own are kept; a missing name is added after the highest id. Payables and
-- receivables come first, the two accounts the catalogue's categories name.
INSERT INTO pdmkjkm (科目ID, 科目名称)
SELECT (SELECT COALESCE(MAX(科目ID), 0) + 1 FROM pdmkjkm), ccode_name FROM gl_code
WHERE ccode = '2202' AND bend <> 0 AND NOT EXISTS (SELECT 1 FROM pdmkjkm WHERE 科目名称 = gl_code.ccode_name);

INSERT INTO pdmkjkm (科目ID, 科目名称)
SELECT (SELECT COALESCE(MAX(科目ID), 0) + 1 FROM pdmkjkm), ccode_name FROM gl_code
WHERE ccode = '1122' AND bend <> 0 AND NOT EXISTS (SELECT 1 FROM pdmkjkm WHERE 科目名称 = gl_code.ccode_name);

INSERT INTO pdmkjkm (科目ID, 科目名称)
SELECT (SELECT COALESCE(MAX(科目ID), 0) FROM pdmkjkm) + ROW_NUMBER() OVER (ORDER BY accounts.firstcode), accounts.ccode_name
FROM (SELECT ccode_name, MIN(ccode) AS firstcode FROM gl_code WHERE bend <> 0 GROUP BY ccode_name) accounts
WHERE NOT EXISTS (SELECT 1 FROM pdmkjkm WHERE 科目名称 = accounts.ccode_name);
