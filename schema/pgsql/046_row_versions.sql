-- A version on the rows that cards and document forms load, change and save back. A save compares
-- the version it loaded with the stored one under the row's lock and raises it with the change, so
-- a window or workstation holding an older copy of the row cannot overwrite a newer save.
ALTER TABLE qxdj ADD COLUMN rowver integer NOT NULL DEFAULT 0;
ALTER TABLE pdmcar ADD COLUMN rowver integer NOT NULL DEFAULT 0;
ALTER TABLE pdmwldw ADD COLUMN rowver integer NOT NULL DEFAULT 0;
ALTER TABLE pdmcpml ADD COLUMN rowver integer NOT NULL DEFAULT 0;
ALTER TABLE PDMHyjb ADD COLUMN rowver integer NOT NULL DEFAULT 0;
