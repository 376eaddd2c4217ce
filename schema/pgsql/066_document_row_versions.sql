-- The documents written after the repair order carry the same row version: a save compares the
-- version it loaded with the stored one under the row's lock, so a window or workstation holding
-- an older copy of a quotation, settlement, claim, visit, stock or tool document cannot overwrite
-- a newer save.
ALTER TABLE qxbj ADD COLUMN rowver integer NOT NULL DEFAULT 0;
ALTER TABLE qxjs ADD COLUMN rowver integer NOT NULL DEFAULT 0;
ALTER TABLE qxsp ADD COLUMN rowver integer NOT NULL DEFAULT 0;
ALTER TABLE qxhf ADD COLUMN rowver integer NOT NULL DEFAULT 0;
ALTER TABLE jxcdj ADD COLUMN rowver integer NOT NULL DEFAULT 0;
ALTER TABLE eqdj ADD COLUMN rowver integer NOT NULL DEFAULT 0;

-- The stock document form reads its header through the view: the view carries the version too.
DROP VIEW vtjxcdj;
CREATE VIEW vtjxcdj AS
SELECT A.单据ID, A.progID, A.单据编号, A.仓库ID, A.部门ID, A.往来ID, A.本方经手人, A.操作日期, A.仓库填单,
       A.填单日期, A.仓库审核, A.审核日期, A.备注, A.性质, A.币种ID, A.总金额, A.会计期间, A.系统, A.smark,
       A.前置单据ID, A.rowver,
       W.部门名称 AS 仓库名称, D.部门名称 AS 部门名称, C.外币名称 AS 币种
FROM jxcdj A
LEFT JOIN pdmbm W ON A.仓库ID = W.部门ID
LEFT JOIN pdmbm D ON A.部门ID = D.部门ID
LEFT JOIN PDMBZ C ON A.币种ID = C.币种ID;
