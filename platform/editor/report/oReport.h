#pragma once

#include "ReportEditor.h"

// The editor of report programs (program type 101), in a tab or a separate window.
class oReport : public ReportEditor
{
    Q_OBJECT

public:
    explicit oReport(QWidget* parent = nullptr);

    // True when the report is running; a failure is reported as errmessage.
    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID, const QString& Caption, ParameterCollection* cParameters);
};
