-- The person who draws or gives back the parts of a stock document is one of the shop's
-- employees: the document keeps who it is beside the name it shows, so that its audit can write
-- the employee into the stock journal and a save can hold the row it names. A document stored
-- before keeps its name with no employee (0).
ALTER TABLE jxcdj ADD COLUMN 业务员ID INTEGER NOT NULL DEFAULT 0;

DROP VIEW vtjxcdj;
CREATE VIEW vtjxcdj AS
SELECT A.单据ID, A.progID, A.单据编号, A.仓库ID, A.部门ID, A.往来ID, A.本方经手人, A.操作日期, A.仓库填单,
       A.填单日期, A.仓库审核, A.审核日期, A.备注, A.性质, A.币种ID, A.总金额, A.会计期间, A.系统, A.smark,
       A.前置单据ID, A.rowver, A.业务员ID,
       W.部门名称 AS 仓库名称, D.部门名称 AS 部门名称, C.外币名称 AS 币种
FROM jxcdj A
LEFT JOIN pdmbm W ON A.仓库ID = W.部门ID
LEFT JOIN pdmbm D ON A.部门ID = D.部门ID
LEFT JOIN PDMBZ C ON A.币种ID = C.币种ID;
