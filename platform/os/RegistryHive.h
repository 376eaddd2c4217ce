#pragma once

#include "RegistryValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One hive of the registry stand-in, held in memory and kept in one file. Key and value names
// keep the case they were created with but are looked up without regard to case, as the
// Windows registry does.
class RegistryHive
{
public:
    struct Key {
        QString name;
        QList<RegistryValue> values;  // in the order they were first written
        std::vector<Key> keys;        // sorted by name, case-blind

        Key* child(const QString& name);
        const Key* child(const QString& name) const;
        Key& ensureChild(const QString& name);
        bool removeChild(const QString& name);
        const RegistryValue* value(const QString& name) const;
        void setValue(const RegistryValue& value);
        bool removeValue(const QString& name);
    };

    // A private hive is readable by the user alone (a remembered sign-in may live in it).
    RegistryHive(const QString& filePath, bool isPrivate);

    // Reads the file; a missing file is an empty hive. False when the file is there but cannot be
    // read or understood: the hive must then not be saved over it.
    bool load();
    // Writes the whole hive atomically, creating the folder when needed.
    bool save() const;
    bool isLoaded() const { return m_loaded; }

    Key& root() { return m_root; }
    const Key& root() const { return m_root; }
    const Key* find(const QStringList& path) const;
    Key* find(const QStringList& path);
    Key& create(const QStringList& path);
    // Removes a key with everything below it; the root itself cannot be removed.
    bool remove(const QStringList& path);

private:
    QString m_filePath;
    bool m_private = false;
    bool m_loaded = false;
    Key m_root;
};
