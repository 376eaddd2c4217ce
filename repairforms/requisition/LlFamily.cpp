/*
 * Builds the two constant descriptions that turn one shared form into a requisition or a return.
 * Each holds texts, grid columns, header boxes and print settings, and is made once, on the first
 * call of requisition() or stockReturn(). The grid titles and the column numbers describe the same
 * grid from two sides, so a column added or moved in one must be changed in the other. LlForm and
 * the printing read boxes and columns by role through these values instead of by fixed positions.
 */
#include "LlFamily.h"

#include <QStringList>

#include "DialogService.h"

namespace {

// One grid title and the number of spaces put after it; the padding sets the column's width.
struct LlTitle
{
    const char* text;
    int pad;
};

// Joins the padded titles with a bar: {"货位", 3} becomes 货位 with three spaces behind it. The
// position in the list is the column number, starting at 0.
QString llTitleList(std::initializer_list<LlTitle> titles)
{
    QStringList list;
    for (const LlTitle& t : titles)
        list << QString::fromUtf8(t.text) + QString(t.pad, QLatin1Char(' '));
    return list.join(QLatin1Char('|'));
}

// The values follow the member order of LlColumns, so they can't be reordered alone. The first is
// the column count, 26 for columns 0 to 25; -1 marks the spare columns and the order number, which
// a requisition lacks.
const LlColumns RequisitionColumns{26, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, 12, 13, 14, 15, 16, 17, 18,
                                   19, 20, 21, 22, 23, 24, 25, -1};
// Columns 12 to 15 are the four spares, which moves stock to 16 and quantity to 18. The source
// line is 28 and the order number 29, behind the batch flag at 27; there is no source kind.
const LlColumns ReturnColumns{30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 21, 22,
                              -1, 28, 23, 24, 25, 26, 27, 29};

LlFamily makeRequisition()
{
    LlFamily f;
    f.kind = LlFamily::Requisition;
    f.formName = QStringLiteral("Ll_S");
    f.errorTitle = QStringLiteral("SCLL_S");
    f.caption = QStringLiteral("配件领用单");
    f.importButton = QStringLiteral("选择维修单");
    f.titles = llTitleList({{"行号", 0}, {"仓库名称", 1}, {"货位", 3}, {"物品编码", 7}, {"物品名称", 12}, {"规格", 13},
                            {"单位", 5}, {"颜色", 2}, {"特性", 2}, {"尺寸", 2}, {" 图号", 6}, {"批次号", 2},
                            {"库存数", 4}, {"库存辅助数量", 0}, {"数量", 6}, {"辅助数量", 2}, {"单价", 8}, {"金额", 9},
                            {"备注", 20}, {"源单类型", 2}, {"源单单号", 2}, {"单据明细ID", 0}, {"含税单价", 0},
                            {"含税金额", 0}, {"实际金额", 0}, {"是否需批次管理", 0}});
    f.columns = RequisitionColumns;
    // The order matters to LlForm::buildControls: the first 11, up to Remark, go into the header
    // grid, and the last four into the row at the bottom.
    f.boxes = {LlBox::Number, LlBox::Date, LlBox::Order, LlBox::Plate, LlBox::Owner, LlBox::Warehouse,
               LlBox::Department, LlBox::Person, LlBox::Nature, LlBox::Currency, LlBox::Remark,
               LlBox::MakeDate, LlBox::Maker, LlBox::AuditDate, LlBox::Auditor};
    f.nature = LlBox::Nature;
    f.person = LlBox::Person;
    f.emptyNumberText = QStringLiteral("单据号为空，无法保存");
    f.emptyGridTitle = QStringLiteral("错误:");
    f.savedText = QStringLiteral("保存单据成功！");
    f.releaseIcon = DialogService::Exclamation;
    f.releaseTitle = QStringLiteral("提示:");
    f.printedBoxes = {LlBox::Number,     LlBox::Date,   LlBox::Order,    LlBox::Plate,    LlBox::Owner,
                      LlBox::Department, LlBox::Person, LlBox::Warehouse, LlBox::Nature,   LlBox::Currency,
                      LlBox::Maker,      LlBox::MakeDate, LlBox::Auditor, LlBox::AuditDate, LlBox::Remark};
    f.signatures = {QStringLiteral("领用人签字"), QStringLiteral("经办人签字")};
    f.funNumber = QStringLiteral("21");
    f.summary = QStringLiteral("生产领料");
    return f;
}

LlFamily makeReturn()
{
    LlFamily f;
    f.kind = LlFamily::Return;
    f.formName = QStringLiteral("LlT_S");
    f.errorTitle = QStringLiteral("ScLlT_S");
    f.caption = QStringLiteral("配件领用退料单");
    f.importButton = QStringLiteral("选择领用单");
    f.titles = llTitleList({{"行号", 0}, {"仓库名称", 4}, {"货位", 3}, {"物品编码", 7}, {"物品名称", 10}, {"规格", 11},
                            {"单位", 1}, {"颜色", 2}, {"特性", 2}, {"尺寸", 2}, {"  图号", 5}, {"批次号", 3},
                            {"空余1", 3}, {"空余2", 3}, {"空余3", 2}, {"空余4", 2}, {"库存数", 3}, {"库存辅助数量", 0},
                            {" 数量", 7}, {"辅助数量", 2}, {"单价", 8}, {"金额", 9}, {"说明", 4}, {"单据明细ID", 0},
                            {"含税单价", 2}, {"含税金额", 2}, {"实际金额", 3}, {"是否需批次管理", 0},
                            {"配件领用单号", 0}, {"维修单号", 0}});
    f.columns = ReturnColumns;
    // Here the header takes the first 7. Owner, the hidden nature box, stands behind them so that
    // it gets no place in the header.
    f.boxes = {LlBox::Number, LlBox::Date, LlBox::Warehouse, LlBox::Department, LlBox::Plate, LlBox::Currency,
               LlBox::Remark, LlBox::Owner, LlBox::MakeDate, LlBox::Maker, LlBox::AuditDate, LlBox::Auditor};
    // A return reuses two box indexes: Owner holds the nature and Plate the person. Code shared by
    // both families must go through nature and person, not through LlBox::Nature or LlBox::Person,
    // whose boxes don't exist here.
    f.nature = LlBox::Owner;
    f.person = LlBox::Plate;
    f.emptyNumberText = QStringLiteral("单据编号为空，无法保存");
    f.emptyGridTitle = QStringLiteral("提示:");
    f.savedText = QStringLiteral("保存单据成功!");
    f.releaseIcon = DialogService::NoIcon;
    f.printedBoxes = {LlBox::Number, LlBox::Date,     LlBox::Department, LlBox::Plate,     LlBox::Warehouse,
                      LlBox::Currency, LlBox::Maker, LlBox::MakeDate, LlBox::Auditor, LlBox::AuditDate, LlBox::Remark};
    // A return names no requisition or order in its header: its lines say what they give back.
    f.printedSources = {ReturnColumns.sourceLine, ReturnColumns.orderNumber};
    f.signatures = {QStringLiteral("退料人签字"), QStringLiteral("经办人签字")};
    f.funNumber = QStringLiteral("22");
    f.summary = QStringLiteral("配件领用退料");
    return f;
}

} // namespace

// Both arrays are indexed by LlBox and need exactly LlBox::Count entries, with an empty text for
// an absent box. Index 4 gives 车 牌 号 on a requisition and 退料人 on a return. An index outside the
// range gives an empty string. Some captions contain spaces for alignment.
QString LlFamily::boxCaption(int index) const
{
    static const char* const Requisition[] = {"仓库名称", "车主姓名", "领用单号", "领用部门", "车 牌 号", "领用日期", "单据性质",
                                              "维修单号", "领 用 人", "备注", "币种", "制单日期", "制单人", "审核日期", "审核人"};
    static const char* const Return[] = {"仓库名称", "单据性质", "退料单号", "退料部门", "退料人", "退料日期", "", "", "",
                                         "备注", "币种", "制单日期", "制单人", "审核日期", "审核人"};
    if (index < 0 || index >= LlBox::Count)
        return QString();
    return QString::fromUtf8(isRequisition() ? Requisition[index] : Return[index]);
}

const LlFamily& LlFamily::requisition()
{
    // A function-local static is built on first use and lives until the program ends, so a
    // reference to it stays valid.
    static const LlFamily family = makeRequisition();
    return family;
}

const LlFamily& LlFamily::stockReturn()
{
    static const LlFamily family = makeReturn();
    return family;
}
