-- A delete of master data asks every table that names the row whether one does (MasterUse), the
-- second time under the locks that hold other workstations' saves of those tables. Each of these
-- columns was read in full for it: 300 000 dispatch rows and 170 000 maintenance records at ten
-- years of work. With an index leading with each, every such question is one index search.
CREATE INDEX qxdjmxpg_product ON qxdjmxpg (产品ID);
CREATE INDEX pdmcar_by_item ON pdmcar_by (保养项目ID);
CREATE INDEX qxspmx_product ON qxspmx (产品ID);
CREATE INDEX eqdjmx_product ON eqdjmx (产品ID);
