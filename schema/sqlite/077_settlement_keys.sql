-- A settlement card's moves look up the next settlement of its program by key, and its position
-- counts the settlements of the program up to one key: both read this index alone, as the repair
-- orders do theirs.
CREATE INDEX qxjs_program ON qxjs (progid, 单据ID);
