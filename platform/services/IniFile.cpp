/*
 * Keeps an INI file as a list of its lines, so that lines nobody changes go back out with their
 * text untouched. load() sorts each line into header, entry or other and notes its section;
 * look-ups of a key go through a name index that entryLine() builds when it is first needed.
 * Writes and deletes alter the list and set m_dirty, and save() joins the lines again. Code that
 * inserts or removes a line must clear m_indexed, because the index holds line positions.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "LegacyText.h"
#include "ValueConverter.h"

#include <QFile>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value stays on its one line: line breaks inside it become blanks.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

bool validName(const QString& name, bool isKey)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return false;
    // A name must survive being read back: key a=b with value 1 would be stored as a=b=1 and load
    // as key a, value b=1. A key starting with [ could pass for a header, and ] would cut a
    // section name short.
    return isKey ? !name.contains(QLatin1Char('=')) && !name.trimmed().startsWith(QLatin1Char('['))
                 : !name.contains(QLatin1Char(']'));
}

}  // namespace

IniFile::IniFile(const QString& fileName)
{
    setFileName(fileName);
}

IniFile::~IniFile()
{
    save();
}

void IniFile::setFileName(const QString& fileName)
{
    // Has to run under the old name, as load() drops the lines and the dirty mark.
    save();
    m_fileName = fileName;
    load();
}

void IniFile::load()
{
    m_lines.clear();
    m_indexed = false;
    m_dirty = false;
    m_error.clear();
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = LegacyText::decode(f.readAll());
    // One CRLF anywhere makes save() end every line with CRLF, so a file of mixed breaks comes out
    // uniform.
    m_newline = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString section;
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        QString row = rows.at(i);
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        if (i == rows.size() - 1 && row.isEmpty())
            break;  // the break that ends the last line
        Line line;
        line.text = row;
        const QString trimmed = row.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            line.kind = Line::Section;
            section = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
            line.section = section;
        } else if (!trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#'))
                   && trimmed.contains(QLatin1Char('='))) {
            line.kind = Line::Entry;
            line.section = section;
            // Splits at the first =, so a value may hold more of them: path = a=b gives key path
            // and value a=b.
            const int eq = int(row.indexOf(QLatin1Char('=')));
            line.key = row.left(eq).trimmed();
            line.value = row.mid(eq + 1).trimmed();
        } else {
            line.section = section;
        }
        m_lines.append(line);
    }
}

int IniFile::sectionLine(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).kind == Line::Section && sameName(m_lines.at(i).section, section))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int sectionAt) const
{
    // With the header at 3, entries at 4 and 5, a blank at 6 and the next header at 7, lastContent
    // stops at 5 and the result is 6. A section without content gives the line below its header.
    int end = sectionAt + 1;
    int lastContent = sectionAt;
    for (; end < m_lines.size() && m_lines.at(end).kind != Line::Section; ++end) {
        if (!m_lines.at(end).text.trimmed().isEmpty())
            lastContent = end;
    }
    // New keys go after the section's last entry, before the blank lines that part it from the next.
    return lastContent + 1;
}

// Has to match qHash() in ignoring case: names equal here must hash alike, or the index would miss
// them.
bool IniFile::Name::operator==(const Name& other) const
{
    return sameName(section, other.section) && sameName(key, other.key);
}

// Hashes the folded letters one by one, so that a look-up makes no folded copy of the names.
size_t qHash(const IniFile::Name& name, size_t seed)
{
    size_t hash = seed;
    auto add = [&hash](const QString& text) {
        for (const QChar ch : text)
            hash = hash * 31 + ch.toCaseFolded().unicode();
        // Ends each name with a mark, so that ab and c do not hash like a and bc.
        hash = hash * 31 + 0xFFFF;
    };
    add(name.section);
    add(name.key);
    return hash;
}

int IniFile::entryLine(const QString& section, const QString& key) const
{
    if (!m_indexed) {
        m_entries.clear();
        // From the end, so that a name given twice answers its first line.
        for (int i = int(m_lines.size()) - 1; i >= 0; --i) {
            const Line& line = m_lines.at(i);
            if (line.kind == Line::Entry)
                m_entries[Name{line.section, line.key}] = i;
        }
        m_indexed = true;
    }
    return m_entries.value(Name{section, key}, -1);
}

QString IniFile::ReadValue(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int i = entryLine(section, key);
    return i >= 0 ? m_lines.at(i).value : defaultValue;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return entryLine(section, key) >= 0;
}

bool IniFile::WriteValue(const QString& section, const QString& key, const QVariant& value)
{
    if (m_fileName.isEmpty() || !validName(section, false) || !validName(key, true))
        return false;
    const QString text = oneLine(value.toString()).trimmed();
    Line entry;
    entry.kind = Line::Entry;
    entry.section = section;
    entry.key = key.trimmed();
    entry.value = text;
    const int existing = entryLine(section, key);
    if (existing >= 0) {
        // Leaves m_dirty as it was, so storing the same settings again causes no write to disk.
        if (m_lines.at(existing).value == text)
            return true;
        // Keeps the spelling found in the file. Name and position stay the same, so the index
        // remains valid.
        entry.key = m_lines.at(existing).key;
        entry.section = m_lines.at(existing).section;
        entry.text = entry.key + QLatin1Char('=') + text;
        m_lines[existing] = entry;
    } else {
        entry.text = entry.key + QLatin1Char('=') + text;
        int at = sectionLine(section);
        if (at < 0) {
            // Parts the new section from the text above, unless the file is empty or already ends
            // in a blank line.
            if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty()) {
                Line blank;
                blank.section = m_lines.last().section;
                m_lines.append(blank);
            }
            Line header;
            header.kind = Line::Section;
            header.section = section.trimmed();
            header.text = QLatin1Char('[') + header.section + QLatin1Char(']');
            m_lines.append(header);
            at = int(m_lines.size()) - 1;
        }
        entry.section = m_lines.at(at).section;
        m_lines.insert(sectionEnd(at), entry);
        m_indexed = false;
    }
    m_dirty = true;
    return true;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const int i = entryLine(section, key);
    return i >= 0 ? ValueConverter::ToLong(ValueConverter::leadingNumber(m_lines.at(i).value)) : defaultValue;
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteValue(section, key, QString::number(value));
}

bool IniFile::ReadBoolean(const QString& section, const QString& key, bool defaultValue) const
{
    const int i = entryLine(section, key);
    // The default covers a missing key only; an entry with nothing after its = reads as false.
    if (i < 0)
        return defaultValue;
    const QString v = m_lines.at(i).value.toLower();
    return !(v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no"));
}

bool IniFile::WriteBoolean(const QString& section, const QString& key, bool value)
{
    return WriteValue(section, key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Line& line : m_lines) {
        if (line.kind == Line::Section && !names.contains(line.section, Qt::CaseInsensitive))
            names.append(line.section);
    }
    return names;
}

QStringList IniFile::keyNames(const QString& section) const
{
    QStringList names;
    for (const Line& line : m_lines) {
        // Sections that appear more than once are gathered under one name, each key in its first
        // spelling.
        if (line.kind == Line::Entry && sameName(line.section, section) && !names.contains(line.key, Qt::CaseInsensitive))
            names.append(line.key);
    }
    return names;
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    bool removed = false;
    // A key may stand in the file more than once, and deleting only the first would bring the next
    // one to light. Each removal shifts the lines, so the index is rebuilt for the next look-up.
    for (int i = entryLine(section, key); i >= 0; i = entryLine(section, key)) {
        m_lines.removeAt(i);
        m_indexed = false;
        removed = true;
    }
    m_dirty = m_dirty || removed;
    return removed;
}

bool IniFile::deleteSection(const QString& section)
{
    bool removed = false;
    for (int at = sectionLine(section); at >= 0; at = sectionLine(section)) {
        int end = at + 1;
        while (end < m_lines.size() && m_lines.at(end).kind != Line::Section)
            ++end;
        // Takes the section's comments and blank lines along with its entries.
        m_lines.remove(at, end - at);
        m_indexed = false;
        removed = true;
    }
    m_dirty = m_dirty || removed;
    return removed;
}

bool IniFile::save()
{
    if (!m_dirty)
        return true;
    QString text;
    for (const Line& line : m_lines)
        text += line.text + m_newline;
    // On failure m_dirty stays set, so a later save() or the destructor tries again.
    if (!AtomicFile::write(m_fileName, text.toUtf8(), &m_error))
        return false;
    m_dirty = false;
    return true;
}
