/*
 * Checks how a navigation page stored in the database becomes arrow and pilot controls, how menu
 * icons are fetched, and what both leave in the cache folders. Free functions make PNG, zip and
 * XML contents in memory, store() puts them into a row, and LoadPilotPage or FetchMenuIcon reads
 * that row back. The tests then look at the controls found by name, the recorded dialogs and the
 * cached files. The last test sends real mouse events through the window instead of emitting
 * signals.
 */
#include "NavFixture.h"

#include "Arrow.h"
#include "Pilot_S.h"
#include "ScriptedDialogs.h"
#include "SqlScript.h"
#include "UnzipFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

namespace {

// The whole image has one colour, so a single pixel is enough to tell which picture was loaded.
QByteArray png(QColor colour)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Members named in `links` are stored as symbolic links to their contents.
QByteArray zipOf(const QList<QPair<QByteArray, QByteArray>>& members, const QList<QByteArray>& links = {})
{
    // The folder is removed when the function returns, so the archive is read back into memory
    // before that.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, contents] : members) {
        // The final 0 leaves the buffer with the caller: libzip does not copy it and reads it only
        // in zip_close, so `members` must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(z, contents.constData(), zip_uint64_t(contents.size()), 0);
        const zip_int64_t index = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // The Unix file mode sits in the upper 16 bits of the attributes. S_IFLNK there makes the
        // member a link, and its contents become the link's target.
        if (links.contains(name))
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    // Closing is what writes the archive; the file cannot be read back earlier.
    zip_close(z);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A page of the given pilots' captions (the first one as an encoded word), with two arrows of
// which only the first is read.
QByteArray page(const QString& secondCaption = QStringLiteral("车辆结算"))
{
    // The icons differ in colour although both file names below end in flow.png, which lets a test
    // see which of them was kept.
    const QString icon = QString::fromLatin1(png(Qt::darkGreen).toBase64());
    const QString other = QString::fromLatin1(png(Qt::red).toBase64());
    QStringEncoder gbk("GB18030");
    const QByteArray gbCaption = gbk.encode(QStringLiteral("维修委托"));
    const QString encoded = QStringLiteral("=?gb2312?B?") + QString::fromLatin1(gbCaption.toBase64()) + QStringLiteral("?=");
    // The second arrow has no left, so the third is there to show that reading does not go on past
    // the gap. The second pilot has a menu element without a code. All four texts go into one
    // arg() call, so a percent sign inside one of them is not taken for a placeholder.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<print><page><blocks><arrows>"
               "<arrow left=\"32\" top=\"12\" width=\"50\" height=\"8px\" forecolor=\"255\" arrowdirection=\"0\""
               " appearance=\"1\" backcolor=\"16777215\" constantalpha=\"0\" borderstyle=\"1\" shadowlength=\"2\""
               " shadowstep=\"1\"/>"
               "<arrow top=\"1\"/><arrow left=\"5\"/></arrows><pilots>"
               "<pilot caption=\"%1\" left=\"8\" top=\"0\" width=\"70\" height=\"60\" iconsize=\"32\""
               " righttoleft=\"false\" textalign=\"2\"><menu code=\"100101\"/>"
               "<icon filename=\"C:\\icons\\flow.png\">%2</icon></pilot>"
               "<pilot caption=\"%3\" left=\"90\" top=\"0\" width=\"70\" height=\"60\" textalign=\"2\"><menu/>"
               "<icon filename=\"flow.png\">%4</icon></pilot>"
               "</pilots></blocks></page></print>")
        .arg(encoded, icon, secondCaption, other)
        .toUtf8();
}

}  // namespace

// Pilot pages and menu icons stored in xt_menuPilot, cached under the temporary folder.
class PilotPageTest : public NavFixture
{
protected:
    void SetUp() override
    {
        NavFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The admin has the right to 500005, the program behind menu 100101 that the first pilot
        // names.
        openAs(true);
    }
    // Replaces the row of this code and type, so a test can store the same code again with other
    // contents. The tests use type 0 for pages and type 1 for icons. An ASSERT in here leaves only
    // store(), not the calling test.
    void store(const QString& code, int type, const QString& filename, bool compressed, const QByteArray& contents)
    {
        // Having nothing to delete is fine, so 0 rows pass and only a negative result counts as a
        // failure.
        ASSERT_GE(db().Command(QStringLiteral("DELETE FROM xt_menuPilot WHERE menuCode = :c AND type = :t"))
                      .bind(":c", code)
                      .bind(":t", type)
                      .Execute(),
                  0);
        // The filesize is that of the bytes as stored, which for a compressed row is the size of
        // the archive.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_menuPilot (menuCode, type, filename, iscompress,"
                                              " contents, filesize) VALUES (:c, :t, :f, :z, :b, :s)"))
                      .bind(":c", code)
                      .bind(":t", type)
                      .bind(":f", filename)
                      .bind(":z", compressed ? 1 : 0)
                      .bind(":b", contents)
                      .bind(":s", contents.size())
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }
    template <typename T>
    T* control(const QString& name)
    {
        // Gives null when no control has the name; the tests use this to show that a page made no
        // further controls.
        return host().pilot->findChild<T*>(name);
    }
    QStringList filesUnder(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        // The directory iterator promises no order, so the names are sorted to compare with a
        // fixed list.
        files.sort();
        return files;
    }
};

TEST_P(PilotPageTest, CompressedPageBecomesArrowsAndPilots)
{
    // The archive carries another file beside the page; it must not reach the cache folder.
    store("10", 0, "flow.xml", true, zipOf({{"flow.xml", page()}, {"other.txt", "x"}}));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(nav().LoadPilotPage("10"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    auto* arrow = control<Arrow>("jqArrow(1)");
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(control<Arrow>("jqArrow(2)"));  // the list ends at the first arrow without left
    // Page numbers are multiplied by 57 before the change to pixels, and the top gets 500 more:
    // top 12 gives 12 * 57 + 500 = 1184. The height "8px" counts as plain 8, giving 456.
    EXPECT_EQ(arrow->geometry(), QRect(MainWinControl::toPixels(32 * 57), MainWinControl::toPixels(12 * 57 + 500),
                                       MainWinControl::toPixels(50 * 57), MainWinControl::toPixels(8 * 57)));
    EXPECT_EQ(arrow->ForeColor(), 255);
    EXPECT_EQ(arrow->BorderStyle(), 1);

    auto* first = control<Pilot_S>("jqPilot(1)");
    auto* second = control<Pilot_S>("jqPilot(2)");
    ASSERT_TRUE(first && second);
    // The caption was stored as an encoded word and has to arrive decoded.
    EXPECT_EQ(first->Caption(), QStringLiteral("维修委托"));
    EXPECT_EQ(first->Tag(), QStringLiteral("100101"));
    EXPECT_EQ(first->IconSize(), 32);
    EXPECT_EQ(second->Tag(), QString());
    EXPECT_TRUE(first->isVisible());
    // Both name the same icon file: the one written first serves both.
    EXPECT_EQ(second->Picture().toImage().pixelColor(5, 5), QColor(Qt::darkGreen));
    // The cached page is named after the menu code, not after the row's file name, and has a
    // .sha256 file beside it.
    EXPECT_EQ(filesUnder(tempPath() + "/menu"), (QStringList{"10.mnu", "10.mnu.sha256"}));
    // Of C:\icons\flow.png only the last part is used, which is why the two pilots meet in one
    // file.
    EXPECT_EQ(filesUnder(tempPath() + "/images"), QStringList{"flow.png"});

    // The signal stands in for a mouse click. Opening from a pilot counts for the recent list,
    // hence refreshRecent.
    emit first->Click(1);
    EXPECT_EQ(host().opened.back().code, QStringLiteral("100101"));
    EXPECT_TRUE(host().opened.back().refreshRecent);
}

TEST_P(PilotPageTest, CachedPageFollowsTheStoredOne)
{
    store("10", 0, "flow.xml", false, page(QStringLiteral("车辆结算")));
    ASSERT_TRUE(nav().LoadPilotPage("10"));
    // The stored page changes without changing its length: the cache is refreshed all the same.
    store("10", 0, "flow.xml", false, page(QStringLiteral("车辆结帐")));
    ASSERT_TRUE(nav().LoadPilotPage("10"));
    EXPECT_EQ(control<Pilot_S>("jqPilot(2)")->Caption(), QStringLiteral("车辆结帐"));
    // The page has two pilots, so a third would mean that controls of the first load were still
    // there or had been counted on.
    EXPECT_FALSE(control<Pilot_S>("jqPilot(3)"));

    // A code without a page clears the area quietly.
    ScriptedDialogs dialogs;
    // Menu 20 exists but has no row in xt_menuPilot. The result is false as for a broken page, but
    // without a dialog.
    EXPECT_FALSE(nav().LoadPilotPage("20"));
    EXPECT_FALSE(control<Pilot_S>("jqPilot(1)"));
    // Number 0 does not come from a page, whose pilots count from 1, and it outlasts the clearing.
    EXPECT_TRUE(control<Pilot_S>("jqPilot(0)"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(PilotPageTest, BrokenPagesAreReported)
{
    ScriptedDialogs dialogs;
    // The XML stops before its elements are closed. This gets the fixed format message, while the
    // later cases get a message that ends in a reason.
    store("10", 0, "", false, "<print><page>");
    EXPECT_FALSE(nav().LoadPilotPage("10"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("读取导航窗口文件时格式错误！"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("错误"));

    // Only the first arrow carries this attribute. Without it the page is still well-formed XML,
    // so the load fails later and the reason names the attribute.
    QByteArray missing = page();
    missing.replace(" arrowdirection=\"0\"", "");
    store("10", 0, "", false, missing);
    EXPECT_FALSE(nav().LoadPilotPage("10"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("加载导航窗口文件，原因："))) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("arrowdirection")));
    // The pilots in this page are whole, yet none is shown when an arrow cannot be read.
    EXPECT_FALSE(control<Pilot_S>("jqPilot(1)"));

    // A compressed row whose archive lacks the named page.
    store("10", 0, "flow.xml", true, zipOf({{"other.xml", page()}}));
    EXPECT_FALSE(nav().LoadPilotPage("10"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("加载导航窗口文件，原因：")));
}

TEST_P(PilotPageTest, HostileArchivesAreReportedOnceWithTheirReason)
{
    // Each row pairs an archive with the exact reason expected after the common beginning of the
    // message. In the first, flow.xml is a link and another member lies below its name. In the
    // second, flow.xml is one byte over the member limit; being all blanks, it packs into a small
    // archive.
    const struct
    {
        const char* name;
        QByteArray archive;
        QString reason;
    } rows[] = {
        // The member under the link's name once stopped the unpacking with a box of its own.
        {"link", zipOf({{"flow.xml", "/etc/passwd"}, {"flow.xml/x", "x"}}, {"flow.xml"}),
         QStringLiteral("压缩文件中没有 flow.xml：压缩文件成员 flow.xml 是符号链接，没有解压")},
        {"past the member ceiling", zipOf({{"flow.xml", QByteArray(UnzipLimits::defaultMemberBytes + 1, ' ')}}),
         QStringLiteral("压缩文件成员 flow.xml 解压后超过 32 MB 的上限，解压已停止")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        store("10", 0, "flow.xml", true, row.archive);
        // A new recorder for each row, so comparing the whole list also shows that one box came up
        // and no second.
        ScriptedDialogs dialogs;
        EXPECT_FALSE(nav().LoadPilotPage("10"));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("加载导航窗口文件，原因：") + row.reason});
        // A refused archive must leave no page file in the cache.
        EXPECT_FALSE(QFile::exists(tempPath() + "/menu/10.mnu"));
    }
}

TEST_P(PilotPageTest, NamesFromRowsStayInsideTheCache)
{
    // Both the code and the file name carry folder parts. The code is cut to "escape" for the
    // cache file, and "../flow.xml" still finds the member flow.xml.
    store("../../escape", 0, "../flow.xml", true, zipOf({{"flow.xml", page()}}));
    ASSERT_TRUE(nav().LoadPilotPage("../../escape"));
    EXPECT_EQ(filesUnder(tempPath() + "/menu"), (QStringList{"escape.mnu", "escape.mnu.sha256"}));
    // Joined as it stands to the menu folder, "../../escape" would lead here, one level above the
    // temporary folder.
    EXPECT_FALSE(QFile::exists(tempPath() + "/../escape.mnu"));
}

TEST_P(PilotPageTest, MenuIconsAreCachedUnderTheirFileName)
{
    store("10", 1, "repair.png", false, png(Qt::blue));
    // The row's name is cut to tools.png, which serves both to find the member in the archive and
    // to name the cached file.
    store("20", 1, "../../tools.png", true, zipOf({{"tools.png", png(Qt::yellow)}}));
    EXPECT_EQ(nav().FetchMenuIcon("10", 1).toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(nav().FetchMenuIcon("20", 1).toImage().pixelColor(1, 1), QColor(Qt::yellow));
    // Code 99 has no row at all, and 10 has one only of type 1. Both give a null pixmap.
    EXPECT_TRUE(nav().FetchMenuIcon("99", 1).isNull());
    EXPECT_TRUE(nav().FetchMenuIcon("10", 0).isNull());
    EXPECT_EQ(filesUnder(tempPath() + "/icon"),
              (QStringList{"repair.png", "repair.png.sha256", "tools.png", "tools.png.sha256"}));
    // A changed icon of the same name replaces the cached file.
    store("10", 1, "repair.png", false, png(Qt::green));
    EXPECT_EQ(nav().FetchMenuIcon("10", 1).toImage().pixelColor(1, 1), QColor(Qt::green));

    // Several codes in one read: in the order asked, a code's first row, none for a code without
    // a row of that type.
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_menuPilot (menuCode, type, filename, iscompress, contents,"
                                          " filesize) VALUES ('10', 1, 'second.png', 0, :b, 1)"))
                  .bind(":b", png(Qt::red))
                  .Execute(),
              1);
    // Code 10 now has a green row and a red one after it; the red one was inserted directly
    // because store() would have deleted the first. The answer keeps one place for each code
    // asked, the repeated 20 and the unknown 99 included: yellow, null, green, yellow.
    const QList<QPixmap> icons = nav().FetchMenuIcons({"20", "99", "10", "20"}, 1);
    ASSERT_EQ(icons.size(), 4);
    EXPECT_EQ(icons[0].toImage().pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_TRUE(icons[1].isNull());
    EXPECT_EQ(icons[2].toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(icons[3].toImage().pixelColor(1, 1), QColor(Qt::yellow));
    // The single read has to choose the same row as the read of several codes.
    EXPECT_EQ(nav().FetchMenuIcon("10", 1).toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_TRUE(nav().FetchMenuIcons({"10"}, 0).at(0).isNull());
}

TEST_P(PilotPageTest, DemonstrationPages)
{
    // The leading colon names a file in the program's Qt resources, so the test needs no path on
    // the disk.
    QFile script(QStringLiteral(":/schema/demo/003_navigation.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    for (const QString& statement : SqlScript::split(QString::fromUtf8(script.readAll())))
        ASSERT_TRUE(exec(statement));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(nav().LoadPilotPage("01"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(control<Pilot_S>("jqPilot(2)")->Tag(), QStringLiteral("010101"));
    EXPECT_FALSE(control<Pilot_S>("jqPilot(2)")->Picture().isNull());
    EXPECT_TRUE(control<Arrow>("jqArrow(2)"));
    EXPECT_FALSE(control<Arrow>("jqArrow(3)"));
    // Loaded over page 01 without clearing first, so pilot 1 must now be the one of page 03.
    ASSERT_TRUE(nav().LoadPilotPage("03"));
    EXPECT_EQ(control<Pilot_S>("jqPilot(1)")->Caption(), QStringLiteral("会员级别设置"));
}

TEST_P(PilotPageTest, Screenshot)
{
    const QByteArray target = qgetenv("GD_NAV_SCREENSHOT");
    // Without the variable the test is skipped, so ordinary runs write no picture.
    if (target.isEmpty())
        GTEST_SKIP() << "set GD_NAV_SCREENSHOT to a PNG path to take the picture";
    // The demonstration page of the master data, stored compressed for the group shown first.
    QFile script(QStringLiteral(":/schema/demo/003_navigation.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    for (const QString& statement : SqlScript::split(QString::fromUtf8(script.readAll())))
        ASSERT_TRUE(exec(statement));
    const QVariant demo = db().Command(QStringLiteral("SELECT contents FROM xt_menuPilot WHERE menuCode = '01'")).Scalar();
    // The column can come back as bytes or as text; text is turned into UTF-8 because zipOf packs
    // bytes.
    const QByteArray bytes = demo.typeId() == QMetaType::QByteArray ? demo.toByteArray() : demo.toString().toUtf8();
    // 10 is the menu code of 维修管理, the group activated below, so its page is the one in the
    // picture.
    store("10", 0, "flow.xml", true, zipOf({{"flow.xml", bytes}}));
    ASSERT_TRUE(nav().BuildMenuBar(QString(), true));
    host().activate(QStringLiteral("维修管理"));
    host().window.resize(1000, 620);
    host().window.show();
    // Lets the waiting resize and show events run before the window is grabbed.
    QCoreApplication::processEvents();
    ASSERT_TRUE(host().window.grab().save(QString::fromLocal8Bit(target)));
}

// A double click on a pilot opens its program once, and its second click presses nothing of what
// the first one opened: not the list's 审核 that came up under the pointer (which cancels an audit
// without asking), nor the pilot again where the program opened elsewhere. A click of its own
// afterwards is the clerk's.
TEST_P(PilotPageTest, ADoubleClickOpensTheProgramOnceAndPressesNothingInIt)
{
    store("10", 0, "flow.xml", false, page());
    ASSERT_TRUE(nav().LoadPilotPage("10"));
    host().window.show();
    // The window must be on the screen before it can take mouse events, and its windowHandle() is
    // null until the native window has been made.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host().window));
    QWindow* window = host().window.windowHandle();
    auto* pilot = control<Pilot_S>("jqPilot(1)");
    ASSERT_TRUE(pilot && window);
    // Taken in window coordinates, so the point stays the same when something else comes to lie
    // over the pilot.
    const QPoint at = pilot->mapTo(&host().window, pilot->rect().center());
    for (const bool overThePilot : {true, false}) {
        SCOPED_TRACE(overThePilot ? "the list comes up over the start page" : "the program opens in a window of its own");
        host().opened.clear();
        int pressed = 0;
        std::unique_ptr<QPushButton> check;
        // Stands for what the opened program shows. In the first pass a button covers the whole
        // window, pilot included; `check` keeps a further opening from making a second one. In the
        // other pass nothing is laid over the pilot.
        host().opening = [&](const QString&) {
            if (!overThePilot || check)
                return;
            check = std::make_unique<QPushButton>(QStringLiteral("审核"), &host().window);
            check->setGeometry(host().window.rect());
            QObject::connect(check.get(), &QPushButton::clicked, [&] { ++pressed; });
            check->show();
            check->raise();
        };
        // Sent to the window and not to the pilot, so that Qt finds the widget under the pointer
        // for each event, as with a real mouse. Events sent to the pilot itself would never reach
        // the button.
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        EXPECT_EQ(host().openedCodes(), QStringList{QStringLiteral("100101")});
        EXPECT_EQ(pressed, 0);

        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        // The double click left one opening. With the button on top the next click presses it: 1 +
        // 1. Without it the click reaches the pilot again and opens a second time: 0 + 2.
        EXPECT_EQ(pressed + int(host().opened.size()), 2) << "the next click is the clerk's";
        // The function holds references to `pressed` and `check`, which end with this pass, so it
        // is taken away before they do.
        host().opening = nullptr;
    }
}

// GoogleTest runs TEST_P cases only for the parameters of an instantiation, so a new fixture class
// of this kind needs a line of its own.
GD_INSTANTIATE_DB_TEST(PilotPageTest);
