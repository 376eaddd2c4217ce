#pragma once

#include <QString>

// One system setting (a row of xt_accinformation): Value is its text, empty when the setting has
// none; DisplayText is the shown text of a coded value and falls back to the value.
class Setting
{
public:
    Setting() = default;
    Setting(const QString& section, const QString& key, const QString& value, const QString& displayText,
            bool exists)
        : m_section(section), m_key(key), m_value(value), m_displayText(displayText), m_exists(exists) {}

    QString Section() const { return m_section; }
    QString Key() const { return m_key; }
    QString Value() const { return m_value; }
    QString DisplayText() const { return m_displayText.isEmpty() ? m_value : m_displayText; }
    bool Exists() const { return m_exists; }

private:
    QString m_section;
    QString m_key;
    QString m_value;
    QString m_displayText;
    bool m_exists = false;
};
