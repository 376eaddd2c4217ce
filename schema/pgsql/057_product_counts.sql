-- The product picker and the product list count the products of a kind or a branch of categories,
-- in use or not, with a code: the category index also holds whether a product is in use, so that
-- it answers them alone, without reading each product's row.
DROP INDEX pdmcpml_category;
CREATE INDEX pdmcpml_category ON pdmcpml (产品类别ID, 物品编码, 是否使用);
