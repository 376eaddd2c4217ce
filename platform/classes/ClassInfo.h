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
