#include "SelBm.h"

#include "MasterFormsClasses.h"

MASTERFORMS_CLASS(SelBm);

SelBm::SelBm(QWidget* parent)
    : CodeNamePicker(QStringLiteral("SelBm"), QStringLiteral("部门"),
                     {QStringLiteral("pdmbm"), QStringLiteral("部门ID"), QString(), QStringLiteral("部门名称"), QString()},
                     parent)
{
}
