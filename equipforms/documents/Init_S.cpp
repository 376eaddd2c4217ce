/*
 * Registers the form for opening quantities and describes it to ToolDocForm as a document without
 * a warehouse.
 */
#include "Init_S.h"

#include "EquipFormsClasses.h"

EQUIPFORMS_CLASS(Init_S);

const ToolDocKind& Init_S::toolKind()
{
    // Both sources are AtInit, so periodOf returns the period that initDocument stored; it must
    // have run before a period is asked for.
    static const ToolDocKind kind{"Init_S", "员工工具初始化",
                                  {nullptr, "单据性质", "初始化号", "借入部门", "币种", "操作日期", "制单日期", "制单人",
                                   "经 手 人", "备注", "审核日期", "审核人"},
                                  true,
                                  "行号|员工  |物品编码      |物品名称        |规格           "
                                  "|单位|批次号  |原期初数  |现期初数  |调整数    |说明               |单据明细ID",
                                  OpeningColumns, false, ToolPeriodSource::AtInit, ToolPeriodSource::AtInit,
                                  false, false, NumberDomains::Any};
    return kind;
}

Init_S::Init_S(QWidget* parent) : ToolDocForm(toolKind(), parent) {}

#include "moc_Init_S.cpp"
