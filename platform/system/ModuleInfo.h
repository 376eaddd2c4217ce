#pragma once

#include <QString>

// The accounting state of one module: the current period (YYYYMM, 0 when none), the last closed
// period and the closing day, from the settings "period", "jzperiod" and "jzdate" of the module's
// section, or of section "system" where the module has none of its own.
class ModuleInfo
{
public:
    ModuleInfo() = default;
    ModuleInfo(const QString& moduleCode, int currentPeriod, int lastClosedPeriod, int closingDay)
        : m_moduleCode(moduleCode), m_currentPeriod(currentPeriod), m_lastClosedPeriod(lastClosedPeriod),
          m_closingDay(closingDay) {}

    QString ModuleCode() const { return m_moduleCode; }
    int CurrentPeriod() const { return m_currentPeriod; }
    int LastClosedPeriod() const { return m_lastClosedPeriod; }
    int ClosingDay() const { return m_closingDay; }

private:
    QString m_moduleCode;
    int m_currentPeriod = 0;
    int m_lastClosedPeriod = 0;
    int m_closingDay = 0;
};
