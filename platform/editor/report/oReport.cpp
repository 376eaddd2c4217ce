/*
 * Adds only an object name and a Ux_Init that leaves the whole start sequence to startReport.
 */
#include "oReport.h"

oReport::oReport(QWidget* parent) : ReportEditor(parent)
{
    setObjectName(QStringLiteral("oReport"));
}

bool oReport::Ux_Init(SystemObject* pcSystem, int ProgID, const QString& Caption, ParameterCollection* cParameters)
{
    return startReport(pcSystem, ProgID, Caption, cParameters);
}

#include "moc_oReport.cpp"
