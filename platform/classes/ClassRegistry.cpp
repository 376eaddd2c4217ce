/*
 * Resolves a class identifier to a factory and makes the object from it. A request looks first
 * among the factories added in this process, then asks the store which library serves the class.
 * Library access goes through loadLibrary, which lets the policy judge the path, reuses a library
 * already loaded and otherwise loads it, running its entry point. Registering, listing and
 * creating from a file start at that same step but pass over the process factories. Errors are
 * written where they arise, so callers hand a failure on without rewording it.
 */
#include "ClassRegistry.h"

#include "ComponentLibrary.h"

namespace {

// Lets a failing path set the message and return in one statement; the text is dropped when the
// caller passed no `error`. A result not given is T's empty value: nullptr or an empty list.
template <class T>
T fail(QString* error, const QString& text, T result = T())
{
    if (error)
        *error = text;
    return result;
}

QObject* instantiate(const ClassRegistrar::Factory& factory, const QString& classId, QObject* parent,
                     QString* error)
{
    QObject* object = factory(parent);
    if (!object) {
        // ClassRegistrar::make refuses a widget under a parent that is no widget, so with such a
        // parent the message adds that hint.
        const bool widgetParentMissing = parent && !parent->isWidgetType();
        return fail<QObject*>(error, QStringLiteral("无法创建类 %1%2。")
                                         .arg(classId, widgetParentMissing
                                                           ? QStringLiteral("（窗口部件只能放在窗口部件里）")
                                                           : QString()));
    }
    if (error)
        error->clear();
    return object;
}

// Splits at the first point: "repairforms.Qx_Add" gives the library "repairforms" and the class
// "Qx_Add". An identifier without a point leaves the library name empty and is the class name
// whole.
ClassInfo describe(const QString& classId)
{
    ClassInfo info;
    info.classId = classId;
    const qsizetype dot = classId.indexOf(QLatin1Char('.'));
    info.libraryName = dot < 0 ? QString() : classId.left(dot).trimmed();
    info.className = (dot < 0 ? classId : classId.mid(dot + 1)).trimmed();
    return info;
}

} // namespace

// Constructor and destructor are defined here because the header only declares ComponentLibrary,
// and the map's unique_ptr needs the complete type to delete it.
ClassRegistry::ClassRegistry() = default;
ClassRegistry::~ClassRegistry() = default;

ClassRegistry& ClassRegistry::instance()
{
    // Never destroyed: objects made by loaded libraries may outlive any static destruction order.
    static auto* registry = new ClassRegistry;
    return *registry;
}

void ClassRegistry::setProgramFolder(const QString& path)
{
    m_policy.setProgramFolder(path);
}

QString ClassRegistry::programFolder() const
{
    return m_policy.programFolder();
}

QString ClassRegistry::pluginFolder() const
{
    return m_policy.pluginFolder();
}

QStringList ClassRegistry::allowedFolders() const
{
    return m_policy.allowedFolders();
}

void ClassRegistry::allowFile(const QString& path)
{
    m_policy.allowFile(path);
}

// A blank identifier or an empty factory is ignored without notice; adding an identifier again, in
// whatever letter case, replaces its factory.
void ClassRegistry::add(const QString& classId, Factory factory)
{
    if (!classId.trimmed().isEmpty() && factory)
        m_factories.insert(foldedClassId(classId), std::move(factory));
}

bool ClassRegistry::isRegistered(const QString& classId)
{
    if (m_factories.contains(foldedClassId(classId)))
        return true;
    const QString library = store().libraryOf(classId);
    // The library is not loaded for this answer, so create can still fail when the file does not
    // load or does not register the class.
    return !library.isEmpty() && !m_policy.resolve(library).isEmpty();
}

QObject* ClassRegistry::create(const QString& classId, QObject* parent, QString* error)
{
    // A factory of this process takes precedence over a store entry for the same identifier.
    if (const auto it = m_factories.constFind(foldedClassId(classId)); it != m_factories.constEnd())
        return instantiate(*it, classId, parent, error);
    const QString library = store().libraryOf(classId);
    if (library.isEmpty())
        return fail<QObject*>(error, QStringLiteral("类 %1 未注册。").arg(classId));
    ComponentLibrary* component = loadLibrary(library, error);
    if (!component)
        return nullptr;
    const Factory factory = component->factory(classId);
    if (!factory) {
        return fail<QObject*>(error, QStringLiteral("组件库 %1 没有登记类 %2。")
                                         .arg(component->path(), classId));
    }
    return instantiate(factory, classId, parent, error);
}

bool ClassRegistry::registerPluginFile(const QString& pluginFile, QString* error)
{
    // The file has to be loaded, since its classes become known only when its entry point
    // registers them.
    ComponentLibrary* component = loadLibrary(pluginFile, error);
    if (!component)
        return false;
    const QString stored = m_policy.storedForm(component->path());
    QList<RegistrationStore::Entry> entries;
    for (const ComponentLibrary::Entry& entry : component->entries())
        entries.append({entry.classId, stored, false});
    if (!store().add(entries, error))
        return false;
    if (error)
        error->clear();
    return true;
}

bool ClassRegistry::unregisterPluginFile(const QString& pluginFile, QString* error)
{
    // Works on the store alone: the file is not loaded, and a library already loaded stays in
    // m_libraries. A file without entries counts as a failure.
    const QStringList ids = storeIdsOf(pluginFile);
    if (ids.isEmpty())
        return fail(error, QStringLiteral("%1 没有已注册的类。").arg(pluginFile), false);
    if (!store().remove(ids, error))
        return false;
    if (error)
        error->clear();
    return true;
}

bool ClassRegistry::unregister(const QString& classId, QString* error)
{
    const bool inProcess = m_factories.remove(foldedClassId(classId)) > 0;
    // An identifier may be held in the process, in the store or in both; "not registered" is
    // reported only when neither had it.
    if (!store().libraryOf(classId).isEmpty()) {
        if (!store().remove({classId}, error))
            return false;
    } else if (!inProcess) {
        return fail(error, QStringLiteral("类 %1 未注册。").arg(classId), false);
    }
    if (error)
        error->clear();
    return true;
}

void ClassRegistry::addKnownInterface(const QString& iid)
{
    if (!iid.isEmpty() && !m_knownInterfaces.contains(iid))
        m_knownInterfaces.append(iid);
}

QList<ClassInfo> ClassRegistry::listClasses(const QString& pluginFile, const QStringList& iids, QString* error)
{
    ComponentLibrary* component = loadLibrary(pluginFile, error);
    if (!component)
        return {};
    // When no ids are given and none are known either, no instances are made and the classes are
    // listed with empty interfaces.
    const QStringList asked = iids.isEmpty() ? m_knownInterfaces : iids;
    QList<ClassInfo> classes;
    for (const ComponentLibrary::Entry& entry : component->entries()) {
        ClassInfo info = describe(entry.classId);
        if (!asked.isEmpty()) {
            // Made without a parent, so the delete below is what ends it. One class that cannot be
            // made gives up the whole list.
            QObject* object = entry.factory(nullptr);
            if (!object) {
                return fail<QList<ClassInfo>>(
                    error, QStringLiteral("无法创建组件库 %2 的类 %1。").arg(entry.classId, component->path()));
            }
            for (const QString& iid : asked) {
                if (object->qt_metacast(iid.toLatin1().constData()))
                    info.interfaces.append(iid);
            }
            delete object;
        }
        classes.append(info);
    }
    if (error)
        error->clear();
    return classes;
}

// Neither the process factories nor the store are consulted, so the class comes from this file
// even when its identifier is registered elsewhere.
QObject* ClassRegistry::createFromFile(const QString& pluginFile, const QString& classIdOrName, QObject* parent,
                                       QString* error)
{
    ComponentLibrary* component = loadLibrary(pluginFile, error);
    if (!component)
        return nullptr;
    const Factory factory = component->factoryByIdOrName(classIdOrName);
    if (!factory) {
        return fail<QObject*>(error, QStringLiteral("组件库 %1 中没有类 %2。")
                                         .arg(component->path(), classIdOrName));
    }
    return instantiate(factory, classIdOrName, parent, error);
}

RegistrationStore& ClassRegistry::store()
{
    // The folder is set again on each access, so the store follows a later setProgramFolder.
    m_store.setFolder(m_policy.programFolder());
    return m_store;
}

ComponentLibrary* ClassRegistry::loadLibrary(const QString& path, QString* error)
{
    // The policy is asked before the cache, on each call. The canonical path is the key, so two
    // spellings of one file share a ComponentLibrary and its entry point is not run again.
    const QString canonical = m_policy.resolve(path, error);
    if (canonical.isEmpty())
        return nullptr;
    if (const auto it = m_libraries.find(canonical); it != m_libraries.end())
        return it->second.get();
    std::unique_ptr<ComponentLibrary> component = ComponentLibrary::load(canonical, error);
    // A failed load is not remembered; the next request tries the file again.
    if (!component)
        return nullptr;
    // The pointer stays good for callers, as the registry owns the library and erases nothing from
    // the map.
    return m_libraries.emplace(canonical, std::move(component)).first->second.get();
}

QStringList ClassRegistry::storeIdsOf(const QString& pluginFile)
{
    // Both paths are compared in the policy's identity form, because the stored spelling may
    // differ from the one the caller passes.
    const QString target = m_policy.identity(pluginFile);
    QStringList ids;
    for (const RegistrationStore::Entry& entry : store().entries()) {
        if (m_policy.identity(entry.library) == target)
            ids.append(entry.classId);
    }
    return ids;
}
