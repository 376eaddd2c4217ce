#pragma once

#include <QString>
#include <QStringList>

class NavTreeView;

// Small operations that the tree build and the menu-bar build share.
namespace NavHelpers {

// True when some node of the tree has exactly this key (letter case counts).
bool NodeExists(const NavTreeView& tree, const QString& key);

// The distinct names that stand between "[" and "]" in the text, in the order they first appear,
// as elements 1 to n; element 0 holds n as decimal digits. Names compare exactly.
QStringList ParseBracketCodes(const QString& text);

// The leading whole number of a text after blanks (a sign allowed), 0 when there is none; the
// "number value" of menu flags and settings.
int NumberValue(const QString& text);

}  // namespace NavHelpers
