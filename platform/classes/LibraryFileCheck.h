#pragma once

#include <QString>

// Whether a file is a whole shared library that the system loader can map for this process.
//
// The loader maps each segment that the program headers name straight from the file; a segment
// reaching past the end of a file cut short is mapped all the same, and the first touch of that
// part ends the process with SIGBUS. So before a library is loaded its header and program headers
// are read and every segment with file contents must lie within the file. Other faults of a
// library (a missing dependency, an unknown machine) the loader reports itself without harm.
namespace LibraryFileCheck {

// Empty when the file may be handed to the loader; otherwise why not.
QString problem(const QString& path);

// Why the system loader refused a file that passed the check, in the program's words, from the
// loader's own message (a dependency or symbol it lacks, a library of another machine …); a
// message of another kind is given whole.
QString loaderReason(const QString& loaderText);

} // namespace LibraryFileCheck
