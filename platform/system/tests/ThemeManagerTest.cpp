/*
 * Loads a theme folder holding a style sheet and applies it to a window, checking that picture
 * paths are made absolute on the way. The folder is written first, then Load() reads it and
 * ApplyToForm() hands the finished sheet to the window.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "ThemeManager.h"

TEST(ThemeManager, LoadsTheStyleSheetWithItsPicturesAndAppliesIt)
{
    QTemporaryDir themes;
    ASSERT_TRUE(QDir(themes.path()).mkpath(QStringLiteral("blue")));
    const QString blue = themes.filePath(QStringLiteral("blue"));
    QFile sheet(QDir(blue).filePath(ThemeManager::styleSheetFileName()));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // Three ways to name a picture: a bare file name, a quoted one, and a Qt resource path.
    sheet.write("QWidget#frmMain { background-image: url(bg.png); }\n"
                "QPushButton { border-image: url(\"btn.png\"); }\n"
                "QLabel { image: url(:/images/logo.png); }\n");
    // Closing flushes the text to disk, so that Load() reads it complete.
    sheet.close();

    ThemeManager theme;
    QWidget window;
    EXPECT_TRUE(theme.ApplyToForm(&window));  // no theme yet: the window keeps its own look
    EXPECT_TRUE(window.styleSheet().isEmpty());

    bool ok = false;
    ASSERT_TRUE(theme.Load(QStringLiteral("blue"), blue, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(theme.Folder(), QDir(blue).absolutePath());
    const QString applied = theme.styleSheet();
    // Qt does not look for pictures next to the sheet when it is set as a string, so file names
    // get the theme folder in front. The resource path needs no folder and stays as written.
    EXPECT_TRUE(applied.contains(QStringLiteral("url(\"%1/bg.png\")").arg(theme.Folder())));
    EXPECT_TRUE(applied.contains(QStringLiteral("url(\"%1/btn.png\")").arg(theme.Folder())));
    EXPECT_TRUE(applied.contains(QStringLiteral("url(:/images/logo.png)")));

    EXPECT_TRUE(theme.ApplyToForm(&window));
    EXPECT_EQ(window.styleSheet(), applied);
    // A null window is refused with false, unlike the missing theme above, which counts as
    // success.
    EXPECT_FALSE(theme.ApplyToForm(nullptr));

    // A theme that is not there leaves the loaded one in place.
    EXPECT_FALSE(theme.Load(QStringLiteral("red"), themes.filePath(QStringLiteral("red")), &ok));
    EXPECT_FALSE(ok);
    // Load() must take over the new name only once the theme has been read.
    EXPECT_EQ(theme.Name(), QStringLiteral("blue"));
    EXPECT_TRUE(theme.Picture(QStringLiteral("../../etc/passwd")).isNull());
}
