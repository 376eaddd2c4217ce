-- A card's moves look up the next order of its program by key, and its position counts the orders
-- of the program up to one key: both read this index alone. The order list narrows by a plate
-- typed in any letter case; the index on the lowered plate finds its vehicles and tells the
-- planner how few there are.
CREATE INDEX qxdj_program ON qxdj (progid, 单据ID);
CREATE INDEX pdmcar_plate_lower ON pdmcar (lower(车牌号));
