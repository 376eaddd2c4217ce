/*
 * Checks how the language of Qt's own texts is chosen and applied. An alias is read from a
 * language file, alias and system locale together give a locale, and installing that locale
 * changes button texts and month names. Installing acts on the whole process, so the last test
 * ends by switching back to English.
 */
#include "QtTranslations.h"

#include <QPushButton>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(QtTranslationsTest, LanguageOfTheProgram)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale taiwan(QLocale::Chinese, QLocale::Taiwan);
    // A given alias beats the system: "en" on a Taiwanese system gives en_US. Without one, a
    // Chinese system keeps its own variant, zh_TW, while English and the C locale fall back to
    // zh_CN.
    struct Row
    {
        const char* alias;
        QLocale system;
        const char* language;
    } const rows[] = {
        {"", english, "zh_CN"},  // the program's own texts are Chinese
        {"", QLocale::c(), "zh_CN"},
        {"", taiwan, "zh_TW"},
        {"zh-CN", english, "zh_CN"},
        {"en", taiwan, "en_US"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.alias);
        EXPECT_EQ(QtTranslations::languageFor(QString::fromLatin1(row.alias), row.system).name(),
                  QString::fromLatin1(row.language));
    }
}

TEST(QtTranslationsTest, AliasOfTheConfiguredLanguageFile)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("简体.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<language><information><name alias="zh-CN">简体中文</name></information></language>)");
    // Closing flushes the buffered text to disk before aliasOf reads the file by its path.
    file.close();
    EXPECT_EQ(QtTranslations::aliasOf(folder.path(), QStringLiteral("简体.xml")), QStringLiteral("zh-CN"));
    // No file of this name exists in the folder, so the name itself comes back as the alias; an
    // empty name gives an empty alias.
    EXPECT_EQ(QtTranslations::aliasOf(folder.path(), QStringLiteral("en")), QStringLiteral("en"));
    EXPECT_TRUE(QtTranslations::aliasOf(folder.path(), QString()).isEmpty());
}

TEST(QtTranslationsTest, StandardButtonsReadChineseAndBackAgain)
{
    // Builds a new box on each call, because a button takes its text when it is created and would
    // not show a later change of language.
    auto okText = [] {
        QMessageBox box;
        return box.addButton(QMessageBox::Ok)->text();
    };
    ASSERT_TRUE(QtTranslations::install(QLocale(QLocale::Chinese, QLocale::China))) << QtTranslations::folder().toStdString();
    EXPECT_EQ(okText(), QStringLiteral("确定"));
    // Qt's own words outside its translations, such as month names, follow the same language.
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("一月"));
    {
        QMessageBox box;
        EXPECT_EQ(box.addButton(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    }
    // Another language takes the Chinese texts back.
    QtTranslations::install(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(okText(), QStringLiteral("OK"));
    // A default-constructed QLocale follows the default locale, so install has to reset that as
    // well as the translated texts.
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("January"));
}

} // namespace
