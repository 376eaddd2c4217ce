/*
 * Registers the tool write-off form and gives ToolDocForm the constant description it builds the
 * document from.
 */
#include "GJBS_S.h"

#include "EquipFormsClasses.h"

EQUIPFORMS_CLASS(GJBS_S);

const ToolDocKind& GJBS_S::toolKind()
{
    // The null first caption means buildControls makes no warehouse box and modelOf leaves the
    // warehouse join out of the select.
    static const ToolDocKind kind{"GJBS_S", "工具报损单",
                                  {nullptr, "单据性质", "报损单号", "报损部门", "币种", "报损日期", "制单日期", "制单人",
                                   "经 手 人", "备注", "审核日期", "审核人"},
                                  true,
                                  "行号|员工  |物品编码      |物品名称        |规格           "
                                  "|单位|批次号  |数量    |单价    |金额    |说明               |单据明细ID",
                                  ScrapColumns, false, ToolPeriodSource::Module, ToolPeriodSource::Module,
                                  true, true};
    return kind;
}

GJBS_S::GJBS_S(QWidget* parent) : ToolDocForm(toolKind(), parent) {}

#include "moc_GJBS_S.cpp"
