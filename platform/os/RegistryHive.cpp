/*
 * Keeps one hive as a tree of keys in memory and converts it to and from a JSON file. Paths are
 * lists of names walked from the root, one child per level; an empty list means the root itself.
 * Child keys stay sorted without regard to case, which the binary searches rely on, while values
 * keep the order of their first writing and are searched one by one. A successful load() has to
 * come before save(), which otherwise refuses to write.
 */
#include "RegistryHive.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// load() accepts a file only when its "format" entry equals this text, so changing it makes
// existing hive files unreadable.
const QString kFormat = QStringLiteral("garagedesk-registry-1");

// Must order names by the same comparison that sameName() uses; otherwise the binary search could
// stop beside a key that is there.
bool nameLess(const RegistryHive::Key& key, const QString& name)
{
    return QString::compare(key.name, name, Qt::CaseInsensitive) < 0;
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QJsonObject valueToJson(const RegistryValue& value)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), value.name);
    switch (value.type) {
    case RegistryValue::String:
        o.insert(QStringLiteral("type"), QStringLiteral("string"));
        o.insert(QStringLiteral("data"), value.text);
        break;
    case RegistryValue::DWord:
        o.insert(QStringLiteral("type"), QStringLiteral("dword"));
        // A JSON number is a double, which holds every 32-bit value exactly.
        o.insert(QStringLiteral("data"), double(value.number));
        break;
    case RegistryValue::Binary:
        o.insert(QStringLiteral("type"), QStringLiteral("binary"));
        // Bytes become two hex digits each, so 01 AB is stored as "01ab".
        o.insert(QStringLiteral("data"), QString::fromLatin1(value.bytes.toHex()));
        break;
    // Written without type and data, which valueFromJson() rejects, failing the load of the whole
    // file. Values without a type must therefore be kept out of the tree, as applySet() does.
    case RegistryValue::None:
        break;
    }
    return o;
}

bool valueFromJson(const QJsonObject& o, RegistryValue* value)
{
    value->name = o.value(QStringLiteral("name")).toString();
    const QString type = o.value(QStringLiteral("type")).toString();
    const QJsonValue data = o.value(QStringLiteral("data"));
    if (type == QLatin1String("string") && data.isString()) {
        value->type = RegistryValue::String;
        value->text = data.toString();
    } else if (type == QLatin1String("dword") && data.isDouble()) {
        const double n = data.toDouble();
        // The largest quint32 is 4294967295. The range is checked before the cast, because
        // converting a double outside it is undefined.
        if (n < 0 || n > 4294967295.0)
            return false;
        value->type = RegistryValue::DWord;
        value->number = quint32(n);
    } else if (type == QLatin1String("binary") && data.isString()) {
        value->type = RegistryValue::Binary;
        value->bytes = QByteArray::fromHex(data.toString().toLatin1());
    } else {
        return false;
    }
    return true;
}

QJsonObject keyToJson(const RegistryHive::Key& key)
{
    QJsonArray values;
    for (const RegistryValue& value : key.values)
        values.append(valueToJson(value));
    QJsonArray keys;
    for (const RegistryHive::Key& child : key.keys)
        keys.append(keyToJson(child));
    QJsonObject o;
    o.insert(QStringLiteral("name"), key.name);
    // Empty lists are left out; keyFromJson() reads a missing entry as an empty array.
    if (!values.isEmpty())
        o.insert(QStringLiteral("values"), values);
    if (!keys.isEmpty())
        o.insert(QStringLiteral("keys"), keys);
    return o;
}

// One bad value or subkey fails the whole tree. `key` may be partly filled by then, so the caller
// has to discard it on false.
bool keyFromJson(const QJsonObject& o, RegistryHive::Key* key)
{
    key->name = o.value(QStringLiteral("name")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("values")).toArray()) {
        RegistryValue value;
        if (!v.isObject() || !valueFromJson(v.toObject(), &value))
            return false;
        // Going through setValue() keeps names unique: of two entries that differ only in case,
        // the later data wins under the first name.
        key->setValue(value);
    }
    for (const QJsonValue& k : o.value(QStringLiteral("keys")).toArray()) {
        RegistryHive::Key child;
        if (!k.isObject() || !keyFromJson(k.toObject(), &child) || child.name.isEmpty())
            return false;
        // ensureChild() finds the sorted place whatever the order in the file. The assignment then
        // replaces the whole key, so a repeated name keeps only the last subtree. std::move()
        // itself moves nothing, which leaves child.name readable for the call.
        key->ensureChild(child.name) = std::move(child);
    }
    return true;
}

} // namespace

RegistryHive::Key* RegistryHive::Key::child(const QString& name)
{
    auto it = std::lower_bound(keys.begin(), keys.end(), name, nameLess);
    return it != keys.end() && sameName(it->name, name) ? &*it : nullptr;
}

const RegistryHive::Key* RegistryHive::Key::child(const QString& name) const
{
    return const_cast<Key*>(this)->child(name);
}

// Returns the match or inserts at the sorted place: with "Alpha" and "gamma" present, "Beta" goes
// between them and "GAMMA" gives the existing "gamma". An insertion may move neighbouring keys, so
// pointers to them must not be used afterwards.
RegistryHive::Key& RegistryHive::Key::ensureChild(const QString& name)
{
    auto it = std::lower_bound(keys.begin(), keys.end(), name, nameLess);
    if (it != keys.end() && sameName(it->name, name))
        return *it;
    Key key;
    key.name = name;
    return *keys.insert(it, std::move(key));
}

bool RegistryHive::Key::removeChild(const QString& name)
{
    auto it = std::lower_bound(keys.begin(), keys.end(), name, nameLess);
    if (it == keys.end() || !sameName(it->name, name))
        return false;
    keys.erase(it);
    return true;
}

const RegistryValue* RegistryHive::Key::value(const QString& name) const
{
    for (const RegistryValue& v : values) {
        if (sameName(v.name, name))
            return &v;
    }
    return nullptr;
}

void RegistryHive::Key::setValue(const RegistryValue& value)
{
    for (RegistryValue& v : values) {
        if (sameName(v.name, value.name)) {
            // The name keeps its first spelling and the value its place in the list; type and data
            // are replaced.
            const QString keptName = v.name;
            v = value;
            v.name = keptName;
            return;
        }
    }
    values.append(value);
}

bool RegistryHive::Key::removeValue(const QString& name)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (sameName(values.at(i).name, name)) {
            values.removeAt(i);
            return true;
        }
    }
    return false;
}

RegistryHive::RegistryHive(const QString& filePath, bool isPrivate)
    : m_filePath(filePath)
    , m_private(isPrivate)
{
}

bool RegistryHive::load()
{
    m_root = Key();
    // Cleared first, so that a failed load leaves a hive that save() will not write over the file.
    m_loaded = false;
    QFile file(m_filePath);
    // No file yet means an empty hive that may be saved, which is how the first write creates the
    // file.
    if (!file.exists()) {
        m_loaded = true;
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("registry: cannot read %s", qPrintable(m_filePath));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject top = doc.object();
    // Filled apart from m_root, so a tree that breaks off halfway never becomes the hive's
    // content.
    Key root;
    if (error.error != QJsonParseError::NoError || top.value(QStringLiteral("format")) != kFormat
        || !keyFromJson(top.value(QStringLiteral("root")).toObject(), &root)) {
        qWarning("registry: %s is damaged and is left as it is", qPrintable(m_filePath));
        return false;
    }
    m_root = std::move(root);
    m_loaded = true;
    return true;
}

bool RegistryHive::save() const
{
    if (!m_loaded)
        return false;
    const QFileInfo info(m_filePath);
    QDir dir = info.dir();
    if (!dir.exists()) {
        if (!dir.mkpath(QStringLiteral(".")))
            return false;
        // Rights are set only on a folder created here; an existing one keeps its own.
        if (m_private)
            QFile::setPermissions(dir.absolutePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QJsonObject top;
    top.insert(QStringLiteral("format"), kFormat);
    top.insert(QStringLiteral("root"), keyToJson(m_root));

    return AtomicFile::write(m_filePath, QJsonDocument(top).toJson(QJsonDocument::Indented), nullptr,
                             m_private ? AtomicFile::OwnerOnly : AtomicFile::AnyReader);
}

const RegistryHive::Key* RegistryHive::find(const QStringList& path) const
{
    // The cast is harmless, since the other find() changes nothing and the result is const again.
    return const_cast<RegistryHive*>(this)->find(path);
}

RegistryHive::Key* RegistryHive::find(const QStringList& path)
{
    Key* key = &m_root;
    for (const QString& name : path) {
        key = key->child(name);
        if (!key)
            return nullptr;
    }
    return key;
}

// Adds whatever is missing along the path and returns the last key. The reference holds only until
// keys are next added or removed.
RegistryHive::Key& RegistryHive::create(const QStringList& path)
{
    Key* key = &m_root;
    for (const QString& name : path)
        key = &key->ensureChild(name);
    return *key;
}

bool RegistryHive::remove(const QStringList& path)
{
    // The root has no parent to be removed from. For "A", "B" the parent is found by "A" and loses
    // "B" with everything below it.
    if (path.isEmpty())
        return false;
    Key* parent = find(path.mid(0, path.size() - 1));
    return parent && parent->removeChild(path.last());
}
