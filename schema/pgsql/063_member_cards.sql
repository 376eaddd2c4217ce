-- The member card's own columns. 会员密码 holds a salted slow hash of the card password (empty: the
-- card has none); 会员积分 and 会卡金额 are the opening points and stored value as enrolled, the
-- current ones being ledger balances. Dates of "none" are 1900-01-01.
ALTER TABLE pdmhy ADD COLUMN 会员密码 text NOT NULL DEFAULT '';
ALTER TABLE pdmhy ADD COLUMN 有效期 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00';
ALTER TABLE pdmhy ADD COLUMN 会员卡类型 integer NOT NULL DEFAULT 0;
ALTER TABLE pdmhy ADD COLUMN 入会时间 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00';
ALTER TABLE pdmhy ADD COLUMN 会员积分 numeric(18,4) NOT NULL DEFAULT 0;
ALTER TABLE pdmhy ADD COLUMN 会卡金额 numeric(18,4) NOT NULL DEFAULT 0;
ALTER TABLE pdmhy ADD COLUMN 备注 text NOT NULL DEFAULT '';
ALTER TABLE pdmhy ADD COLUMN 发卡时间 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00';
ALTER TABLE pdmhy ADD COLUMN 截止时间 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00';
ALTER TABLE pdmhy ADD COLUMN 信用额度 numeric(18,4) NOT NULL DEFAULT 0;
ALTER TABLE pdmhy ADD COLUMN 手机号码 text NOT NULL DEFAULT '';
ALTER TABLE pdmhy ADD COLUMN 退会时间 timestamp NOT NULL DEFAULT '1900-01-01 00:00:00';
CREATE INDEX pdmhy_number ON pdmhy (会员编号);
