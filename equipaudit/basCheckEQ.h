#pragma once

class SystemObject;

// The period after plOldKj: December goes on to January of the next year (202512 gives 202601).
int dfGetNewKj(int plOldKj);

// The whole-number value of a system setting (section "system"); 0 when it is empty or no number.
int eqSystemNumber(const SystemObject* system, const char* key);
