-- Demonstration warranty claims on the collected demo settlement (JS202503050001, the repair order
-- WX202503050001 of 浙A88001): two of its parts were replaced under the maker's warranty (索赔:
-- the customer pays nothing for them). The shock absorber awaits its claim; the brake pads are
-- claimed from 华南汽配有限公司 by a claim saved but not audited yet, so they stay in the pending
-- view too until the claim is audited. The claim's number is counted as taken under its making date, and
-- its period is the account set's current one, as a save writes it.

INSERT INTO qxjsmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注, 汽修明细ID) VALUES (9001, 1, 1, 15, 1, 650, 650, 0, 0, '索赔', '前减震器漏油，厂家三包', 0);
INSERT INTO qxjsmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注, 汽修明细ID) VALUES (9002, 1, 1, 14, 1, 320, 320, 0, 0, '索赔', '前刹车片异响，厂家三包', 0);

INSERT INTO qxsp (单据ID, progid, sign, status, smark, 单据编号, 单据日期, 供应商ID, 性质, 备注, 制单人, 制单日期, 会计期间, 总金额) SELECT 1, 500058, 0, '填单', '01', 'SP202503100001', '2025-03-10 00:00:00', 11, '', '前刹车片三包索赔', 'admin', '2025-03-10 00:00:00', CAST(item_value AS integer), 320 FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';
INSERT INTO qxspmx (单据明细ID, 单据ID, 产品ID, 数量, 单价, 金额, 前置单据ID, 性质, 类型, 会计期间, 备注) SELECT 1, 1, 14, 1, 320, 320, 9002, '索赔', 1, CAST(item_value AS integer), '' FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period';

INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500058, '20250310', 1);

-- The pilot pages of 维修管理 and its group 维修业务 offer the claim list and entry in a row of their
-- own under the links the earlier steps put there.
UPDATE xt_menuPilot SET contents = REPLACE(contents, '</pilots>', '<pilot caption="索赔单" left="10" top="56" width="26" height="24" iconsize="32" righttoleft="false" textalign="2"><menu code="020109"/><icon filename="repairorder.png">iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAUUlEQVR42mNgGAVowDh05n9aYqIc8OXLC6wY2SBcavDhUQdQ7ABK8agDhqYDZhobU4RHo2DUAaOJcNQBo4lwNApGHTCaCEcdQJYDBrRrNuIAABmo1Bb4UK/hAAAAAElFTkSuQmCC</icon></pilot><pilot caption="索赔单录入" left="64" top="56" width="26" height="24" iconsize="32" righttoleft="false" textalign="2"><menu code="020110"/><icon filename="repairorder.png">iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAUUlEQVR42mNgGAVowDh05n9aYqIc8OXLC6wY2SBcavDhUQdQ7ABK8agDhqYDZhobU4RHo2DUAaOJcNQBo4lwNApGHTCaCEcdQJYDBrRrNuIAABmo1Bb4UK/hAAAAAElFTkSuQmCC</icon></pilot></pilots>') WHERE type = 0 AND menuCode IN ('02', '0201');
UPDATE xt_menuPilot SET filesize = LENGTH(contents) WHERE type = 0 AND menuCode IN ('02', '0201');
