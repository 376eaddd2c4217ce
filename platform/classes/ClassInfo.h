#pragma once

#include <QString>
#include <QStringList>

// One class that a component library or plug-in file serves.
struct ClassInfo
{
    QString classId;        // "<library>.<class>", as the library registers it
    QString libraryName;    // the part before the first point
    QString className;      // the part after the first point
    QStringList interfaces; // the interface ids asked about that an instance answers to, in the order asked
};

// Class identifiers compare without regard to case or surrounding blanks: every table of them is
// keyed by this form.
inline QString foldedClassId(const QString& classId)
{
    return classId.trimmed().toCaseFolded();
}
