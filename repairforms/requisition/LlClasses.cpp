/*
 * Passes Ll_S and LlT_S to REPAIRFORMS_CLASS and compiles their moc code.
 */
#include "LlT_S.h"
#include "Ll_S.h"
#include "RepairFormsClasses.h"

REPAIRFORMS_CLASS(Ll_S);
REPAIRFORMS_CLASS(LlT_S);

#include "moc_LlT_S.cpp"

#include "moc_Ll_S.cpp"
