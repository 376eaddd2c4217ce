-- A new voucher takes the next number of its program: the largest number of the program is read
-- from this index alone, however many voucher lines the ledger holds.
CREATE INDEX gl_accvouch_number ON gl_accvouch (progid, ino_id);
