#pragma once

#include <QString>

#include "NumberDomain.h"

class GridColumnSetup;
class SystemObject;

// The decimals the settings of section "system" give the kinds of numbers: "xsnumber"
// quantities, "xsweight" auxiliary quantities, "xsprice" prices, "xswbje" amounts. A number
// column shows them through its format and takes no more when typed.
namespace NumberSettings {

// 0 to 4; 0 for a setting that is missing or no number.
int decimals(const SystemObject* system, const char* setting);

// A right-aligned number column whose format ("###", "###." and one "#" per decimal) and typed
// decimals follow `setting`, taking what `domain` means (rounded once to those decimals where the
// domain rounds).
void setUpColumn(GridColumnSetup* setup, const SystemObject* system, const char* setting, const NumberDomain& domain);

}  // namespace NumberSettings
