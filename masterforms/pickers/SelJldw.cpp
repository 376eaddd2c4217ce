/*
 * Units of measure rely on the base picker for listing and look-up; only the table, its columns
 * and the import name are given here.
 */
#include "SelJldw.h"

#include "MasterFormsClasses.h"

MASTERFORMS_CLASS(SelJldw);

SelJldw::SelJldw(QWidget* parent)
    : CodeNamePicker(QStringLiteral("SelJldw"), QStringLiteral("计量单位"),
                     {QStringLiteral("pdmjldw"), QStringLiteral("计量单位ID"), QStringLiteral("计量单位编码"),
                      QStringLiteral("计量单位"), QStringLiteral("编码")},
                     parent)
{
}

#include "moc_SelJldw.cpp"
