/*
 * Drives two settings windows from the real main window's menu and checks what each leaves behind:
 * a stored value in the database, and the text of the main window's header. In each test the modal
 * handler is registered before the menu item is triggered, because the window is worked and closed
 * while the trigger is still running. The checks that follow read the outcome of the click and the
 * state outside the window.
 */
#include "ClickThroughFixture.h"

#include "AppInfo.h"
#include "Button2.h"
#include "MainControls.h"
#include "PopupMenu.h"
#include "ShadowLabel.h"
#include "SqlCommand.h"
#include "ValueConverter.h"
#include "frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString SettingsMenu = QStringLiteral("990102");  // 系统参数设置

// A clerk changes the shop's settings through the add-on's menu item and the program's date format
// through the options window, on the demonstration set, with the real main window.
class OptionsClickThroughTest : public ClickThroughFixture
{
protected:
    void TearDown() override
    {
        // The format is set through a static call, so it outlives the fixture and would carry the
        // second test's yyyy/M/d into later tests.
        ValueConverter::setShortDateFormat(QString());
        ClickThroughFixture::TearDown();
    }

    // Reads the table itself, not the window, so a save that only changed the screen would not
    // pass.
    QString reminderDays()
    {
        return db().Command(QStringLiteral(
                                "SELECT item_value FROM xt_accinformation WHERE system_code = 'COP' AND item_code = 'byyj'"))
            .Scalar()
            .toString();
    }

    static void pressIn(QWidget* window, const char* name)
    {
        auto* button = window->findChild<Button2*>(QString::fromLatin1(name));
        // ASSERT leaves only this helper: after a missing btnSave the caller still goes on to
        // press btnClose.
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_P(OptionsClickThroughTest, TheSettingsMenuItemOpensTheAddonAndSaves)
{
    PopupMenu* menu = window().menu();
    QAction* item = menu ? findItem(menu->menu(), SettingsMenu) : nullptr;
    ASSERT_TRUE(item && item->isEnabled()) << "系统参数设置 is not offered in the menu bar";
    dialogs().onModal([&](QWidget* shown) {
        ASSERT_EQ(shown->objectName(), QStringLiteral("frmConfig"));
        auto* days = shown->findChild<QLineEdit*>(QStringLiteral("txt(0)"));
        ASSERT_TRUE(days);
        // The value must start as 15; otherwise finding 30 in the table afterwards would not prove
        // that this save wrote it.
        EXPECT_EQ(days->text(), QStringLiteral("15"));
        days->setText(QStringLiteral("30"));
        pressIn(shown, "btnSave");
        pressIn(shown, "btnClose");
    });
    const Outcome outcome = click(QStringLiteral("菜单栏 ") + SettingsMenu, [&] { item->trigger(); });
    EXPECT_EQ(outcome.modals, QStringList{QStringLiteral("frmConfig")});
    EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("保存参数设置成功！")});
    EXPECT_EQ(reminderDays(), QStringLiteral("30"));
}

TEST_P(OptionsClickThroughTest, ADateFormatSetInTheOptionsReachesTheMainWindowHeader)
{
    const QDate loginDate = system().AppInfo()->LoginDate();
    auto* header = window().controls().lbl.value(0);
    ASSERT_TRUE(header);
    dialogs().onModal([&](QWidget* shown) {
        ASSERT_EQ(shown->objectName(), QStringLiteral("frmParameter"));
        auto* format = shown->findChild<QComboBox*>(QStringLiteral("cobDate"));
        ASSERT_TRUE(format);
        format->setCurrentText(QStringLiteral("yyyy/M/d"));
        pressIn(shown, "cmdSetNy");
    });
    PopupMenu* menu = window().menu();
    QAction* options = menu ? findItem(menu->menu(), QStringLiteral("mnuWindowsOptional")) : nullptr;
    ASSERT_TRUE(options && options->isVisible() && options->isEnabled()) << "选项 is not offered";
    const Outcome outcome = click(options->text(), [&] { options->trigger(); });
    EXPECT_EQ(outcome.modals, QStringList{QStringLiteral("frmParameter")});
    // Single M and d carry no leading zero: 5 March 2025 reads 2025/3/5. Only the end of the
    // caption is compared, so other text may stand before the date.
    EXPECT_TRUE(header->Caption().endsWith(loginDate.toString(QStringLiteral("yyyy/M/d"))))
        << header->Caption().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsClickThroughTest, ::testing::ValuesIn(MenuPrograms::parameters(SettingsMenu)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so a/b becomes a_b. Two parameters differing only
                             // in that character would clash.
                             QString name = info.param;
                             name.replace(QLatin1Char('/'), QLatin1Char('_'));
                             return name.toStdString();
                         });

} // namespace
