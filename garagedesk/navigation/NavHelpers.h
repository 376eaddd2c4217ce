#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStyle>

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

// The application style's standard picture, decoded once per style rather than on every window
// load: the style reads it from a compressed image each time it is asked.
QIcon StyleIcon(QStyle::StandardPixmap which);

// The picture in a file, decoded once while the file keeps its size and modification time and
// the caller's version of its contents (a digest, when the caller wrote the file); menu icons and
// pilot pictures are shown again on every window load. Null when it is no picture.
QPixmap FilePicture(const QString& path, const QByteArray& version = QByteArray());

}  // namespace NavHelpers
