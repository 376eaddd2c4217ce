#pragma once

#include "ClassRegistrar.h"

#include <QList>
#include <QString>

#include <memory>

// A shared library that has been loaded and has registered its classes through its entry point.
// Its factories are looked up here rather than in the process-wide table, so a library can only
// ever serve the identifiers that the registration store sends to it.
class ComponentLibrary : public ClassRegistrar
{
public:
    struct Entry
    {
        QString classId;
        Factory factory;
    };

    // Loads the file (which the caller has already judged allowed) and calls its entry point.
    static std::unique_ptr<ComponentLibrary> load(const QString& path, QString* error = nullptr);

    using ClassRegistrar::add;
    void add(const QString& classId, Factory factory) override;

    QString path() const { return m_path; }
    const QList<Entry>& entries() const { return m_entries; }

    // By class identifier, letter case ignored; an empty factory when the library lacks it.
    Factory factory(const QString& classId) const;
    // By class identifier, or else by the bare class name (the part after the first point).
    Factory factoryByIdOrName(const QString& classIdOrName) const;

private:
    explicit ComponentLibrary(const QString& path) : m_path(path) {}

    QString m_path;
    QList<Entry> m_entries;
};
