#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One class that a plug-in file holds.
struct ClassEntry
{
    QString name;     // the bare class name, as the file spells it
    QString classId;  // "<library>.<class>"
};

// Lists the classes a plug-in file holds; false when the file cannot be used as a plug-in
// (Entries untouched).
bool ListTypeLibClasses(const QString& DllPath, QList<ClassEntry>& Entries);
// A new object of the named class straight from the file, without any registration; the class
// is named by its bare name or its identifier, in any letter case. nullptr when the file or
// the class cannot be used; the caller owns the object.
QObject* CreateObjectFromFile(const QString& DllPath, const QString& ClassName, QString* error = nullptr);
