#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "CommandLineOption.h"

// Parser of key=value option texts: the program's own command line and the options that each
// program row carries (xt_objects.progCommandLine).
//
// Options are separated by blanks or ";". A value may be quoted with " or ' (a doubled quote
// inside stands for one), so it can hold blanks, ";" or "="; blanks around "=" are allowed.
// An option without "=" is a switch with an empty value. A leading "/", "-" or "--" on a name is
// dropped, so "/s", "-s" and "s" are the same switch.
class CommandLine
{
public:
    void Parse(const QString& text);
    // The program's arguments as the system split them (without the program itself); each
    // argument is one option.
    void Parse(const QStringList& arguments);
    void Clear();

    // Names are matched exactly by default; with Flag set, lookups by name ignore case (the
    // program's own command line, typed by people).
    bool Flag() const { return m_ignoreCase; }
    void setFlag(bool ignoreCase) { m_ignoreCase = ignoreCase; }

    int Count() const { return int(m_options.size()); }
    // The option of that name (the last one when a name is given twice).
    CommandLineOption Item(const QString& name) const;
    CommandLineOption Item(int position) const;  // 1-based
    bool Exists(const QString& name) const { return Item(name).Exists(); }

private:
    void addOption(const QString& text, int equalsAt);

    QVector<CommandLineOption> m_options;
    bool m_ignoreCase = false;
};
