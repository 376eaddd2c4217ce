/*
 * Registers the tool return form and hands ToolDocForm the constant description that shapes its
 * boxes, line columns and query.
 */
#include "GJGH_S.h"

#include "EquipFormsClasses.h"

EQUIPFORMS_CLASS(GJGH_S);

const ToolDocKind& GJGH_S::toolKind()
{
    // The two period sources differ: periodOf answers Module from the module's CurrentPeriod() and
    // Setting from the stored system period.
    static const ToolDocKind kind{"GJGH_S", "工具归还单",
                                  {"还入仓库", "单据性质", "归还单号", "归还部门", "币种", "归还日期", "制单日期", "制单人",
                                   "经 手 人", "备注", "审核日期", "审核人"},
                                  false,
                                  "行号|员工  |仓库名称  |货位  |物品编码      |物品名称        |规格           "
                                  "|单位|批次号  |库存数    |数量    |单价    |金额    |说明               |单据明细ID",
                                  LendingColumns, true, ToolPeriodSource::Module, ToolPeriodSource::Setting,
                                  true, true};
    return kind;
}

GJGH_S::GJGH_S(QWidget* parent) : ToolDocForm(toolKind(), parent) {}

#include "moc_GJGH_S.cpp"
