#include "QtTranslations.h"

#include "LanguageTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The language of the installed translator: the start-up asks again once it has read the
// configuration, which mostly names the language already loaded.
QString& installedName()
{
    static QString name;
    return name;
}

} // namespace

QLocale QtTranslations::languageFor(const QString& alias, const QLocale& system)
{
    if (!alias.trimmed().isEmpty())
        return QLocale(alias.trimmed());
    if (system.language() == QLocale::Chinese)
        return system;
    return QLocale(QLocale::Chinese, QLocale::China);
}

QString QtTranslations::aliasOf(const QString& languageFolder, const QString& setting)
{
    const QString name = setting.trimmed();
    if (name.isEmpty())
        return QString();
    // The setting is a plain name of the folder's files; anything with a path in it is an alias.
    if (QFileInfo(name).fileName() == name) {
        const QString file = QDir(languageFolder).filePath(name);
        QString alias;
        QString title;
        if (QFileInfo(file).isFile())
            return LanguageTexts::describe(file, &alias, &title) ? alias : QString();
    }
    return name;
}

QString QtTranslations::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslations::install(const QLocale& locale)
{
    std::unique_ptr<QTranslator>& current = installed();
    if (current && installedName() == locale.name())
        return true;
    // What Qt words itself beyond its translations (file types in the file dialogs, the
    // calendar's month and day names) follows the default locale: the program's language too.
    QLocale::setDefault(locale);
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder()))
        return false;
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    installedName() = locale.name();
    return true;
}
