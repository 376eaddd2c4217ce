/*
 * Tests the options window and the format functions behind it. The fixture writes a configuration
 * file into a temporary program folder, loads it into a SystemObject, opens the real frmParameter
 * modally and works its controls by object name. Results are checked in several places: the file
 * read anew, the running settings, the status prompts, the logged actions and the message boxes.
 * The ParameterFormats tests call the functions directly and need no window. Date and time formats
 * in ValueConverter are shared by the whole process, so they are put back after use.
 */
#include "AppInfo.h"
#include "AppSettings.h"
#include "Button2.h"
#include "EditTextRules.h"
#include "FileWriteCap.h"
#include "ScriptedDialogs.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "ValueConverter.h"
#include "XmlHelper.h"
#include "frmParameter.h"
#include "frmParameterFormats.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A window that only counts the announcements of a changed date or time format.
class FormatWatcher : public QWidget
{
public:
    // Tests compare this with an earlier reading and not with a fixed number, since other causes
    // may also send the event.
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange)
            ++changes;
        QWidget::changeEvent(event);
    }
};

// Each test calls configure() first, then open() as often as it likes; prompts and actions pile up
// over these calls until a test clears them.
class ParameterWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The format is static state, so one left over from another test would change the dates
        // here.
        ValueConverter::setShortDateFormat(QString());
        StartupHooks::setActionHandler([this](const QString& message, int progId, const QString&) {
            actions << QString::number(progId) + QLatin1Char(':') + message;
        });
    }

    void TearDown() override
    {
        // The handler captures this fixture and must not stay installed once the fixture is gone.
        StartupHooks::setActionHandler({});
        ValueConverter::setShortDateFormat(QString());
    }

    // Writes a new configuration file and loads it, replacing the SystemObject; pointers to the
    // old one are invalid afterwards.
    void configure(const QMap<QString, QString>& settings)
    {
        ConnectionSettings database;
        database.driver = QStringLiteral("sqlite");
        database.file = folder.filePath(QStringLiteral("data.db"));
        ASSERT_TRUE(folder.writeConfig(database, settings));
        reload();
    }

    // Stands for a start of the program: a new SystemObject knows only what the file holds.
    // AppInfo is pointed at the temporary folder, so the window reads and writes there.
    void reload()
    {
        system = std::make_unique<SystemObject>();
        ASSERT_TRUE(system->AppSettings()->load(folder.configFile()));
        system->AppInfo()->setAppPath(folder.path());
        system->AppInfo()->setConfigFileName(folder.configFile());
    }

    // The file is closed when the function returns, so its content is complete before a window
    // lists the folder.
    void addLanguage(const QString& fileName, const QByteArray& content)
    {
        QFile file(QDir(folder.filePath(QStringLiteral("Language"))).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Reads the file from disk each time, so it shows what was really written, whatever the
    // running settings say. "<unreadable>" makes a file that cannot be opened differ from the
    // values the tests expect.
    QString stored(const QString& path) const
    {
        XmlHelper xml;
        return xml.OpenFromFile(folder.configFile()) ? xml.ReadNode(path).toString() : QStringLiteral("<unreadable>");
    }

    // Opens the window as the window menu does and runs `work` while it is up.
    void open(const std::function<void(frmParameter&)>& work)
    {
        frmParameter window(system.get());
        window.setPrompt([this](const QString& text) { prompts << text; });
        // Registered before Ux_Init, because that call brings the window up and work runs inside
        // it. The 77 passed there comes back as the prefix of the logged actions.
        dialogs.onModal([&](QWidget*) { work(window); });
        window.Ux_Init(77, QStringLiteral("系统选项"));
    }

    // Finds a control by object name. A missing one fails the test but still returns null, so a
    // caller that goes on to use the pointer several times should assert it first.
    template <typename T>
    static T* child(frmParameter& window, const char* name)
    {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    static void press(frmParameter& window, const char* name)
    {
        Button2* button = child<Button2>(window, name);
        ASSERT_TRUE(button);
        // A real mouse click, so a disabled button would not react as it would to a direct call of
        // its handler.
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The last message box shown (the window itself is recorded too, when it closes).
    ShownDialog lastBox() const
    {
        // Searched from the newest backwards. With no box at all the result is an empty record,
        // whose text matches none of the expected messages.
        for (auto it = dialogs.shown().crbegin(); it != dialogs.shown().crend(); ++it) {
            if (it->kind == ShownDialog::MessageBox)
                return *it;
        }
        return {};
    }

    // Declared before the SystemObject, so the folder is destroyed after it.
    TempProgramFolder folder;
    std::unique_ptr<SystemObject> system;
    ScriptedDialogs dialogs;
    QStringList prompts;
    // Each entry is the program number, a colon and the message.
    QStringList actions;
};

// Opens the window on stored texts, saves without touching anything and checks what is written
// back. The first switch is stored as "1" or "0", the other two as "true" or "false".
TEST_F(ParameterWindowTest, StoredSwitchesOpenAndSaveBackAsTheyWere)
{
    struct Row
    {
        const char* unformstatus;
        const char* autoresize;
        const char* autoregister;
        bool keepTicked, resizeTicked, registerTicked;
        const char* savedUnformstatus;
        const char* savedAutoresize;
        const char* savedAutoregister;
    };
    // The last row shows that empty texts open ticked and are saved as "1" and "true".
    const Row rows[] = {
        {"1", "true", "false", true, true, false, "1", "true", "false"},
        {"0", "0", "true", false, false, true, "0", "false", "true"},
        // Only "0" and "false" clear a box: a capital False opens ticked and is saved as true.
        {"1", "False", "FALSE", true, true, true, "1", "true", "true"},
        {"", "", "", true, true, true, "1", "true", "true"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.unformstatus) + "/" + row.autoresize + "/" + row.autoregister);
        configure({{QStringLiteral("settings.unformstatus"), QString::fromLatin1(row.unformstatus)},
                   {QStringLiteral("settings.autoresize"), QString::fromLatin1(row.autoresize)},
                   {QStringLiteral("settings.autoregister"), QString::fromLatin1(row.autoregister)}});
        // The lists are compared whole below, so each row must start with empty ones to prove
        // exactly one prompt and one action per save.
        prompts.clear();
        actions.clear();
        open([&](frmParameter& window) {
            // The box numbers do not follow the order of the fields: 1 is unformstatus, 0 is
            // autoresize and 2 is autoregister.
            EXPECT_EQ(child<QCheckBox>(window, "Chk(1)")->isChecked(), row.keepTicked);
            EXPECT_EQ(child<QCheckBox>(window, "Chk(0)")->isChecked(), row.resizeTicked);
            EXPECT_EQ(child<QCheckBox>(window, "Chk(2)")->isChecked(), row.registerTicked);
            press(window, "CmdSave");
        });
        EXPECT_EQ(stored(QStringLiteral("/configuration/system/settings/unformstatus")), QLatin1String(row.savedUnformstatus));
        EXPECT_EQ(stored(QStringLiteral("/configuration/system/settings/autoresize")), QLatin1String(row.savedAutoresize));
        EXPECT_EQ(stored(QStringLiteral("/configuration/system/settings/autoregister")), QLatin1String(row.savedAutoregister));
        // The save must also reach the running settings, not just the file.
        EXPECT_EQ(system->AppSettings()->Item(QStringLiteral("settings.unformstatus")).toString(),
                  QLatin1String(row.savedUnformstatus));
        EXPECT_EQ(system->AppSettings()->Item(QStringLiteral("settings.autoresize")).toString(),
                  QLatin1String(row.savedAutoresize));
        EXPECT_EQ(prompts, QStringList{QStringLiteral("保存参数成功!")});
        EXPECT_EQ(actions, QStringList{QStringLiteral("77:设置系统选项,保存参数文件成功")});
    }
}

// The box lists each file of the folder, whatever its content, and the configuration stores the
// file name, not the alias.
TEST_F(ParameterWindowTest, LanguagesListEveryFileAndSaveOnlyAChosenOne)
{
    addLanguage(QStringLiteral("en.xml"),
                "<language><information><name alias=\"en\">English</name></information></language>");
    // Not XML, yet it takes a place in the list: its alias and name are empty, which leaves the
    // two separating spaces as the entry's text.
    addLanguage(QStringLiteral("notes.txt"), "not a language");
    addLanguage(QStringLiteral("zh-CN.xml"),
                "<language><information><name alias=\"zh-CN\">简体中文</name></information></language>");
    struct Row
    {
        const char* storedLanguage;
        int shown;     // the entry chosen when the window opens
        int choose;    // the entry the user picks before saving (-1: none)
        const char* savedLanguage;
    };
    // In the second row "zh-CN.xml" opens at entry 2, the user picks entry 0, and "en.xml" is
    // saved.
    const Row rows[] = {
        {"zh-CN.xml", 2, -1, "zh-CN.xml"},
        {"zh-CN.xml", 2, 0, "en.xml"},
        // A language file that has gone: nothing is chosen and the stored name stays.
        {"fr.xml", -1, -1, "fr.xml"},
        // The comparison is exact.
        {"ZH-CN.xml", -1, -1, "ZH-CN.xml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.storedLanguage);
        configure({{QStringLiteral("language"), QString::fromLatin1(row.storedLanguage)}});
        open([&](frmParameter& window) {
            QComboBox* box = child<QComboBox>(window, "Cmb");
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isEnabled());
            EXPECT_EQ(box->count(), 3);
            EXPECT_EQ(box->itemText(0), QStringLiteral("en  English"));
            EXPECT_EQ(box->itemText(1), QStringLiteral("  "));
            EXPECT_EQ(box->itemText(2), QStringLiteral("zh-CN  简体中文"));
            EXPECT_EQ(box->currentIndex(), row.shown);
            // With -1 the save runs on the untouched box, which must keep the stored name even
            // when nothing is chosen.
            if (row.choose >= 0)
                box->setCurrentIndex(row.choose);
            press(window, "CmdSave");
        });
        EXPECT_EQ(stored(QStringLiteral("/configuration/system/language")), QString::fromLatin1(row.savedLanguage));
    }
}

// No language file is added here, so there is nothing to choose; saving with the disabled box must
// not blank the stored language.
TEST_F(ParameterWindowTest, AnEmptyLanguageFolderDisablesTheBoxAndKeepsTheLanguage)
{
    configure({{QStringLiteral("language"), QStringLiteral("zh-CN.xml")},
               {QStringLiteral("settings.wsdl_namespace"), QStringLiteral("http://upgrade.example/ns")}});
    open([&](frmParameter& window) {
        EXPECT_FALSE(child<QComboBox>(window, "Cmb")->isEnabled());
        EXPECT_FALSE(child<QLabel>(window, "lbl(4)")->isEnabled());
        QLineEdit* space = child<QLineEdit>(window, "txt");
        EXPECT_EQ(space->text(), QStringLiteral("http://upgrade.example/ns"));
        // An emptied box leaves the stored namespace as it was.
        space->setText(QStringLiteral("   "));
        press(window, "CmdSave");
    });
    EXPECT_EQ(stored(QStringLiteral("/configuration/system/language")), QStringLiteral("zh-CN.xml"));
    EXPECT_EQ(stored(QStringLiteral("/configuration/system/settings/wsdl_namespace")),
              QStringLiteral("http://upgrade.example/ns"));
}

// Covers both failures in turn: a file that opens but cannot be written, then one that is not
// there.
TEST_F(ParameterWindowTest, AFileThatCannotBeReadOrWrittenIsReportedNotSaved)
{
    configure({{QStringLiteral("settings.unformstatus"), QStringLiteral("1")}});
    const QString before = stored(QStringLiteral("/configuration/system/settings/unformstatus"));

    // Written: refused, reported, and neither the file nor the running program changes.
    open([&](frmParameter& window) {
        child<QCheckBox>(window, "Chk(1)")->setChecked(false);
        // The cap holds until the lambda returns, so it covers the save alone and the checks
        // afterwards work normally. The assertion makes sure it took effect; otherwise the save
        // would succeed and the test would prove nothing.
        FileWriteCap cap(16);
        ASSERT_TRUE(cap.active());
        press(window, "CmdSave");
    });
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("保存配置文件时出错,")))
        << lastBox().text.toStdString();
    EXPECT_EQ(lastBox().title, QStringLiteral("错误："));
    // No success prompt and no logged action may follow a refused save.
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("/configuration/system/settings/unformstatus")), before);
    // The running program must keep the old value too, or it would differ from the file until the
    // next start.
    EXPECT_EQ(system->AppSettings()->Item(QStringLiteral("settings.unformstatus")).toString(), QStringLiteral("1"));

    // Read: the boxes stay clear; a save names the failure and writes nothing.
    system->AppInfo()->setConfigFileName(folder.filePath(QStringLiteral("missing.Config")));
    open([&](frmParameter& window) {
        EXPECT_FALSE(child<QCheckBox>(window, "Chk(1)")->isChecked());
        // This box appeared while the window was opening, so it is already recorded when the work
        // begins. The save brings its own, with the title "错误：" in place of "提示：".
        EXPECT_EQ(lastBox().text, QStringLiteral("打开配置文件时出错"));
        EXPECT_EQ(lastBox().title, QStringLiteral("提示："));
        press(window, "CmdSave");
    });
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("打开配置文件时出错,")));
    EXPECT_EQ(lastBox().title, QStringLiteral("错误："));
    // A failed save must not create the file either.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing.Config"))));
    EXPECT_TRUE(prompts.isEmpty());
}

// The upgrade namespace is stored as typed, however long; one holding a NUL, which the file would
// keep only up to there, is refused with a word and nothing of the save is written.
TEST_F(ParameterWindowTest, TheNamespaceIsStoredWholeOrRefusedWithAWord)
{
    const QString path = QStringLiteral("/configuration/system/settings/wsdl_namespace");
    const QString before = QStringLiteral("http://old.example/");
    const struct
    {
        const char* name;
        QString typed;
        bool saved;
    } rows[] = {
        {"long", QString(80000, u'a'), true},
        {"NUL", QStringLiteral("http://new.example/") + QChar(0) + QStringLiteral("x"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        configure({{QStringLiteral("settings.wsdl_namespace"), before}, {QStringLiteral("settings.unformstatus"), QStringLiteral("1")}});
        prompts.clear();
        open([&](frmParameter& window) {
            QLineEdit* box = child<QLineEdit>(window, "txt");
            box->setText(row.typed);
            // QLineEdit cuts text at 32767 characters by default, so this check fails for the
            // 80000-character row unless the window has raised the limit.
            EXPECT_EQ(box->text(), row.typed);
            // A second change in the same save acts as witness: after a refusal unformstatus must
            // still be "1", which shows that nothing was written, not just that the namespace was
            // skipped.
            child<QCheckBox>(window, "Chk(1)")->setChecked(false);
            press(window, "CmdSave");
        });
        EXPECT_EQ(stored(path), row.saved ? row.typed : before);
        EXPECT_EQ(stored(QStringLiteral("/configuration/system/settings/unformstatus")),
                  row.saved ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(prompts, row.saved ? QStringList{QStringLiteral("保存参数成功!")} : QStringList());
        if (!row.saved) {
            EXPECT_EQ(lastBox().text, QStringLiteral("自动升级配置文件中含有空字符，不能保存，请删除后重试"));
            EXPECT_EQ(lastBox().title, QStringLiteral("提示："));
        }
    }
}

// Sets formats one after another and checks the window, the prompt, the file, the value conversion
// and another open window each time.
TEST_F(ParameterWindowTest, ADateFormatBecomesTheProgramsOwnAndReachesOpenWindows)
{
    configure({});
    // Kept for the comparison near the end: setting the program's format must leave the machine's
    // locale alone.
    const QString systemLocale = QLocale::system().name();
    FormatWatcher watcher;
    watcher.show();
    const QDate today = QDate::currentDate();
    struct Row
    {
        const char* typed;
        const char* inUse;  // afterwards, and in the status prompt
        const char* storedFormat;
    };
    // The rows build on each other. "abc" and "dd.MM.yyyy" are refused and leave the "yyyy/MM/dd"
    // of the first row in use, so reordering the rows changes the expected values.
    const Row rows[] = {
        {"yyyy/MM/dd", "yyyy/MM/dd", "yyyy/MM/dd"},
        // A format that shows no date is refused: the one in use is read back and reported.
        {"abc", "yyyy/MM/dd", "yyyy/MM/dd"},
        // So is one whose dates the date boxes could not read back.
        {"dd.MM.yyyy", "yyyy/MM/dd", "yyyy/MM/dd"},
        {"yyyy-M-d", "yyyy-M-d", "yyyy-M-d"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        prompts.clear();
        // Taken before the window opens, so the check below counts only this row's announcements;
        // it expects at least one, for a refused format as well.
        const int before = watcher.changes;
        open([&](frmParameter& window) {
            child<QComboBox>(window, "cobDate")->setCurrentText(QString::fromLatin1(row.typed));
            press(window, "cmdSetNy");
            EXPECT_EQ(child<QComboBox>(window, "cobDate")->currentText(), QLatin1String(row.inUse));
            EXPECT_EQ(child<QLabel>(window, "lblExam")->text(), today.toString(QLatin1String(row.inUse)));
        });
        EXPECT_EQ(prompts, QStringList{QStringLiteral("设置日期格式") + QLatin1String(row.inUse) + QStringLiteral("成功！")});
        EXPECT_EQ(stored(QStringLiteral("/configuration/system/settings/shortdateformat")), QLatin1String(row.storedFormat));
        EXPECT_EQ(ValueConverter::ShortDate(today), today.toString(QLatin1String(row.inUse)));
        EXPECT_GT(watcher.changes, before) << "the open windows were not told";
    }
    // An empty box does nothing.
    prompts.clear();
    open([&](frmParameter& window) {
        // The earlier format is still in use here; an empty box must give neither a prompt nor a
        // change, unlike a refused text, which is answered with a prompt.
        child<QComboBox>(window, "cobDate")->setCurrentText(QString());
        press(window, "cmdSetNy");
    });
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(QLocale::system().name(), systemLocale);

    // The next start of the program takes the stored format.
    ValueConverter::setShortDateFormat(QString());
    reload();
    EXPECT_EQ(system->AppSettings()->Item(QStringLiteral("settings.shortdateformat")).toString(), QStringLiteral("yyyy-M-d"));
}

// A date the program proposes in a box is read back when the window saves: every format the
// window offers or accepts gives text that the date boxes and the value conversion read as the day.
TEST(ParameterFormats, EveryAcceptedDateFormatReadsBack)
{
    // Different orders of day, month and year, and the C locale of a machine with none set, must
    // all lead to formats that can be read back.
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Chinese, QLocale::China),
                               QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)};
    for (const QLocale& locale : locales) {
        const QStringList offered = ParameterFormats::dateFormatChoices(QStringLiteral("yyyy-MM-dd"), locale);
        EXPECT_GE(offered.size(), 4) << locale.name().toStdString();
        for (const QString& format : offered) {
            SCOPED_TRACE(format.toStdString());
            // Day 31 cannot be taken for a month, so a reader that swapped day and month would not
            // arrive at this date.
            const QDate day(2026, 12, 31);
            const QString text = ParameterFormats::formatDate(day, format);
            // Two separate readers are checked: the rules of the date boxes and the general value
            // conversion.
            EXPECT_EQ(EditTextRules::parseDate(text, false).date(), day);
            EXPECT_EQ(ValueConverter::toDateTime(text).date(), day);
        }
    }
    // Refused for different reasons: a two-digit year, a day in front, a year and month without a
    // day, a day alone, and no format at all.
    for (const char* refused : {"M/d/yy", "dd.MM.yyyy", "yy-M-d", "yyyy'年'M'月'", "d", ""})
        EXPECT_FALSE(ParameterFormats::isUsableDateFormat(QString::fromUtf8(refused))) << refused;
    // The configuration file would keep a format only up to a NUL.
    EXPECT_FALSE(ParameterFormats::isUsableDateFormat(QStringLiteral("yyyy-MM-dd") + QChar(0)));
    // Without the NUL this is the default time format, so the NUL alone causes the refusal.
    EXPECT_FALSE(ParameterFormats::isUsableTimeFormat(QStringLiteral("HH:mm:ss") + QChar(0)));
}

// 区域 names the machine's locale in the program's language, also a machine set to no locale at all.
TEST(ParameterFormats, TheRegionIsNamedInChinese)
{
    // The last row shows the fallback for a language without a Chinese name here: the bare
    // language and territory codes, "nl" and "NL".
    const std::pair<QLocale, const char*> rows[] = {
        {QLocale::c(), "未设置（使用默认格式）"},
        {QLocale(QStringLiteral("zh_CN")), "中文（中国）"},
        {QLocale(QStringLiteral("zh_TW")), "中文（中国台湾）"},
        {QLocale(QStringLiteral("en_US")), "英语（美国）"},
        {QLocale(QStringLiteral("de_DE")), "德语（德国）"},
        {QLocale(QStringLiteral("nl_NL")), "其他语言 nl（NL）"},
    };
    for (const auto& [locale, name] : rows)
        EXPECT_EQ(ParameterFormats::regionName(locale), QString::fromUtf8(name)) << locale.name().toStdString();
}

// Sets a time format with the AM/PM marker, then one that is refused, in the same window.
TEST_F(ParameterWindowTest, ATimeFormatIsStoredAndShownWithItsMarker)
{
    configure({});
    open([&](frmParameter& window) {
        QComboBox* box = child<QComboBox>(window, "cobTime");
        // The configuration holds no time format, so the default must be shown.
        EXPECT_EQ(box->currentText(), QStringLiteral("HH:mm:ss"));
        EXPECT_EQ(box->count(), 4);
        box->setCurrentText(QStringLiteral("tt h:mm:ss"));
        press(window, "CmdSetTime");
        EXPECT_EQ(box->currentText(), QStringLiteral("tt h:mm:ss"));
        const QString shown = child<QLabel>(window, "lblTime")->text();
        // The marker's text depends on the machine and the hour of the run, so either of the
        // locale's two texts is accepted. For the fixed time 13:05 below it must be the afternoon
        // one.
        const QLocale locale = QLocale::system();
        EXPECT_TRUE(shown.startsWith(locale.amText()) || shown.startsWith(locale.pmText())) << shown.toStdString();
        // The grids show times in it from now on, not only after the next start.
        EXPECT_TRUE(ValueConverter::ShortTime(QTime(13, 5)).startsWith(locale.pmText()))
            << ValueConverter::ShortTime(QTime(13, 5)).toStdString();
        // A format that shows no time is refused and the one in use is read back.
        box->setCurrentText(QStringLiteral("x"));
        press(window, "CmdSetTime");
        EXPECT_EQ(box->currentText(), QStringLiteral("tt h:mm:ss"));
    });
    // The time format is process-wide as well, and TearDown resets only the date format; left in
    // place, it would reach later tests.
    ValueConverter::setTimeFormat(QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(stored(QStringLiteral("/configuration/system/settings/timeformat")), QStringLiteral("tt h:mm:ss"));
    // Two presses give two prompts: the refused "x" is answered with the format still in use, and
    // the file keeps that format too.
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("设置时间格式tt h:mm:ss成功！"),
                                    QStringLiteral("设置时间格式tt h:mm:ss成功！")}));
}

} // namespace
