/*
 * Carries out registry calls by splitting a text path into a root and subkeys and working on that
 * root's hive, a key tree kept in a JSON file. Reads share a cached hive, which is used again only
 * while the file's stamp is unchanged. Changes go to a copy of it, which is saved to the file
 * before the cache entry is dropped. An import gathers all its changes in one copy per root and
 * saves them at the end; an export walks a shared hive and builds the text.
 */
#include "Registry.h"

#include "AtomicFile.h"
#include "RegEditText.h"
#include "RegistryHive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Empty means that no folder was set; userFolder() and machineFolder() then work out their
// defaults. The cache goes by file path, so after a change of folder the old folder's hive is not
// returned.
QString g_userFolder;
QString g_machineFolder;

struct RootName {
    Registry::Root root;
    const char* longName;
    const char* shortName;
};

// NoRoot has no row here: rootOf() returns it when no name matches, and longRootName() gives an
// empty string for it.
constexpr RootName kRoots[] = {
    {Registry::ClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
    {Registry::CurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {Registry::LocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {Registry::Users, "HKEY_USERS", "HKUS"},
    {Registry::PerformanceData, "HKEY_PERFORMANCE_DATA", "HKPD"},
    {Registry::CurrentConfig, "HKEY_CURRENT_CONFIG", "HKCC"},
    {Registry::DynData, "HKEY_DYN_DATA", "HKDD"},
};

struct KeyPath {
    Registry::Root root = Registry::NoRoot;
    QStringList names;  // subkeys below the root; empty for the root key itself
};

// The first part must name a root. "hkcu\Software\" gives CurrentUser and the one name "Software";
// "HKCU" alone gives no names, which means the root key. An empty path or an unknown root gives
// nullopt.
std::optional<KeyPath> parsePath(const QString& path)
{
    QStringList parts = path.split(u'\\');
    // One closing backslash is allowed. The size check leaves the single empty part of an empty
    // path in place, as takeFirst() needs an element.
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    KeyPath parsed;
    parsed.root = Registry::rootOf(parts.takeFirst());
    if (parsed.root == Registry::NoRoot)
        return std::nullopt;
    // Two backslashes in a row leave an empty name. It is refused here because a hive would store
    // such a key, but keyFromJson() would then reject the whole file on the next load.
    for (const QString& name : parts) {
        if (name.isEmpty())
            return std::nullopt;
    }
    parsed.names = parts;
    return parsed;
}

// An empty result marks a root without a file. readHive() turns it into a null hive, which makes
// the calls on such a root fail.
QString hiveFile(Registry::Root root)
{
    if (root == Registry::CurrentUser)
        return Registry::userFolder() + QStringLiteral("/HKEY_CURRENT_USER.json");
    if (root == Registry::LocalMachine)
        return Registry::machineFolder() + QStringLiteral("/HKEY_LOCAL_MACHINE.json");
    return {};
}

// What tells one state of a hive file from another: a write through Registry replaces the file
// (a new inode), any other write changes its size or its modification and change times.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// A file that cannot be examined gives the default stamp, so two looks at a missing file compare
// equal and its empty hive can be cached as well.
FileStamp stampOf(const QString& file)
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.inode = qint64(st.st_ino);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
#else
    // The inode stays 0 on this branch, so size and times alone tell states apart. Milliseconds
    // are scaled to nanoseconds to give settledBefore() the same unit on both branches.
    const QFileInfo info(file);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

// A file's times move in steps of the file system's clock (a few milliseconds, or whole seconds
// on some file systems): a file read within one step of its last change may change again with
// the same times and size. Such a read is not kept.
bool settledBefore(const FileStamp& stamp, qint64 readStartNs)
{
    // A missing file has no times to compare; creating it flips `exists` and so changes the stamp.
    if (!stamp.exists)
        return true;
    const qint64 lastChange = qMax(stamp.modifiedNs, stamp.changedNs);
    // A time that falls on a whole second may come from a clock with one-second steps, so it gets
    // a 2 s margin; others get 20 ms. A change at 5.000 s read at 6.500 s is not settled, but a
    // change at 5.004 s read at 5.030 s is, being 26 ms old.
    const qint64 step = lastChange % 1000000000 == 0 ? qint64(2000000000) : qint64(20000000);
    return readStartNs - lastChange > step;
}

// The hives as last read, each with the state of its file then. A read takes the kept hive while
// the file is unchanged, so that the several reads of a window's start parse the file once; a
// change, whoever makes it, changes the file and the hive is read afresh.
class HiveCache
{
public:
    std::shared_ptr<const RegistryHive> get(const QString& file, bool isPrivate)
    {
        // Taken before the stamp and the load: a later clock reading would make the last change
        // look older than it was when the file was read.
        const qint64 readStartNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
        const FileStamp stamp = stampOf(file);
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(file);
        if (it != m_entries.cend() && it->stamp == stamp)
            return it->hive;
        // Parsing runs without the lock, so a slow load does not hold up readers of the other
        // hive. Two threads may therefore load the same file at once; each gets a hive of its own.
        lock.unlock();
        auto hive = std::make_shared<RegistryHive>(file, isPrivate);
        // A failed load is not cached, so the next call tries the file again.
        if (!hive->load())
            return nullptr;
        lock.relock();
        // The stamp dates from before the load, so it must still fit afterwards. If the file was
        // replaced in between, the hive may be newer than its stamp; this caller still gets it,
        // but it is not kept.
        if (settledBefore(stamp, readStartNs) && stampOf(file) == stamp)
            m_entries.insert(file, Entry{stamp, hive});
        else
            m_entries.remove(file);
        return hive;
    }

    // Hives already handed out stay valid, since their readers hold shared pointers to them.
    void forget(const QString& file)
    {
        QMutexLocker lock(&m_mutex);
        m_entries.remove(file);
    }

private:
    struct Entry {
        FileStamp stamp;
        // Const because several readers may hold the same hive at once; changes are made on the
        // copy from loadHive().
        std::shared_ptr<const RegistryHive> hive;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

HiveCache& hiveCache()
{
    static HiveCache cache;
    return cache;
}

std::shared_ptr<const RegistryHive> readHive(Registry::Root root)
{
    const QString file = hiveFile(root);
    if (file.isEmpty())
        return nullptr;
    // The flag marks the per-user hive as private. Copies carry it along, and save() uses it to
    // choose the access rights.
    return hiveCache().get(file, root == Registry::CurrentUser);
}

// A copy of the hive to change and write back.
std::unique_ptr<RegistryHive> loadHive(Registry::Root root)
{
    // Changing the shared hive in place would show other readers values that are not in the file
    // yet, or that never get there when the save fails.
    const auto hive = readHive(root);
    return hive ? std::make_unique<RegistryHive>(*hive) : nullptr;
}

// Writes a changed hive; the next read takes it from the file.
bool saveHive(Registry::Root root, const RegistryHive& hive)
{
    const bool saved = hive.save();
    hiveCache().forget(hiveFile(root));
    return saved;
}

// The hives a sequence of changes touches, each read once and written back once.
class HiveSet
{
public:
    // Each step gets the same copy and so sees what earlier steps did. A hive that fails to load
    // is remembered as null and not tried again. The pointer belongs to the set and stays valid
    // while other roots are added.
    RegistryHive* open(Registry::Root root)
    {
        auto it = m_hives.find(root);
        if (it == m_hives.end())
            it = m_hives.emplace(root, loadHive(root)).first;
        return it->second.get();
    }

    // Needed after every change to an opened hive, as saveAll() passes over hives that are not
    // marked.
    void markChanged(Registry::Root root) { m_changed.insert(root); }

    bool saveAll()
    {
        bool ok = true;
        for (auto& [root, hive] : m_hives) {
            // saveHive() stands before `ok` so that it runs even after a failure: when the
            // CurrentUser hive cannot be written, LocalMachine is still saved and the result is
            // false.
            if (hive && m_changed.contains(root))
                ok = saveHive(root, *hive) && ok;
        }
        return ok;
    }

private:
    std::map<Registry::Root, std::unique_ptr<RegistryHive>> m_hives;
    QSet<Registry::Root> m_changed;
};

// A key path with its hive as the file holds it now: shared for reading, or a copy to change.
template <typename HivePointer>
struct Located {
    KeyPath path;
    // Keys found in the hive point into it, so this object has to outlive their use.
    HivePointer hive;
};

// nullopt covers a bad path, a root without a file and a hive that cannot be loaded. It does not
// tell whether the key exists; callers still need find().
std::optional<Located<std::shared_ptr<const RegistryHive>>> locate(const QString& keyPath)
{
    auto path = parsePath(keyPath);
    if (!path)
        return std::nullopt;
    auto hive = readHive(path->root);
    if (!hive)
        return std::nullopt;
    return Located<std::shared_ptr<const RegistryHive>>{*path, std::move(hive)};
}

// The copy belongs to the caller, and changes to it are lost unless saveHive() follows.
std::optional<Located<std::unique_ptr<RegistryHive>>> locateToChange(const QString& keyPath)
{
    auto path = parsePath(keyPath);
    if (!path)
        return std::nullopt;
    auto hive = loadHive(path->root);
    if (!hive)
        return std::nullopt;
    return Located<std::unique_ptr<RegistryHive>>{*path, std::move(hive)};
}

bool applySet(RegistryHive& hive, const QStringList& names, const RegistryValue& value)
{
    // Checked before create(), so that a value without a type leaves no empty key behind.
    if (value.type == RegistryValue::None)
        return false;
    hive.create(names).setValue(value);
    return true;
}

QString exportText(const RegistryHive::Key& key, const QString& path, bool recursive)
{
    QString text = RegEditText::keyLine(path) + QStringLiteral("\r\n");
    // The default value first, then texts, byte lists and numbers.
    if (const RegistryValue* def = key.value(QString()))
        text += RegEditText::valueLine(*def) + QStringLiteral("\r\n");
    // Within one type the stored order is kept. The unnamed value is passed over because it was
    // written above.
    for (RegistryValue::Type type : {RegistryValue::String, RegistryValue::Binary, RegistryValue::DWord}) {
        for (const RegistryValue& value : key.values) {
            if (value.type == type && !value.name.isEmpty())
                text += RegEditText::valueLine(value) + QStringLiteral("\r\n");
        }
    }
    // The empty line has to come before the subkeys, as each of them opens a block of its own with
    // its full path.
    text += QStringLiteral("\r\n");
    if (recursive) {
        for (const RegistryHive::Key& child : key.keys)
            text += exportText(child, path + u'\\' + child.name, true);
    }
    return text;
}

} // namespace

Registry::Root Registry::rootOf(const QString& name)
{
    for (const RootName& r : kRoots) {
        if (name.compare(QLatin1String(r.longName), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String(r.shortName), Qt::CaseInsensitive) == 0)
            return r.root;
    }
    return NoRoot;
}

QString Registry::longRootName(Root root)
{
    for (const RootName& r : kRoots) {
        if (r.root == root)
            return QLatin1String(r.longName);
    }
    return {};
}

bool Registry::keyExists(const QString& keyPath)
{
    const auto path = parsePath(keyPath);
    // Exactly one name may follow this root: "HKCR" alone or a deeper path gives false.
    if (path && path->root == ClassesRoot)
        return path->names.size() == 1 && classIsRegistered(path->names.first());
    // A root key with a hive counts as existing even before its file does, because a missing file
    // loads as an empty tree.
    const auto located = locate(keyPath);
    return located && located->hive->find(located->path.names);
}

bool Registry::createKey(const QString& keyPath)
{
    auto located = locateToChange(keyPath);
    if (!located)
        return false;
    // An existing key needs no write, so the file and its cache entry stay as they are.
    if (located->hive->find(located->path.names))
        return true;
    located->hive->create(located->path.names);
    return saveHive(located->path.root, *located->hive);
}

bool Registry::deleteKey(const QString& keyPath)
{
    auto located = locateToChange(keyPath);
    // The chain stops at the first failure: a missing key gives false without a write, and so does
    // a bare root, which remove() refuses.
    return located && located->hive->remove(located->path.names) && saveHive(located->path.root, *located->hive);
}

std::optional<QStringList> Registry::subKeys(const QString& keyPath)
{
    const auto located = locate(keyPath);
    const RegistryHive::Key* key = located ? located->hive->find(located->path.names) : nullptr;
    // A key without subkeys gives an empty list, not nullopt.
    if (!key)
        return std::nullopt;
    QStringList names;
    for (const RegistryHive::Key& child : key->keys)
        names << child.name;
    return names;
}

std::optional<QList<RegistryValue>> Registry::values(const QString& keyPath)
{
    const auto located = locate(keyPath);
    const RegistryHive::Key* key = located ? located->hive->find(located->path.names) : nullptr;
    if (!key)
        return std::nullopt;
    return key->values;
}

std::optional<RegistryValue> Registry::value(const QString& keyPath, const QString& name)
{
    const auto located = locate(keyPath);
    const RegistryHive::Key* key = located ? located->hive->find(located->path.names) : nullptr;
    const RegistryValue* found = key ? key->value(name) : nullptr;
    if (!found)
        return std::nullopt;
    // Returned as a copy, since `found` points into a hive that `located` may be the last to hold.
    return *found;
}

QString Registry::readString(const QString& keyPath, const QString& name, const QString& defaultValue)
{
    const auto found = value(keyPath, name);
    // Nothing is converted: a number read as text gives the default, just like a missing value.
    return found && found->type == RegistryValue::String ? found->text : defaultValue;
}

quint32 Registry::readDword(const QString& keyPath, const QString& name, quint32 defaultValue)
{
    const auto found = value(keyPath, name);
    return found && found->type == RegistryValue::DWord ? found->number : defaultValue;
}

QByteArray Registry::readBinary(const QString& keyPath, const QString& name, const QByteArray& defaultValue)
{
    const auto found = value(keyPath, name);
    return found && found->type == RegistryValue::Binary ? found->bytes : defaultValue;
}

bool Registry::setValue(const QString& keyPath, const RegistryValue& value)
{
    auto located = locateToChange(keyPath);
    // The hive is saved only once the value has been taken. Each call writes the whole file.
    return located && applySet(*located->hive, located->path.names, value) && saveHive(located->path.root, *located->hive);
}

bool Registry::writeString(const QString& keyPath, const QString& name, const QString& text)
{
    return setValue(keyPath, RegistryValue::fromString(name, text));
}

bool Registry::writeDword(const QString& keyPath, const QString& name, quint32 number)
{
    return setValue(keyPath, RegistryValue::fromDword(name, number));
}

bool Registry::writeBinary(const QString& keyPath, const QString& name, const QByteArray& bytes)
{
    return setValue(keyPath, RegistryValue::fromBinary(name, bytes));
}

bool Registry::deleteValue(const QString& keyPath, const QString& name)
{
    auto located = locateToChange(keyPath);
    RegistryHive::Key* key = located ? located->hive->find(located->path.names) : nullptr;
    // False also when the key or the value was not there; the file is then not written.
    return key && key->removeValue(name) && saveHive(located->path.root, *located->hive);
}

bool Registry::moveValues(const QString& fromKey, const QString& toKey, const QStringList& names)
{
    auto located = locateToChange(fromKey);
    const auto target = parsePath(toKey);
    // Both keys must lie in one hive, because the move is made in a single copy and reaches the
    // file in a single save.
    if (!located || !target || target->root != located->path.root)
        return false;
    QList<RegistryValue> moved;
    if (RegistryHive::Key* from = located->hive->find(located->path.names)) {
        for (const QString& name : names) {
            if (const RegistryValue* value = from->value(name)) {
                // Copied before the removal, as `value` points into the list that removeValue()
                // shortens. A name given twice is found only the first time.
                moved.append(*value);
                from->removeValue(name);
            }
        }
    }
    // Nothing to move counts as success, also when the source key is missing. The target is not
    // created and nothing is written.
    if (moved.isEmpty())
        return true;
    // Created only now: a new key may move the keys beside it in memory.
    RegistryHive::Key& to = located->hive->create(target->names);
    for (const RegistryValue& value : moved)
        to.setValue(value);
    return saveHive(located->path.root, *located->hive);
}

bool Registry::exportKey(const QString& keyPath, const QString& filePath, bool recursive)
{
    if (QFile::exists(filePath))
        return false;
    const auto located = locate(keyPath);
    const RegistryHive::Key* key = located ? located->hive->find(located->path.names) : nullptr;
    if (!key)
        return false;
    // The file names every key with its long root name and with the case the key was created in.
    QString path = longRootName(located->path.root);
    const RegistryHive::Key* step = &located->hive->root();
    // child() cannot return null here, because find() above has walked the same names. For
    // "hkcu\software" and a key created as "Software" the path becomes
    // "HKEY_CURRENT_USER\Software".
    for (const QString& name : located->path.names) {
        step = step->child(name);
        path += u'\\' + step->name;
    }

    const QString text = RegEditText::header() + QStringLiteral("\r\n\r\n") + exportText(*key, path, recursive);
    return AtomicFile::write(filePath, text.toUtf8());
}

bool Registry::importFile(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto steps = RegEditText::parse(RegEditText::decode(file.readAll()));
    if (!steps)
        return false;

    // All steps work on these copies, and nothing reaches a file before saveAll().
    HiveSet hives;
    for (const RegEditText::Step& step : *steps) {
        const auto path = parsePath(step.keyPath);
        RegistryHive* hive = path ? hives.open(path->root) : nullptr;
        if (!hive)
            continue;
        bool changed = false;
        switch (step.kind) {
        case RegEditText::Step::CreateKey:
            // Looked up first, since create() does not tell a new key from an existing one.
            changed = !hive->find(path->names);
            hive->create(path->names);
            break;
        case RegEditText::Step::DeleteKey:
            changed = hive->remove(path->names);
            break;
        case RegEditText::Step::SetValue:
            // Creates the key when needed, so a value does not depend on an earlier CreateKey
            // step.
            changed = applySet(*hive, path->names, step.value);
            break;
        case RegEditText::Step::DeleteValue:
            if (RegistryHive::Key* key = hive->find(path->names))
                changed = key->removeValue(step.value.name);
            break;
        }
        // Without a real change the hive is not marked, and an import that alters nothing writes
        // no file.
        if (changed)
            hives.markChanged(path->root);
    }
    return hives.saveAll();
}

void Registry::setUserFolder(const QString& folder)
{
    g_userFolder = folder;
}

QString Registry::userFolder()
{
    if (!g_userFolder.isEmpty())
        return g_userFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/garagedesk/registry");
}

void Registry::setMachineFolder(const QString& folder)
{
    g_machineFolder = folder;
}

QString Registry::machineFolder()
{
    if (!g_machineFolder.isEmpty())
        return g_machineFolder;
    // Qt needs the application object to exist for this path, so a call before that has to follow
    // setMachineFolder().
    return QCoreApplication::applicationDirPath() + QStringLiteral("/registry");
}
