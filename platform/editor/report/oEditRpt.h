#pragma once

#include "ReportEditor.h"

// The editor of query programs (program type 103) when they open in a tab of the main window.
class oEditRpt : public ReportEditor
{
    Q_OBJECT

public:
    explicit oEditRpt(QWidget* parent = nullptr);

    // True when the report is running; a failure is reported as errmessage.
    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID, const QString& Caption, ParameterCollection* cParameters);
};
