#pragma once

#include <QString>

// One option of a CommandLine, or the answer for a name that was not given (Exists() false).
class CommandLineOption
{
public:
    CommandLineOption() = default;
    CommandLineOption(const QString& name, const QString& value, bool exists)
        : m_name(name), m_value(value), m_exists(exists)
    {
    }

    bool Exists() const { return m_exists; }
    QString Name() const { return m_name; }    // as written (prefix "/", "-" or "--" removed)
    QString Value() const { return m_value; }  // empty for a switch without "="

private:
    QString m_name;
    QString m_value;
    bool m_exists = false;
};
