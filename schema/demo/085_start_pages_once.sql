-- The start pages are standard rows since step 085, which a new set gets before its demonstration
-- data; demo/003 puts its pages in without asking whether the set holds them. Of the codes it
-- writes, one page stays, the demonstration's own (the later one); the later demo files replace
-- theirs in any case.
DELETE FROM xt_menuPilot WHERE type = 0 AND menuCode IN ('01', '03', '0101', '0102', '0301', '99', '9901')
  AND EXISTS (SELECT 1 FROM xt_menuPilot later WHERE later.menuCode = xt_menuPilot.menuCode AND later.type = 0
              AND later.autoid > xt_menuPilot.autoid);
