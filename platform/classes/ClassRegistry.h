#pragma once

#include "ClassInfo.h"
#include "ClassRegistrar.h"
#include "LibraryPolicy.h"
#include "RegistrationStore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class ComponentLibrary;

// Creates objects by class identifier ("repairforms.Qx_Add"), the way the components find each
// other. A class is served either by a factory added in this process, or by the library that the
// registration store in the program folder names for it; that library is loaded on first use and
// registers its classes through its entry point. Plug-in files can also be asked directly which
// classes they hold, or used to create a class without any registration.
//
// Libraries load only from the program folder, its plugin folder, or a file allowed with
// allowFile() because the configuration names it. Identifiers compare without regard to letter
// case. Every failure returns false or nullptr with a readable reason in *error (cleared on
// success). Used from the user-interface thread only.
class ClassRegistry : public ClassRegistrar
{
public:
    ClassRegistry();
    ~ClassRegistry() override;
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    static ClassRegistry& instance();

    // Defaults to the folder of the running program.
    void setProgramFolder(const QString& path);
    QString programFolder() const;
    QString pluginFolder() const;
    QStringList allowedFolders() const;
    // A library file outside the allowed folders that the configuration names.
    void allowFile(const QString& path);

    // Registers a class for this process only (not written to the store).
    using ClassRegistrar::add;
    void add(const QString& classId, Factory factory) override;

    // True when a factory was added in this process, or the store names a library for the class
    // that exists and may be loaded.
    bool isRegistered(const QString& classId);
    QObject* create(const QString& classId, QObject* parent = nullptr, QString* error = nullptr);

    // Writes store entries for every class the file registers, so later runs find them by identifier.
    bool registerPluginFile(const QString& pluginFile, QString* error = nullptr);
    // Removes the store entries that point at the file.
    bool unregisterPluginFile(const QString& pluginFile, QString* error = nullptr);
    // Withdraws one class identifier: its factory in this process and its store entry.
    bool unregister(const QString& classId, QString* error = nullptr);

    // The interface ids that listClasses() tests when it is given none; the interface library
    // announces its interfaces here.
    void addKnownInterface(const QString& iid);
    QStringList knownInterfaces() const { return m_knownInterfaces; }

    // Creates each class of the file once to see which of the interface ids it answers to
    // (qt_metacast), then deletes it. An empty list with *error set when the file cannot be used.
    QList<ClassInfo> listClasses(const QString& pluginFile, const QStringList& iids = {},
                                 QString* error = nullptr);
    // Creates a class straight from the file, found by its identifier or else by its bare class
    // name (both without regard to letter case); no store entry is needed.
    QObject* createFromFile(const QString& pluginFile, const QString& classIdOrName,
                            QObject* parent = nullptr, QString* error = nullptr);

private:
    RegistrationStore& store();
    ComponentLibrary* loadLibrary(const QString& path, QString* error);
    QStringList storeIdsOf(const QString& pluginFile);

    LibraryPolicy m_policy;
    RegistrationStore m_store;
    QHash<QString, Factory> m_factories; // keyed by the folded class identifier
    std::map<QString, std::unique_ptr<ComponentLibrary>> m_libraries; // keyed by canonical path
    QStringList m_knownInterfaces;
};
