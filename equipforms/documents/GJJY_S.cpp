/*
 * Registers the tool lending form and passes ToolDocForm the constant description that sets its
 * captions, columns and period sources.
 */
#include "GJJY_S.h"

#include "EquipFormsClasses.h"

EQUIPFORMS_CLASS(GJJY_S);

const ToolDocKind& GJJY_S::toolKind()
{
    // Built once, on the first call, and shared by all instances. The values are positional, so a
    // caption moved changes another box.
    static const ToolDocKind kind{"GJJY_S", "工具借用单",
                                  {"借出仓库", "单据性质", "借用单号", "借入部门", "币种", "借用日期", "制单日期", "制单人",
                                   "经 手 人", "备注", "审核日期", "审核人"},
                                  true,
                                  "行号|员工  |仓库名称  |货位  |物品编码      |物品名称        |规格           "
                                  "|单位|批次号  |库存数    |数量    |单价    |金额    |说明               |单据明细ID",
                                  LendingColumns, false, ToolPeriodSource::Setting, ToolPeriodSource::Setting,
                                  false, true};
    return kind;
}

GJJY_S::GJJY_S(QWidget* parent) : ToolDocForm(toolKind(), parent) {}

#include "moc_GJJY_S.cpp"
