/*
 * Relies on startReport for the whole start, so Ux_Init returns false whenever that start fails.
 */
#include "oquery.h"

oquery::oquery(QWidget* parent) : ReportEditor(parent)
{
    setObjectName(QStringLiteral("oquery"));
}

bool oquery::Ux_Init(SystemObject* pcSystem, int ProgID, const QString& Caption, ParameterCollection* cParameters)
{
    return startReport(pcSystem, ProgID, Caption, cParameters);
}

#include "moc_oquery.cpp"
