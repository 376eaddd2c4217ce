-- The home currency, and the system setting bz (the currency a new document takes) naming it by id.
INSERT INTO PDMBZ (币种ID, 外币代号, 外币名称) VALUES (1, 'RMB', '人民币');
UPDATE xt_accinformation SET item_value = '1', item_text = '人民币' WHERE system_code = 'system' AND item_code = 'bz';

