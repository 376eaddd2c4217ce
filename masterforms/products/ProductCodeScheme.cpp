/*
 * Answers questions about category codes by passing them, with the one scheme text held here, to
 * CodeScheme, and derives the length of a category's own part, the chain of its ancestors and the
 * star picture from those answers.
 */
#include "ProductCodeScheme.h"

#include "CodeScheme.h"
#include "Setting.h"
#include "SystemObject.h"

ProductCodeScheme::ProductCodeScheme(const SystemObject* system)
{
    if (system)
        m_scheme = system->Setting(QStringLiteral("cpbm"), QStringLiteral("system")).Value().trimmed();
}

int ProductCodeScheme::LevelCount(const QString& code) const
{
    return CodeScheme::LevelCount(code, m_scheme);
}

int ProductCodeScheme::LevelLength(int level) const
{
    return CodeScheme::LevelLength(level, m_scheme);
}

QString ProductCodeScheme::ParentCode(const QString& code) const
{
    return CodeScheme::ParentCode(code, m_scheme);
}

int ProductCodeScheme::ValidLevel(const QString& code) const
{
    return CodeScheme::ValidLevel(code, m_scheme);
}

int ProductCodeScheme::childPartLength(const QString& parentCode) const
{
    const int level = LevelCount(parentCode);
    // LevelLength counts from the start of the code, so the difference is the next level's own
    // part: under 2333 a first-level parent gives 5 - 2 = 3.
    return LevelLength(level + 1) - LevelLength(level);
}

QStringList ProductCodeScheme::levelCodes(const QString& code) const
{
    QStringList codes;
    const int levels = LevelCount(code);
    for (int level = 1; level <= levels; ++level) {
        const QString prefix = CodeScheme::CodeToLevel(code, level, m_scheme);
        // Empty prefixes and repeats of the one before are dropped, so no level is listed twice
        // running.
        if (!prefix.isEmpty() && (codes.isEmpty() || codes.constLast() != prefix))
            codes << prefix;
    }
    return codes;
}

QString ProductCodeScheme::starPattern() const
{
    QString pattern;
    // A part longer than ten characters still shows ten stars.
    for (int length : CodeScheme::partLengths(m_scheme))
        pattern += QLatin1Char(' ') + QString(qMin(length, 10), QLatin1Char('*'));
    return pattern;
}
