#pragma once

#include <QString>
#include <QStringList>

class SystemObject;

// The code scheme of the product categories: the system setting cpbm (section "system"), read
// once when the object is made and passed unchanged to the platform's CodeScheme. The category
// tree of the picker and the list and the category dialog split codes only through it.
class ProductCodeScheme
{
public:
    explicit ProductCodeScheme(const SystemObject* system);
    explicit ProductCodeScheme(const QString& scheme) : m_scheme(scheme) {}

    QString scheme() const { return m_scheme; }

    int LevelCount(const QString& code) const;
    int LevelLength(int level) const;
    QString ParentCode(const QString& code) const;
    int ValidLevel(const QString& code) const;

    // The length of the own part of a category below `parentCode` (empty: a first-level one).
    int childPartLength(const QString& parentCode) const;
    // The code of each level the code spans, the first level first: its ancestors and itself.
    QStringList levelCodes(const QString& code) const;
    // The scheme shown as groups of stars, a blank before each (2333: " ** *** *** ***").
    QString starPattern() const;

private:
    QString m_scheme;
};
