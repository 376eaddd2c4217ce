#pragma once

#include <QHash>
#include <QString>

// The texts of the chosen language file in the program's Language folder. A language file is
// XML with the root <language>; <information><name alias="…">…</name></information> names it and
// every other element holds a text under its path below the root: the key "/main/emptyzt" is
// <language><main><emptyzt>. Keys compare exactly.
class LanguageTexts
{
public:
    // How deep elements may nest below the root; a file with deeper elements is refused as a
    // whole (texts are a few levels deep, and nothing else may make the start-up wait).
    static constexpr int maxDepth = 64;

    // Loads the file that the configuration's language setting names: a file name in the folder,
    // or else the alias of one of the folder's files. An empty setting loads nothing (every text
    // then takes its default); false only when a named file cannot be found or read.
    bool load(const QString& languageFolder, const QString& setting, QString* error = nullptr);
    void clear();

    bool contains(const QString& key) const { return m_texts.contains(key); }
    QString text(const QString& key, const QString& defaultText) const;
    QString fileName() const { return m_fileName; }

    // The alias and the name of a language file; false when it is no language file.
    static bool describe(const QString& path, QString* alias, QString* name);

private:
    // False when the file is no language file, or (with the reason in error) nests too deep.
    bool loadFile(const QString& path, QString* error);

    QHash<QString, QString> m_texts;
    QString m_fileName;
};
