#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Which library serves which class identifier, kept as REGEDIT4-style text in the program folder:
// the build writes one fragment per component library into classes.d/, and registrations made at
// run time (plug-ins) go to classes.reg, which is read after the fragments and may also withdraw a
// fragment's entry. Class identifiers compare without regard to letter case, as registry keys do.
//
//     REGEDIT4
//
//     [HKEY_CLASSES_ROOT\repairforms.Qx_Add]
//     "Library"="librepairforms.so"
//
//     [-HKEY_CLASSES_ROOT\repairforms.Qx_Old]
class RegistrationStore
{
public:
    struct Entry
    {
        QString classId;
        QString library; // relative to the program folder, or absolute
        bool removed = false;
    };

    static QString mainFileName() { return QStringLiteral("classes.reg"); }
    static QString fragmentFolderName() { return QStringLiteral("classes.d"); }

    static QList<Entry> parse(const QString& text);
    static QString format(const QList<Entry>& entries);

    void setFolder(const QString& folder);

    // The library of a registered class, empty when the store does not know it.
    QString libraryOf(const QString& classId) const;
    QList<Entry> entries() const;

    // Both rewrite classes.reg from its current contents on disk, so that registrations another
    // running copy made in the meantime survive.
    bool add(const QList<Entry>& entries, QString* error = nullptr);
    bool remove(const QStringList& classIds, QString* error = nullptr);

private:
    QString mainFile() const;
    QList<Entry> readMain() const;
    bool writeMain(const QList<Entry>& entries, QString* error);
    void ensureLoaded() const;

    QString m_folder;
    mutable bool m_loaded = false;
    mutable QHash<QString, Entry> m_fragments; // keyed by the folded class identifier
    mutable QHash<QString, Entry> m_effective;
};
