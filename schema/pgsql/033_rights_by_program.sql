-- The menus join the rights to their programs by program alone: without this index every read of
-- the menus built a temporary one.
CREATE INDEX su_rights_progid ON su_rights (progID, id);
