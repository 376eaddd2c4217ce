#pragma once

#include "RegistryValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The program's registry, kept as files: the per-user hive (HKEY_CURRENT_USER) under the user's
// configuration folder, the machine hive (HKEY_LOCAL_MACHINE) in the program folder.
// HKEY_CLASSES_ROOT answers only whether a class identifier is registered. The other roots are
// known by name but hold nothing, so every call on them fails.
//
// A key path is a root, in its long or short name and any letter case, followed by the subkeys,
// all separated by backslashes: "HKEY_CURRENT_USER\Software\garagedesk\main" or "hkcu\Software".
// Every call reads the hive file again when it changed since it was last read (a hive file that
// is unchanged is not parsed again), and every change writes it back at once, so two running
// programs of the same user see each other's values.
class Registry
{
public:
    enum Root { NoRoot, ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData, CurrentConfig, DynData };

    static bool keyExists(const QString& keyPath);
    // Creates the key with any missing parents; true when it exists afterwards.
    static bool createKey(const QString& keyPath);
    // Deletes the key with all its subkeys and values.
    static bool deleteKey(const QString& keyPath);
    // Subkey names, in name order; nullopt when the key does not exist.
    static std::optional<QStringList> subKeys(const QString& keyPath);
    // Values in the order they were first written; nullopt when the key does not exist.
    static std::optional<QList<RegistryValue>> values(const QString& keyPath);

    static std::optional<RegistryValue> value(const QString& keyPath, const QString& name);
    // Typed reads give the default when the value is missing or of another type.
    static QString readString(const QString& keyPath, const QString& name, const QString& defaultValue = {});
    static quint32 readDword(const QString& keyPath, const QString& name, quint32 defaultValue = 0);
    static QByteArray readBinary(const QString& keyPath, const QString& name, const QByteArray& defaultValue = {});

    // Writes create the key when it is missing.
    static bool setValue(const QString& keyPath, const RegistryValue& value);
    static bool writeString(const QString& keyPath, const QString& name, const QString& text);
    static bool writeDword(const QString& keyPath, const QString& name, quint32 number);
    static bool writeBinary(const QString& keyPath, const QString& name, const QByteArray& bytes);
    static bool deleteValue(const QString& keyPath, const QString& name);
    // Moves the named values of one key to another key of the same hive in one write of the hive,
    // so that a value is never left in both keys or in neither. The target is created when
    // missing and a value of the same name there is replaced; names the source lacks are passed
    // over. False when the keys are of two hives or the hive cannot be read or written.
    static bool moveValues(const QString& fromKey, const QString& toKey, const QStringList& names);

    // Writes the key (and, when recursive, its subkeys) as REGEDIT4 text into a new file; an
    // existing file is left alone and the export fails.
    static bool exportKey(const QString& keyPath, const QString& filePath, bool recursive);
    // Applies a REGEDIT4 file (UTF-8 or the old GB18030 code page). False when the file is
    // missing or has no REGEDIT4 header; single values that cannot be stored are skipped.
    static bool importFile(const QString& filePath);

    // Where the hives live. The per-user folder defaults to $XDG_CONFIG_HOME/garagedesk/registry
    // (~/.config when the variable is unset), the machine folder to "registry" beside the program.
    static void setUserFolder(const QString& folder);
    static QString userFolder();
    static void setMachineFolder(const QString& folder);
    static QString machineFolder();

    static Root rootOf(const QString& name);
    static QString longRootName(Root root);

private:
    static bool classIsRegistered(const QString& classId);
};
