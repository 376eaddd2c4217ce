#pragma once

#include "ReportEditor.h"

// The editor of report-editing programs (program type 102); its caption is the program's name.
class oeditrpt : public ReportEditor
{
    Q_OBJECT

public:
    explicit oeditrpt(QWidget* parent = nullptr);

    // True when the report is running; a failure is reported as errmessage.
    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID, ParameterCollection* cParameters);
};
