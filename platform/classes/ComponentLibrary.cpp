#include "ComponentLibrary.h"

#include "LibraryFileCheck.h"

#include <QLibrary>

namespace {

using EntryPoint = void (*)(ClassRegistrar*);

QString bareName(const QString& classId)
{
    const qsizetype dot = classId.indexOf(QLatin1Char('.'));
    return dot < 0 ? classId : classId.mid(dot + 1);
}

} // namespace

std::unique_ptr<ComponentLibrary> ComponentLibrary::load(const QString& path, QString* error)
{
    // A file the loader would map past its end takes the process down instead of failing.
    if (const QString problem = LibraryFileCheck::problem(path); !problem.isEmpty()) {
        if (error)
            *error = QStringLiteral("无法加载组件库 %1：%2").arg(path, problem);
        return {};
    }
    // The QLibrary object is dropped once the entry point has run; the library itself stays loaded
    // for the rest of the process, as the factories it registered point into it.
    QLibrary library(path);
    if (!library.load()) {
        if (error)
            *error = QStringLiteral("无法加载组件库 %1：%2").arg(path, LibraryFileCheck::loaderReason(library.errorString()));
        return {};
    }
    const auto entryPoint = reinterpret_cast<EntryPoint>(library.resolve(entryPointName));
    if (!entryPoint) {
        if (error)
            *error = QStringLiteral("%1 不是组件库：它没有登记类的入口 %2").arg(path, QLatin1String(entryPointName));
        library.unload();
        return {};
    }
    std::unique_ptr<ComponentLibrary> component(new ComponentLibrary(path));
    entryPoint(component.get());
    return component;
}

void ComponentLibrary::add(const QString& classId, Factory factory)
{
    const QString id = classId.trimmed();
    if (id.isEmpty() || !factory)
        return;
    for (Entry& entry : m_entries) {
        if (entry.classId.compare(id, Qt::CaseInsensitive) == 0) {
            entry.factory = std::move(factory);
            return;
        }
    }
    m_entries.append({id, std::move(factory)});
}

ClassRegistrar::Factory ComponentLibrary::factory(const QString& classId) const
{
    const QString id = classId.trimmed();
    for (const Entry& entry : m_entries) {
        if (entry.classId.compare(id, Qt::CaseInsensitive) == 0)
            return entry.factory;
    }
    return {};
}

ClassRegistrar::Factory ComponentLibrary::factoryByIdOrName(const QString& classIdOrName) const
{
    if (Factory byId = factory(classIdOrName))
        return byId;
    const QString name = classIdOrName.trimmed();
    for (const Entry& entry : m_entries) {
        if (bareName(entry.classId).compare(name, Qt::CaseInsensitive) == 0)
            return entry.factory;
    }
    return {};
}
