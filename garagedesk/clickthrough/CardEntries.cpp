#include "CardEntries.h"

#include "EditTextRules.h"
#include "TextBoxSetup.h"
#include "jqTxt_S.h"

#include <QDate>
#include <QHash>
#include <QWidget>

namespace {

// Lookups take a name of the demonstration rows (owner, contact type, member card); codes and
// names are new, so that the duplicate checks pass.
const QHash<int, QList<CardEntry>>& known()
{
    static const QHash<int, QList<CardEntry>> entries{
        {200021, {{QStringLiteral("jqTxt(0)"), QStringLiteral("张伟")}, {QStringLiteral("jqTxt(1)"), QStringLiteral("浙A9T001")}}},
        // A customer comes with at least one vehicle: a plate in the first line of its grid.
        {200045, {{QStringLiteral("jqTxt(0)"), QStringLiteral("个人客户")}, {QStringLiteral("jqTxt(1)"), QStringLiteral("T9001")},
                  {QStringLiteral("jqTxt(2)"), QStringLiteral("测试客户")}, {QStringLiteral("jqGrid"), QStringLiteral("浙A9T002"), 1}}},
        {200046, {{QStringLiteral("jqTxt(0)"), QStringLiteral("供应商")}, {QStringLiteral("jqTxt(1)"), QStringLiteral("T9002")},
                  {QStringLiteral("jqTxt(2)"), QStringLiteral("测试供应商")}, {QStringLiteral("jqGrid"), QStringLiteral("浙A9T003"), 1}}},
        {200047, {{QStringLiteral("jqTxt(0)"), QStringLiteral("外协加工厂家")}, {QStringLiteral("jqTxt(1)"), QStringLiteral("T9003")},
                  {QStringLiteral("jqTxt(2)"), QStringLiteral("测试加工厂")}, {QStringLiteral("jqGrid"), QStringLiteral("浙A9T004"), 1}}},
        // A product of the category the list shows: the card proposes its code.
        {200020, {{QStringLiteral("jqTxt(2)"), QStringLiteral("测试产品")}}},
        {200060, {{QStringLiteral("jqT(3)"), QStringLiteral("09")}, {QStringLiteral("jqT(0)"), QStringLiteral("测试级别")}}},
        // A repair order for a vehicle of the master data: its owner and member come with it.
        {500005, {{QStringLiteral("jqTxt(3)"), QStringLiteral("浙A12345")}, {QStringLiteral("jqTxt(13)"), QStringLiteral("56800")}}},
        // A quotation for a fleet vehicle of the demonstration set, booked in for its service.
        {500052, {{QStringLiteral("jqTxt(3)"), QStringLiteral("浙A88001")}, {QStringLiteral("jqTxt(13)"), QStringLiteral("128500")},
                  {QStringLiteral("jqTxt(14)"), QStringLiteral("刘洋")}}},
        // A part of the demonstration set drawn from (or given back to) the parts warehouse.
        {500012, {{QStringLiteral("jqTxt(0)"), QStringLiteral("配件仓库")}, {QStringLiteral("jqGrid"), QStringLiteral("FD001"), 3}}},
        {500016, {{QStringLiteral("jqTxt(0)"), QStringLiteral("配件仓库")}, {QStringLiteral("jqGrid"), QStringLiteral("FD001"), 3}}},
        // A claim against a supplier of the demonstration set.
        {500058, {{QStringLiteral("jqTxt(2)"), QStringLiteral("华南汽配有限公司")}}},
        {200061, {{QStringLiteral("jqTxt(0)"), QStringLiteral("88000001")}, {QStringLiteral("jqTxt(3)"), QStringLiteral("100")}}},
        {200062, {{QStringLiteral("jqTxt(0)"), QStringLiteral("88000001")}, {QStringLiteral("jqTxt(3)"), QStringLiteral("1")}}},
        // Tool documents: a tool of the demonstration set for a mechanic, from and back to the tool store.
        {320020, {{QStringLiteral("jqTxt(0)"), QStringLiteral("配件仓库")}, {QStringLiteral("jqGrid"), QStringLiteral("王晓明"), 1},
                  {QStringLiteral("jqGrid"), QStringLiteral("GJ003"), 4}, {QStringLiteral("jqGrid"), QStringLiteral("1"), 10}}},
        {320021, {{QStringLiteral("jqTxt(0)"), QStringLiteral("配件仓库")}, {QStringLiteral("jqGrid"), QStringLiteral("王晓明"), 1},
                  {QStringLiteral("jqGrid"), QStringLiteral("配件仓库"), 2}, {QStringLiteral("jqGrid"), QStringLiteral("GJ001"), 4},
                  {QStringLiteral("jqGrid"), QStringLiteral("1"), 10}}},
        {320022, {{QStringLiteral("jqGrid"), QStringLiteral("王晓明"), 1}, {QStringLiteral("jqGrid"), QStringLiteral("GJ001"), 2},
                  {QStringLiteral("jqGrid"), QStringLiteral("1"), 7}}},
        {320024, {{QStringLiteral("jqGrid"), QStringLiteral("赵建国"), 1}, {QStringLiteral("jqGrid"), QStringLiteral("GJ003"), 2},
                  {QStringLiteral("jqGrid"), QStringLiteral("1"), 8}}},
    };
    return entries;
}

QString plausible(const TextBoxSetup& setup)
{
    if (setup.DataType() == EditTextRules::TypeDate)
        return QDate::currentDate().toString(Qt::ISODate);
    if (EditTextRules::isNumberType(setup.DataType()))
        return QStringLiteral("1");
    return QStringLiteral("测试");
}

} // namespace

QString CardEntries::refusalOnSave(int progId)
{
    // A member without points cannot exchange any; a dispatch is written for an order chosen in the
    // order picker, which a new dispatch has not yet: the forms refuse, and say so.
    if (progId == 200062)
        return QStringLiteral("可用积分为零不能兑换");
    // A settlement is made from a repair order, which the repair-order list's 结算 hands over.
    if (progId == 500013)
        return QStringLiteral("请选择要结算的车辆维修单!");
    return progId == 500042 ? QStringLiteral("请先选择要派工的维修单!") : QString();
}

QList<CardEntry> CardEntries::of(int progId, const QWidget* form)
{
    if (known().contains(progId))
        return known().value(progId);
    QList<CardEntry> entries;
    if (!form)
        return entries;
    for (const jqTxt_S* box : form->findChildren<jqTxt_S*>()) {
        if (box->Setup() && box->Setup()->Required() && box->Text().trimmed().isEmpty())
            entries.append({box->objectName(), plausible(*box->Setup())});
    }
    return entries;
}
