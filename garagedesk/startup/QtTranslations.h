#pragma once

#include <QLocale>
#include <QString>

// Qt's own texts (the standard buttons of message boxes, the calendar, the menus of text boxes)
// in the language of the program, so that a box reads 确定/取消 beside the program's Chinese.
class QtTranslations
{
public:
    // The language of the program: the alias of its language file (zh-CN, en, …) when the
    // configuration names one; otherwise the system's when that is Chinese, else simplified
    // Chinese, the language of the program's own texts.
    static QLocale languageFor(const QString& alias, const QLocale& system = QLocale::system());
    // The alias of the language file that the configuration's language setting names (a file of
    // the Language folder, or an alias itself); empty when there is none.
    static QString aliasOf(const QString& languageFolder, const QString& setting);

    // Puts Qt's translations for the locale in place of those installed before. False when Qt has
    // none for it: Qt's own English texts then stand.
    static bool install(const QLocale& locale);
    // The folder of Qt's translations, as Qt was installed.
    static QString folder();
};
