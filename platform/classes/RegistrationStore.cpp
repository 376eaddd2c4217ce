/*
 * Reads and writes the class-to-library map as text and merges its two sources. Lookups go through
 * ensureLoaded(), which parses the fragments, copies them and applies classes.reg on top, then
 * keeps the result until the folder changes or a write is tried. Changes read classes.reg afresh,
 * edit the list and replace the whole file through writeMain().
 */
#include "RegistrationStore.h"

#include "ClassInfo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

const QString classesRoot = QStringLiteral("HKEY_CLASSES_ROOT\\");
const QString libraryValue = QStringLiteral("Library");

// Reads a double-quoted REGEDIT4 string starting at text[pos]; pos ends after the closing quote.
bool readQuoted(const QString& text, qsizetype& pos, QString& out)
{
    if (pos >= text.size() || text.at(pos) != QLatin1Char('"'))
        return false;
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        // A backslash makes the next character literal, so an escaped quote does not end the
        // string. A lone backslash at the very end is kept, but the string then counts as
        // unterminated.
        if (c == QLatin1Char('\\') && pos + 1 < text.size())
            ++pos;
        out.append(text.at(pos));
    }
    return false;
}

QString quoted(QString text)
{
    // Backslashes are doubled first; the other way round, the backslash added before a quote would
    // be doubled too and the quote would end the string.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Entries take effect in list order, so the last one for a class wins and a removal undoes what
// came before it.
void apply(QHash<QString, RegistrationStore::Entry>& map, const QList<RegistrationStore::Entry>& entries)
{
    for (const RegistrationStore::Entry& entry : entries) {
        if (entry.removed)
            map.remove(foldedClassId(entry.classId));
        else
            map.insert(foldedClassId(entry.classId), entry);
    }
}

} // namespace

QList<RegistrationStore::Entry> RegistrationStore::parse(const QString& text)
{
    QList<Entry> entries;
    QString current;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // A new section ends the previous one even if it is skipped below, so its values are
            // not credited to the earlier class.
            current.clear();
            QString key = line.mid(1, line.endsWith(QLatin1Char(']')) ? line.size() - 2 : -1).trimmed();
            const bool removed = key.startsWith(QLatin1Char('-'));
            if (removed)
                key = key.mid(1);
            if (!key.startsWith(classesRoot, Qt::CaseInsensitive))
                continue;
            const QString classId = key.mid(classesRoot.size()).trimmed();
            if (classId.isEmpty())
                continue;
            if (removed)
                entries.append({classId, {}, true});
            else
                current = classId;
            continue;
        }
        if (current.isEmpty() || !line.startsWith(QLatin1Char('"')))
            continue;
        qsizetype pos = 0;
        QString name;
        QString value;
        if (!readQuoted(line, pos, name) || pos >= line.size() || line.at(pos) != QLatin1Char('='))
            continue;
        ++pos;
        // Other values in the section are skipped, and a class without a Library value yields no
        // entry.
        if (readQuoted(line, pos, value) && name.compare(libraryValue, Qt::CaseInsensitive) == 0
            && !value.isEmpty())
            entries.append({current, value, false});
    }
    return entries;
}

QString RegistrationStore::format(const QList<Entry>& entries)
{
    QString text = QStringLiteral("REGEDIT4\n\n");
    for (const Entry& entry : entries) {
        if (entry.removed) {
            text += QStringLiteral("[-%1%2]\n\n").arg(classesRoot, entry.classId);
        } else {
            // A single arg() call fills the places in one pass, so a percent sign in an identifier
            // or path is not taken for a placeholder.
            text += QStringLiteral("[%1%2]\n%3=%4\n\n")
                        .arg(classesRoot, entry.classId, quoted(libraryValue), quoted(entry.library));
        }
    }
    return text;
}

void RegistrationStore::setFolder(const QString& folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_loaded = false;
}

QString RegistrationStore::libraryOf(const QString& classId) const
{
    ensureLoaded();
    return m_effective.value(foldedClassId(classId)).library;
}

QList<RegistrationStore::Entry> RegistrationStore::entries() const
{
    ensureLoaded();
    return m_effective.values();
}

bool RegistrationStore::add(const QList<Entry>& entries, QString* error)
{
    QList<Entry> main = readMain();
    for (const Entry& entry : entries) {
        // Matching by identifier alone also drops an earlier withdrawal, which is how a withdrawn
        // class comes back.
        main.removeIf([&](const Entry& e) { return foldedClassId(e.classId) == foldedClassId(entry.classId); });
        main.append({entry.classId.trimmed(), entry.library, false});
    }
    return writeMain(main, error);
}

bool RegistrationStore::remove(const QStringList& classIds, QString* error)
{
    // Fills m_fragments, which decides below between dropping an entry and withdrawing it.
    ensureLoaded();
    QList<Entry> main = readMain();
    for (const QString& classId : classIds) {
        main.removeIf([&](const Entry& e) { return foldedClassId(e.classId) == foldedClassId(classId); });
        // A component library's entry comes back with every build, so it is withdrawn instead.
        if (m_fragments.contains(foldedClassId(classId)))
            main.append({classId.trimmed(), {}, true});
    }
    return writeMain(main, error);
}

QString RegistrationStore::mainFile() const
{
    return m_folder + QLatin1Char('/') + mainFileName();
}

QList<RegistrationStore::Entry> RegistrationStore::readMain() const
{
    return m_folder.isEmpty() ? QList<Entry>() : parse(readText(mainFile()));
}

bool RegistrationStore::writeMain(const QList<Entry>& entries, QString* error)
{
    // Dropped before anything can fail, so the next lookup reads the disk whatever the outcome.
    m_loaded = false;
    if (m_folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("不知道程序文件夹，无法写入类的注册信息。");
        return false;
    }
    // The shared whole-file write lives above this library; the same care applies here: unbuffered,
    // since commit does not notice a short flush and would put a truncated store in place.
    QSaveFile file(mainFile());
    const QByteArray data = format(entries).toUtf8();
    // commit() is reached only after a full write; otherwise the temporary file is discarded and
    // the old store stays.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("无法写入类的注册信息文件 %1（%2）")
                         .arg(mainFile(), file.errorString());
        return false;
    }
    return true;
}

void RegistrationStore::ensureLoaded() const
{
    if (m_loaded)
        return;
    m_fragments.clear();
    m_effective.clear();
    // Set even without a folder: the store then counts as empty until setFolder() resets this.
    m_loaded = true;
    if (m_folder.isEmpty())
        return;
    const QDir fragments(m_folder + QLatin1Char('/') + fragmentFolderName());
    // Sorted by name, so when two fragments name the same class the later file name wins.
    const QStringList names =
        fragments.entryList({QStringLiteral("*.reg")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names)
        apply(m_fragments, parse(readText(fragments.filePath(name))));
    // m_fragments stays as the fragments gave it, because remove() must still see a class that
    // classes.reg withdraws.
    m_effective = m_fragments;
    apply(m_effective, readMain());
}
