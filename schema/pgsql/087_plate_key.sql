-- A plate is compared by its key (VehiclePlate::keyExpression: without blanks, Latin letters in
-- upper case) wherever a form asks whether a car is known: the vehicle card, the vehicle picker
-- and the customer card's check of its grid's plates against other customers'. Without an index
-- on that very expression each such question read every vehicle of the shop.
CREATE INDEX pdmcar_plate_key ON pdmcar (upper(replace(replace(车牌号,' ',''),'　','')));
