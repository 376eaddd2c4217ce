#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// Reader and writer of INI-style files (layout files, settings files): "[section]" lines and
// "key=value" lines. Section and key names are compared without regard to case and kept as
// written, Chinese ones included. Comments, blank lines and the order of everything else survive
// a write. A file that is not valid UTF-8 is read as GB18030; files are written as UTF-8.
//
// Changes are kept in memory and written, in one step that never leaves half a file, by save()
// or when the object is destroyed; a layout save of many keys thus writes the file once.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString& fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString FileName() const { return m_fileName; }
    // Writes pending changes of the previous file, then reads the new one (a missing file is empty).
    void setFileName(const QString& fileName);

    QString ReadValue(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    bool WriteValue(const QString& section, const QString& key, const QVariant& value);
    // The leading number of the value (a value without one reads as 0); the default when missing.
    int ReadInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    bool WriteInteger(const QString& section, const QString& key, int value);
    // "0", "false", "no" and the empty text are false, any other value true.
    bool ReadBoolean(const QString& section, const QString& key, bool defaultValue = false) const;
    bool WriteBoolean(const QString& section, const QString& key, bool value);

    bool hasKey(const QString& section, const QString& key) const;
    QStringList sectionNames() const;
    QStringList keyNames(const QString& section) const;
    bool deleteKey(const QString& section, const QString& key);
    bool deleteSection(const QString& section);

    bool isDirty() const { return m_dirty; }
    bool save();                      // true when there was nothing to write
    QString lastError() const { return m_error; }

private:
    struct Line
    {
        QString text;     // the line as read or written
        QString section;  // [name] lines: the name
        QString key;      // key=value lines: the key
        QString value;
        enum Kind { Other, Section, Entry } kind = Other;
    };

    void load();
    int sectionLine(const QString& section) const;            // -1 when missing
    int sectionEnd(int sectionAt) const;                      // the line after its last entry or comment
    int entryLine(const QString& section, const QString& key) const;

    QString m_fileName;
    QVector<Line> m_lines;
    // The first line of every section and key, names compared without case: a layout file holds
    // hundreds of entries that a form reads one by one. Made when first needed after the lines
    // changed.
    struct Name
    {
        QString section;
        QString key;
        bool operator==(const Name& other) const;
    };
    friend size_t qHash(const Name& name, size_t seed);
    mutable QHash<Name, int> m_entries;
    mutable bool m_indexed = false;
    QString m_newline = QStringLiteral("\n");
    bool m_dirty = false;
    QString m_error;
};
