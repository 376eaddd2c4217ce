-- The demonstration shop that heads the printed documents, where the set was made without a
-- letterhead of its own (a name, an address or a telephone given keeps the whole of it).
UPDATE xt_accinformation SET item_value = CASE item_code WHEN 'companyname' THEN '安顺汽车维修服务中心'
                                                         WHEN 'companyaddress' THEN '杭州市西湖区文三路 88 号'
                                                         ELSE '0571-88886666' END
WHERE system_code = 'system' AND item_code IN ('companyname', 'companyaddress', 'companyphone')
  AND NOT EXISTS (SELECT 1 FROM xt_accinformation shop WHERE shop.system_code = 'system'
                  AND shop.item_code IN ('companyname', 'companyaddress', 'companyphone')
                  AND TRIM(COALESCE(shop.item_value, '')) <> '');
