/*
 * Turns plug-in failures into exceptions and makes plug-in objects through the class registry,
 * leaving each new object owned by the caller's holder.
 */
#include "PluginObjects.h"

#include "ClassRegistry.h"

namespace PluginObjects {

void fail(const QString& description)
{
    throw std::runtime_error(description.toStdString());
}

// The returned pointer is only borrowed from holder and dies when holder is reset or destroyed.
QObject* createByClassId(const QString& classId, std::unique_ptr<QObject>& holder)
{
    ClassRegistry& registry = ClassRegistry::instance();
    QString error;
    if (!registry.isRegistered(classId))
        fail(QStringLiteral("类 %1 未注册").arg(classId));
    holder.reset(registry.create(classId, nullptr, &error));
    if (!holder)
        fail(error);
    return holder.get();
}

QObject* createFromRegistryOrFile(const QString& filePath, const QString& classId, const QString& className,
                                  bool* registered, std::unique_ptr<QObject>& holder)
{
    ClassRegistry& registry = ClassRegistry::instance();
    *registered = registry.isRegistered(classId);
    // A registered class that cannot be made throws here; the library file is not tried as a
    // second way.
    if (*registered)
        return createByClassId(classId, holder);
    QString error;
    holder.reset(registry.createFromFile(filePath, className, nullptr, &error));
    if (!holder)
        fail(error);
    return holder.get();
}

} // namespace PluginObjects
