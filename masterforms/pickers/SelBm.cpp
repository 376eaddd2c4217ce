/*
 * Adapts the code-and-name picker to a table that holds two kinds of rows. Title, import name,
 * column heading and SQL condition all follow from kindAsked, which reads the caller's parameter
 * afresh each time, so they agree without any stored state.
 */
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

// The number is compared before it is cast, so 1.5 counts as neither kind and gives 0, whereas a
// plain cast would turn it into 1.
int SelBm::kindAsked() const
{
    const double kind = ValueConverter::leadingNumber(parameterText(QStringLiteral("pdmbmzzlx")));
    return kind == Departments || kind == Warehouses ? int(kind) : 0;
}

bool SelBm::Refresh()
{
    setWindowTitle(kindAsked() == Warehouses ? QStringLiteral("仓库") : QStringLiteral("部门"));
    return CodeNamePicker::Refresh();
}

QString SelBm::importedList() const
{
    return kindAsked() == Warehouses ? QStringLiteral("仓库") : QStringLiteral("部门");
}

QList<ListPicker::Column> SelBm::columns() const
{
    if (kindAsked() == Warehouses)
        return {{QStringLiteral("部门名称"), QStringLiteral("仓库名称")}};
    return CodeNamePicker::columns();
}

// The value is added only together with the condition that names :kind; for kind 0 both are left
// out and the rows of both kinds stay in.
QString SelBm::narrowing(QVariantMap& values) const
{
    const int kind = kindAsked();
    if (kind == 0)
        return QString();
    values.insert(QStringLiteral("kind"), kind);
    return QStringLiteral("组织类型=:kind");
}

#include "moc_SelBm.cpp"
