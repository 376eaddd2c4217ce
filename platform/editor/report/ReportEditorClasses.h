#pragma once

class ClassRegistrar;

// Registers the report editors and the alert editor under their class identifiers, and installs
// the print preview as the editors' way to show and print print-data files. registerEditorClasses() calls it.
void registerReportEditorClasses(ClassRegistrar& registrar);
