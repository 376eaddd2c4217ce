/*
 * Binds oedit to its identifier, then lets the report editors add theirs.
 */
#include "EditorClasses.h"

#include "ClassRegistrar.h"
#include "ReportEditorClasses.h"
#include "oedit.h"

void registerEditorClasses(ClassRegistrar& registrar)
{
    registrar.add<oedit>(QStringLiteral("vqEdit.oedit"));
    registerReportEditorClasses(registrar);
}
