/*
 * Forwards its start arguments unchanged to the shared startReport, which replaces an empty
 * caption with the program's name.
 */
#include "oEditRpt.h"

oEditRpt::oEditRpt(QWidget* parent) : ReportEditor(parent)
{
    setObjectName(QStringLiteral("oEditRpt"));
}

bool oEditRpt::Ux_Init(SystemObject* pcSystem, int ProgID, const QString& Caption, ParameterCollection* cParameters)
{
    return startReport(pcSystem, ProgID, Caption, cParameters);
}

#include "moc_oEditRpt.cpp"
