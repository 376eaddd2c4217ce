/*
 * Steps an accounting period forward and reads numeric system settings for the auditors.
 */
#include "basCheckEQ.h"

#include "Setting.h"
#include "SystemObject.h"
#include "SystemSettings.h"

int dfGetNewKj(int plOldKj)
{
    // Adding 89 is one year up (100) and eleven months back.
    return plOldKj % 100 == 12 ? plOldKj + 89 : plOldKj + 1;
}

int eqSystemNumber(const SystemObject* system, const char* key)
{
    if (!system)
        return 0;
    return SystemSettings::leadingNumber(system->Setting(QString::fromLatin1(key), QStringLiteral("system")).Value());
}
