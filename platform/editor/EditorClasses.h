#pragma once

class ClassRegistrar;

// Registers the editor classes under their class identifiers ("vqEdit.oedit" and the others).
// The program calls it once at start with ClassRegistry::instance(); tests call it the same way.
// Calling it again replaces the factories with the same ones.
void registerEditorClasses(ClassRegistrar& registrar);
