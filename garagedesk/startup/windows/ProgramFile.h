#pragma once

#include <QString>
#include <QVersionNumber>

// What the program file says of itself, as an installed program's version information does: the
// build's version (the project version the build was configured with) and its description.
namespace ProgramFile {

QVersionNumber version();
QString description();

} // namespace ProgramFile
