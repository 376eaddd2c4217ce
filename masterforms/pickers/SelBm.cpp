#include "SelBm.h"

#include "MasterFormsClasses.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelBm);

namespace {

constexpr int Departments = 1;
constexpr int Warehouses = 2;

} // namespace

SelBm::SelBm(QWidget* parent)
    : CodeNamePicker(QStringLiteral("SelBm"), QStringLiteral("部门"),
                     {QStringLiteral("pdmbm"), QStringLiteral("部门ID"), QString(), QStringLiteral("部门名称"), QString()},
                     parent)
{
}

QString SelBm::narrowing(QVariantMap& values) const
{
    const double kind = ValueConverter::leadingNumber(parameterText(QStringLiteral("pdmbmzzlx")));
    if (kind != Departments && kind != Warehouses)
        return QString();
    values.insert(QStringLiteral("kind"), int(kind));
    return QStringLiteral("组织类型=:kind");
}
