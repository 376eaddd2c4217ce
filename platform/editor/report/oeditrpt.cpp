/*
 * Passes startReport an empty caption, which makes it title the window with the program's name.
 */
#include "oeditrpt.h"

oeditrpt::oeditrpt(QWidget* parent) : ReportEditor(parent)
{
    setObjectName(QStringLiteral("oeditrpt"));
}

bool oeditrpt::Ux_Init(SystemObject* pcSystem, int ProgID, ParameterCollection* cParameters)
{
    return startReport(pcSystem, ProgID, QString(), cParameters);
}

#include "moc_oeditrpt.cpp"
