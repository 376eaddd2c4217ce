-- The demonstration mechanics work in 机修车间: the tool documents offer a borrowing department's
-- own employees, so employees without a department could not be put on a line of its documents.
UPDATE pdmgy SET 部门ID = 1 WHERE 雇员ID IN (1, 2) AND 部门ID = 0;
