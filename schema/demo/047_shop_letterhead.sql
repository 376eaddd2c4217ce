-- The demonstration shop that heads the printed documents.
UPDATE xt_accinformation SET item_value = '安顺汽车维修服务中心' WHERE system_code = 'system' AND item_code = 'companyname';
UPDATE xt_accinformation SET item_value = '杭州市西湖区文三路 88 号' WHERE system_code = 'system' AND item_code = 'companyaddress';
UPDATE xt_accinformation SET item_value = '0571-88886666' WHERE system_code = 'system' AND item_code = 'companyphone';
