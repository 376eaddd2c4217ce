/*
 * Member levels need nothing beyond the base picker: the constructor names the table and its
 * columns, and CodeNamePicker does the rest.
 */
#include "SelHyjb.h"

#include "MasterFormsClasses.h"

MASTERFORMS_CLASS(SelHyjb);

SelHyjb::SelHyjb(QWidget* parent)
    : CodeNamePicker(QStringLiteral("SelHyjb"), QStringLiteral("会员级别"),
                     {QStringLiteral("PDMHyjb"), QStringLiteral("会员级别ID"), QStringLiteral("级别编号"),
                      QStringLiteral("级别名称"), QStringLiteral("级别编号")},
                     parent)
{
}

#include "moc_SelHyjb.cpp"
