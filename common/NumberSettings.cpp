/*
 * Turns a stored decimals setting into the display format and the typing limit of a numeric grid
 * column, both taken from one reading so that they agree.
 */
#include "NumberSettings.h"

#include "EditTextRules.h"
#include "GridColumnSetup.h"
#include "SystemObject.h"

namespace NumberSettings {

int decimals(const SystemObject* system, const char* setting)
{
    if (!system)
        return 0;
    const int read = SystemSettings::leadingNumber(system->Setting(QString::fromLatin1(setting), QStringLiteral("system")).Value());
    // Clamped at both ends, so a negative or oversized setting still gives a usable count.
    return qBound(0, read, int(Money::decimals));
}

void setUpColumn(GridColumnSetup* setup, const SystemObject* system, const char* setting, const NumberDomain& domain)
{
    const int digits = decimals(system, setting);
    setup->setAlignment(GridColumnSetup::AlignRight);
    setup->setDataType(EditTextRules::TypeDouble);
    // Two decimals give "###.##"; zero drops the point as well.
    setup->setFormat(digits == 0 ? QStringLiteral("###") : QStringLiteral("###.") + QString(digits, QLatin1Char('#')));
    setup->setDomain(domain.withDecimals(digits));
}

}  // namespace NumberSettings
