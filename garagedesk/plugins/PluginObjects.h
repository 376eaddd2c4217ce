#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <stdexcept>

// Creating and calling the objects of the plug-in folder. A plug-in's code may throw; the windows
// that list and drive plug-ins turn every such failure into a text for their log lines.
namespace PluginObjects {

// Runs work; the description of what it threw, empty when it returned.
template <class Work>
QString guarded(Work&& work)
{
    try {
        work();
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

[[noreturn]] void fail(const QString& description);

// An object of the class by its class identifier, through the registry only (no file is named):
// throws when the class is not registered, cannot be made or offers no Interface.
template <class Interface>
Interface* createRegistered(const QString& classId, std::unique_ptr<QObject>& holder);

// The add-on runner's way: by class identifier when the registry knows it (*registered true),
// else straight from the library file by the class's name (*registered false). Throws when
// neither gives an object.
QObject* createFromRegistryOrFile(const QString& filePath, const QString& classId, const QString& className,
                                  bool* registered, std::unique_ptr<QObject>& holder);

QObject* createByClassId(const QString& classId, std::unique_ptr<QObject>& holder);

template <class Interface>
Interface* as(QObject* object, const QString& classId)
{
    auto* result = qobject_cast<Interface*>(object);
    if (!result)
        fail(QStringLiteral("%1 不提供所需的接口").arg(classId));
    return result;
}

template <class Interface>
Interface* createRegistered(const QString& classId, std::unique_ptr<QObject>& holder)
{
    return as<Interface>(createByClassId(classId, holder), classId);
}

} // namespace PluginObjects
