/*
 * Passes requests about plug-in files on to the shared ClassRegistry.
 */
#include "modCreateObj.h"

#include "ClassRegistry.h"

bool ListTypeLibClasses(const QString& DllPath, QList<ClassEntry>& Entries)
{
    QString error;
    const QList<ClassInfo> classes = ClassRegistry::instance().listClasses(DllPath, {}, &error);
    // The error text decides, not the count: an empty list without an error yields true and
    // appends nothing.
    if (!error.isEmpty())
        return false;
    for (const ClassInfo& info : classes)
        Entries.append({info.className, info.classId});
    return true;
}

QObject* CreateObjectFromFile(const QString& DllPath, const QString& ClassName, QString* error)
{
    return ClassRegistry::instance().createFromFile(DllPath, ClassName, nullptr, error);
}
