/*
 * Translates interface names to ids, then walks the plug-in files and hands the step one match per
 * class and wanted interface. Matches are delivered while the scan runs, so those handed over
 * before a failure have already been acted on. The outcome tells the caller whether the walk
 * reached its end.
 */
#include "PluginScan.h"

#include "ClassRegistry.h"
#include "InterfaceIds.h"
#include "PluginObjects.h"
#include "PluginRunner.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

QString PluginScan::iidOf(const QString& interfaceName)
{
    for (const InterfaceId& id : interfaceIds()) {
        if (interfaceName == QLatin1String(id.name))
            return QString::fromLatin1(id.iid);
    }
    return {};
}

PluginScan::Outcome PluginScan::run(const QStringList& interfaceNames, const Step& step)
{
    ClassRegistry& registry = ClassRegistry::instance();
    QStringList iids;
    // Keeps iids parallel to interfaceNames: index i means the same interface in both lists below.
    for (const QString& name : interfaceNames)
        iids.append(iidOf(name));
    const QDir programFolder(registry.programFolder());

    Outcome outcome;
    for (const QString& file : PluginFiles()) {
        outcome.file = QFileInfo(file).fileName();
        // One guard covers the listing and the steps, so either kind of failure stops the scan
        // with outcome.file still naming this file.
        const QString failure = PluginObjects::guarded([&] {
            QString error;
            const QList<ClassInfo> classes = registry.listClasses(file, iids, &error);
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
            for (const ClassInfo& info : classes) {
                for (int i = 0; i < interfaceNames.size(); ++i) {
                    if (!info.interfaces.contains(iids.at(i)))
                        continue;
                    step({file, programFolder.relativeFilePath(file), info.classId.trimmed(),
                          info.className.trimmed(), interfaceNames.at(i)});
                }
            }
        });
        if (!failure.isEmpty()) {
            outcome.complete = false;
            outcome.error = failure;
            return outcome;
        }
    }
    outcome.file.clear();
    return outcome;
}
