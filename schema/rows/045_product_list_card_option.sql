-- The product list (200019) opens the product card (200020). An account set that had the product
-- list before the vehicle list left 200020 got the list's option pointed at the vehicle list by
-- that move; it is pointed back. The option as made by the product list's own step is the only
-- text changed.
UPDATE xt_objects SET progCommandLine = 'mxprogid=200020'
WHERE ProgID = 200019 AND progClsID = 'masterforms.Cpml_S' AND progCommandLine = 'mxprogid=200023';
