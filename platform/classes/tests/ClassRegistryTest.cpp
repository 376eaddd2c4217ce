/*
 * Exercises the class registry against real shared libraries laid out in temporary folders, and
 * the store against a failing write. The fixture gives a test its own program folder, an outside
 * folder and a registry pointed at the first; a test then copies libraries in, writes classes.reg
 * or lets the registry write it, and asks for classes. Further registries on the same folder play
 * later runs of the program, since they share nothing with the first but the files. The helpers
 * build damaged libraries and tell whether one has been mapped.
 */
#include "ClassRegistry.h"
#include "IProbe.h"
#include "RegistrationStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace {

const QString probeLibrary = QStringLiteral(GD_TEST_PROBE_LIBRARY);
const QString noEntryLibrary = QStringLiteral(GD_TEST_NOENTRY_LIBRARY);
const QString needsGhostLibrary = QStringLiteral(GD_TEST_NEEDSGHOST_LIBRARY);
const QString probeLibraryName = QFileInfo(probeLibrary).fileName();

// Has no constructor taking a parent, so the registry must create it first and attach the parent
// afterwards.
struct DefaultOnly : QObject
{
    DefaultOnly() = default;
};

// A file that cannot be opened reads as empty text, so a check for some content fails rather than
// crashes.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A failed ASSERT leaves only this helper, and the calling test runs on with the failure recorded.
// The same holds for copyFile().
void writeAll(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(data);
}

void copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy() does not overwrite, so a target may be used only once within a test's folder.
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " -> " << to.toStdString();
}

// The probe library as a copy cut short or changed in one byte, the way a broken download or a
// library of another machine would lie in the plugin folder.
QByteArray probeBytes()
{
    QFile file(probeLibrary);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Past the headers and well inside the code the loader maps; the debugging sections that follow
// the segments in the file are no part of what it maps.
constexpr qsizetype cutInsideTheSegments = 8192;

QByteArray cutShort(qsizetype size)
{
    return probeBytes().left(size);
}

// The offset must lie inside the file; the length stays the same, so only the changed byte can be
// the reason for a refusal.
QByteArray withByte(qsizetype offset, char value)
{
    QByteArray bytes = probeBytes();
    bytes[offset] = value;
    return bytes;
}

// Whether the process has the file mapped, i.e. the library really has been loaded.
bool isMapped(const QString& path)
{
    // The kernel lists resolved paths, hence the canonical form. The file must exist, because the
    // canonical path of a missing one is empty and would be found in any text.
    return readAll(QStringLiteral("/proc/self/maps")).contains(QFileInfo(path).canonicalFilePath());
}

class ClassRegistryTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. Setting the folder stops the registry
    // from falling back on the folder of the test program itself.
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid());
        ASSERT_TRUE(m_outside.isValid());
        registry.setProgramFolder(program());
    }

    QString program() const { return m_program.path(); }
    QString inProgram(const QString& relative) const { return program() + QLatin1Char('/') + relative; }
    QString outside() const { return m_outside.path(); }

    // The probe library as the build lays it out: the library and its fragment in the program folder.
    void installBuildOutput()
    {
        copyFile(probeLibrary, inProgram(probeLibraryName));
        copyFile(QStringLiteral(GD_TEST_PROBE_PROGRAM "/classes.d/gdtest_probes.reg"),
                 inProgram(QStringLiteral("classes.d/gdtest_probes.reg")));
    }

    // RegistrationStore reads this file at the first lookup and keeps the result, so write it
    // before asking a registry anything.
    void writeStore(const QString& text) { writeAll(inProgram(QStringLiteral("classes.reg")), text.toUtf8()); }

    // Members are destroyed in reverse order, so the registry goes before the folders its
    // libraries were loaded from.
    QTemporaryDir m_program;
    QTemporaryDir m_outside;
    ClassRegistry registry;
};

// Covers classes added from within the process, without any library: the parent has to fit the
// class, and identifiers match in any letter case.
TEST_F(ClassRegistryTest, InProcessFactoriesRespectTheParentKind)
{
    registry.add<QObject>(QStringLiteral("local.Object"));
    registry.add<QWidget>(QStringLiteral("local.Widget"));
    registry.add<DefaultOnly>(QStringLiteral("local.DefaultOnly"));

    QObject plainParent;
    QWidget widgetParent;
    // A plain object accepts a widget as parent, but a widget accepts only a widget or none, so
    // the one refused row pairs local.Widget with plainParent.
    const struct
    {
        const char* classId;
        QObject* parent;
        bool created;
    } rows[] = {
        {"local.Object", &plainParent, true},
        {"LOCAL.object", &widgetParent, true},
        {"local.Widget", &widgetParent, true},
        {"local.Widget", nullptr, true},
        {"local.Widget", &plainParent, false},
        {"local.DefaultOnly", &plainParent, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.classId);
        EXPECT_TRUE(registry.isRegistered(QString::fromLatin1(row.classId)));
        // Starts out filled, so the check for an empty error below proves that a successful
        // create() clears it.
        QString error = QStringLiteral("stale");
        std::unique_ptr<QObject> object(registry.create(QString::fromLatin1(row.classId), row.parent, &error));
        EXPECT_EQ(object != nullptr, row.created);
        if (object) {
            EXPECT_EQ(object->parent(), row.parent);
            EXPECT_TRUE(error.isEmpty());
            object->setParent(nullptr);
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("窗口部件只能放在窗口部件里"))) << error.toStdString();
        }
    }

    QString error;
    EXPECT_FALSE(registry.isRegistered(QStringLiteral("local.Unknown")));
    // An unknown class has to be named in the message, or the user could not tell which
    // registration is absent.
    EXPECT_EQ(registry.create(QStringLiteral("local.Unknown"), nullptr, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("local.Unknown"))) << error.toStdString();
}

TEST_F(ClassRegistryTest, BuildRegistrationLoadsTheLibraryOnFirstUse)
{
    installBuildOutput();
    const QString library = inProgram(probeLibraryName);

    EXPECT_TRUE(registry.isRegistered(QStringLiteral("probes.Gadget")));
    EXPECT_TRUE(registry.isRegistered(QStringLiteral("PROBES.panel")));
    EXPECT_FALSE(registry.isRegistered(QStringLiteral("probes.Other")));
    // Being registered is answered from the store alone. The check must come before the first
    // create(), and it holds because the temporary path is new to the process, even if another
    // test has loaded a copy of the same library.
    EXPECT_FALSE(isMapped(library));

    QObject parent;
    QString error;
    QObject* gadget = registry.create(QStringLiteral("probes.Gadget"), &parent, &error);
    ASSERT_NE(gadget, nullptr) << error.toStdString();
    EXPECT_TRUE(isMapped(library));
    EXPECT_EQ(gadget->parent(), &parent);
    // The cast goes by the interface identifier that Gadget declares through Q_INTERFACES, so it
    // works across the library boundary without knowing the class.
    ASSERT_NE(qobject_cast<IProbe*>(gadget), nullptr);
    EXPECT_EQ(qobject_cast<IProbe*>(gadget)->probeName(), QStringLiteral("gadget"));

    QWidget host;
    QObject* panel = registry.create(QStringLiteral("probes.Panel"), &host, &error);
    ASSERT_NE(panel, nullptr) << error.toStdString();
    // The name comes from the meta-object, which identifies the class without needing its
    // declaration here.
    EXPECT_STREQ(panel->metaObject()->className(), "Panel");
    EXPECT_EQ(qobject_cast<QWidget*>(panel)->parentWidget(), &host);
}

// Every way a library can be unfit to serve: the store entry, createFromFile and listClasses must all
// refuse it with the true reason in the program's words, and an entry pointing outside the allowed
// folders must not even count as registered.
TEST_F(ClassRegistryTest, UnfitLibrariesAreRefusedWithAReason)
{
    // The copy itself is whole and loadable, so the rows that point at it can fail only because of
    // where it lies.
    const QString outsideLibrary = outside() + QStringLiteral("/libprobes.so");
    copyFile(probeLibrary, outsideLibrary);

    // The registered column is false where the path itself is refused: outside, too deep or
    // missing. It is true where an allowed file exists but turns out unfit, since that shows only
    // when the library is opened. The reason is a part of the message that all three calls must
    // give.
    const struct
    {
        const char* name;
        std::function<QString()> prepare; // returns the library path as the store names it
        bool registered;
        const char* reason;
    } rows[] = {
        {"outside, absolute", [&] { return outsideLibrary; }, false, "不在程序文件夹或其插件文件夹中"},
        {"outside, through ..", [&] { return QDir(program()).relativeFilePath(outsideLibrary); }, false, "不在程序文件夹或其插件文件夹中"},
        {"link in the plugin folder to outside",
         [&] {
             QDir().mkpath(inProgram(QStringLiteral("plugin")));
             // The link lies in an allowed folder, but the policy compares the folder of its
             // target, which is outside.
             QFile::link(outsideLibrary, inProgram(QStringLiteral("plugin/linked.so")));
             return QStringLiteral("plugin/linked.so");
         },
         false, "不在程序文件夹或其插件文件夹中"},
        {"below the plugin folder",
         [&] {
             // Only direct children of the plugin folder are allowed, so one level further down is
             // already refused.
             copyFile(probeLibrary, inProgram(QStringLiteral("plugin/sub/libprobes.so")));
             return QStringLiteral("plugin/sub/libprobes.so");
         },
         false, "不在程序文件夹或其插件文件夹中"},
        {"missing file", [&] { return QStringLiteral("plugin/none.so"); }, false, "none.so 不存在"},
        {"not a shared library",
         [&] {
             writeAll(inProgram(QStringLiteral("plugin/broken.so")), "not a library");
             return QStringLiteral("plugin/broken.so");
         },
         true, "broken.so：它不是共享库"},
        {"no entry point",
         [&] {
             copyFile(noEntryLibrary, inProgram(QStringLiteral("plugin/noentry.so")));
             return QStringLiteral("plugin/noentry.so");
         },
         true, "noentry.so 不是组件库：它没有登记类的入口 garagedesk_register_classes"},
        // Handed to the loader, a library whose segments reach past the end of the file is mapped
        // anyway and ends the process with SIGBUS at the first touch.
        {"cut short in its segments",
         [&] {
             writeAll(inProgram(QStringLiteral("plugin/cut.so")), cutShort(cutInsideTheSegments));
             return QStringLiteral("plugin/cut.so");
         },
         true, "cut.so：文件不完整（从位置"},
        {"cut short in its program headers",
         [&] {
             // The file header of a 64-bit ELF library takes 64 bytes and one program header 56,
             // so 100 bytes keep the first whole and cut into the table that usually follows it.
             writeAll(inProgram(QStringLiteral("plugin/headers.so")), cutShort(100));
             return QStringLiteral("plugin/headers.so");
         },
         true, "headers.so：文件不完整（程序头超出了文件末尾）"},
        {"cut short in its header",
         [&] {
             // An ELF file header takes 64 bytes, or 52 for 32-bit libraries, so 40 bytes cannot
             // hold either.
             writeAll(inProgram(QStringLiteral("plugin/stub.so")), cutShort(40));
             return QStringLiteral("plugin/stub.so");
         },
         true, "stub.so：文件不完整（文件太短，容不下库的文件头）"},
        {"another word size",
         [&] {
             // Byte 4 of an ELF file gives the word size, 1 for 32 bits and 2 for 64. The row
             // writes the opposite of what this process uses, so a 64-bit run stores 1.
             writeAll(inProgram(QStringLiteral("plugin/other.so")), withByte(4, sizeof(void*) == 8 ? 1 : 2));
             return QStringLiteral("plugin/other.so");
         },
         true, "other.so：它是别种机器的库，本机不能加载"},
        // A whole library whose own dependency is nowhere the loader looks.
        {"a dependency missing",
         [&] {
             copyFile(needsGhostLibrary, inProgram(QStringLiteral("plugin/needsghost.so")));
             return QStringLiteral("plugin/needsghost.so");
         },
         true, "needsghost.so：它依赖的库 libgdtest_ghost.so 找不到"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString library = row.prepare();
        // Written with CRLF line ends, as Windows tools would; the parser splits at the line feed
        // and trims the carriage return. Other tests use plain line feeds.
        writeStore(QStringLiteral("REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\probes.Gadget]\r\n\"Library\"=\"%1\"\r\n")
                       .arg(library));
        // A new registry for the row, since one that has read the previous classes.reg would go on
        // answering from it.
        ClassRegistry fresh;
        fresh.setProgramFolder(program());
        EXPECT_EQ(fresh.isRegistered(QStringLiteral("probes.Gadget")), row.registered);

        QString error;
        EXPECT_EQ(fresh.create(QStringLiteral("probes.Gadget"), nullptr, &error), nullptr);
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.reason))) << error.toStdString();
        // Cleared between the calls, so the reason left by one cannot satisfy the check on the
        // next.
        error.clear();
        EXPECT_EQ(fresh.createFromFile(library, QStringLiteral("Gadget"), nullptr, &error), nullptr);
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.reason))) << error.toStdString();
        error.clear();
        EXPECT_TRUE(fresh.listClasses(library, {}, &error).isEmpty());
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.reason))) << error.toStdString();
    }
}

TEST_F(ClassRegistryTest, StoreEntryForAClassTheLibraryLacksFails)
{
    copyFile(probeLibrary, inProgram(QStringLiteral("plugin/libprobes.so")));
    writeStore(QStringLiteral("REGEDIT4\n\n[HKEY_CLASSES_ROOT\\probes.Missing]\n\"Library\"=\"plugin/libprobes.so\"\n"));

    QString error;
    // Only the entry and its file are looked at here. That the library does not offer the class
    // comes out when create() loads it.
    EXPECT_TRUE(registry.isRegistered(QStringLiteral("probes.Missing")));
    EXPECT_EQ(registry.create(QStringLiteral("probes.Missing"), nullptr, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("没有登记类 probes.Missing"))) << error.toStdString();
}

TEST_F(ClassRegistryTest, FileNamedByTheConfigurationLoadsFromOutside)
{
    const QString outsideLibrary = outside() + QStringLiteral("/libprobes.so");
    copyFile(probeLibrary, outsideLibrary);
    writeStore(QStringLiteral("REGEDIT4\n\n[HKEY_CLASSES_ROOT\\probes.Gadget]\n\"Library\"=\"%1\"\n").arg(outsideLibrary));
    // Shows that the entry alone is not enough, so the success below is owed to allowFile().
    // Asking before and after also proves that the refusal is not remembered.
    ASSERT_FALSE(registry.isRegistered(QStringLiteral("probes.Gadget")));

    registry.allowFile(outsideLibrary);
    QString error;
    EXPECT_TRUE(registry.isRegistered(QStringLiteral("probes.Gadget")));
    std::unique_ptr<QObject> created(registry.create(QStringLiteral("probes.Gadget"), nullptr, &error));
    EXPECT_NE(created, nullptr) << error.toStdString();
    // The permission belongs to the file, so it holds for naming the library directly as well as
    // for going through the store.
    std::unique_ptr<QObject> fromFile(registry.createFromFile(outsideLibrary, QStringLiteral("Gadget"), nullptr, &error));
    EXPECT_NE(fromFile, nullptr) << error.toStdString();
}

TEST_F(ClassRegistryTest, ListingNamesClassesAndTheInterfacesTheyAnswerTo)
{
    copyFile(probeLibrary, inProgram(QStringLiteral("plugin/libprobes.so")));
    // An interface Gadget does not answer to; it has to be left out of the results below although
    // it is asked for.
    const QString unknownIid = QStringLiteral("garagedesk.tests.NoSuchInterface");

    // The fixed positions also pin the order, Gadget before Panel. The ASSERT on the size leaves
    // only the lambda, but it guards the indexing, and the trace set by the caller tells which
    // case failed.
    auto check = [](const QList<ClassInfo>& classes, const QStringList& gadgetInterfaces) {
        ASSERT_EQ(classes.size(), 2);
        EXPECT_EQ(classes[0].classId, QStringLiteral("probes.Gadget"));
        EXPECT_EQ(classes[0].libraryName, QStringLiteral("probes"));
        EXPECT_EQ(classes[0].className, QStringLiteral("Gadget"));
        EXPECT_EQ(classes[0].interfaces, gadgetInterfaces);
        EXPECT_EQ(classes[1].classId, QStringLiteral("probes.Panel"));
        EXPECT_EQ(classes[1].className, QStringLiteral("Panel"));
        EXPECT_TRUE(classes[1].interfaces.isEmpty());
    };

    QString error;
    {
        // Must run before the interfaces are announced: with none given and none known, Gadget is
        // expected to report none.
        SCOPED_TRACE("nothing asked");
        check(registry.listClasses(QStringLiteral("plugin/libprobes.so"), {}, &error), {});
    }
    {
        SCOPED_TRACE("interfaces given");
        check(registry.listClasses(QStringLiteral("plugin/libprobes.so"), {unknownIid, QStringLiteral(IProbe_iid)}, &error),
              {QStringLiteral(IProbe_iid)});
    }
    {
        SCOPED_TRACE("interfaces announced");
        // With an empty list in the call, the announced interfaces are tried instead. This case
        // also passes an absolute path where the other two pass a relative one.
        registry.addKnownInterface(QStringLiteral(IProbe_iid));
        registry.addKnownInterface(unknownIid);
        check(registry.listClasses(inProgram(QStringLiteral("plugin/libprobes.so")), {}, &error),
              {QStringLiteral(IProbe_iid)});
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Listing opens the library but must not register what it finds.
    EXPECT_FALSE(registry.isRegistered(QStringLiteral("probes.Gadget")));
}

TEST_F(ClassRegistryTest, CreateFromFileFindsTheClassByIdentifierOrName)
{
    copyFile(probeLibrary, inProgram(QStringLiteral("plugin/libprobes.so")));
    // A full identifier or the bare class name will do, in any letter case. The prefix counts when
    // given: other.Gadget is refused although the library has a Gadget.
    const struct
    {
        const char* asked;
        const char* className; // nullptr: nothing is created
    } rows[] = {
        {"probes.Gadget", "Gadget"},
        {"gadget", "Gadget"},
        {"PROBES.PANEL", "Panel"},
        {"other.Gadget", nullptr},
        {"Nothing", nullptr},
    };
    // A widget, because Panel needs one as parent. It also owns the created objects and deletes
    // them at the end, so the loop keeps no owner for them.
    QWidget host;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.asked);
        QString error;
        QObject* object =
            registry.createFromFile(QStringLiteral("plugin/libprobes.so"), QString::fromLatin1(row.asked), &host, &error);
        if (row.className) {
            ASSERT_NE(object, nullptr) << error.toStdString();
            EXPECT_STREQ(object->metaObject()->className(), row.className);
            EXPECT_EQ(object->parent(), &host);
        } else {
            EXPECT_EQ(object, nullptr);
            EXPECT_TRUE(error.contains(QStringLiteral("中没有类"))) << error.toStdString();
        }
    }
}

TEST_F(ClassRegistryTest, PluginRegistrationPersistsUntilRemoved)
{
    copyFile(probeLibrary, inProgram(QStringLiteral("plugin/libprobes.so")));
    QString error;
    ASSERT_TRUE(registry.registerPluginFile(inProgram(QStringLiteral("plugin/libprobes.so")), &error))
        << error.toStdString();
    // Registered by absolute path but stored relative to the program folder, so the folder can be
    // moved as a whole. The quotes in the search matter: an absolute path would also contain
    // plugin/libprobes.so, but not directly after a quote.
    EXPECT_TRUE(readAll(inProgram(QStringLiteral("classes.reg"))).contains(QStringLiteral("\"plugin/libprobes.so\"")));

    // Knows about the registration only through classes.reg, as a newly started program would.
    ClassRegistry nextRun;
    nextRun.setProgramFolder(program());
    EXPECT_TRUE(nextRun.isRegistered(QStringLiteral("probes.Panel")));
    std::unique_ptr<QObject> gadget(nextRun.create(QStringLiteral("probes.Gadget"), nullptr, &error));
    EXPECT_NE(gadget, nullptr) << error.toStdString();

    // Removed by relative path after being registered by absolute path; both have to lead to the
    // same library.
    ASSERT_TRUE(nextRun.unregisterPluginFile(QStringLiteral("plugin/libprobes.so"), &error)) << error.toStdString();
    ClassRegistry thirdRun;
    thirdRun.setProgramFolder(program());
    EXPECT_FALSE(thirdRun.isRegistered(QStringLiteral("probes.Gadget")));
    EXPECT_FALSE(thirdRun.isRegistered(QStringLiteral("probes.Panel")));
    // Nothing of the library is registered any more, so a second removal reports failure instead
    // of passing silently.
    EXPECT_FALSE(thirdRun.unregisterPluginFile(QStringLiteral("plugin/libprobes.so"), &error));
}

TEST_F(ClassRegistryTest, UnregisterWithdrawsABuildEntryForGood)
{
    installBuildOutput();
    QString error;
    // The fragment stays on disk, so dropping a line would not be enough: classes.reg gets a
    // withdrawal for the class. The odd letter case checks that it still meets the fragment's
    // entry.
    ASSERT_TRUE(registry.unregister(QStringLiteral("Probes.Panel"), &error)) << error.toStdString();
    EXPECT_FALSE(registry.isRegistered(QStringLiteral("probes.Panel")));

    ClassRegistry nextRun;
    nextRun.setProgramFolder(program());
    // The new registry reads the fragment, which still names Panel, and then the withdrawal that
    // cancels it. Gadget from the same fragment must survive.
    EXPECT_FALSE(nextRun.isRegistered(QStringLiteral("probes.Panel")));
    EXPECT_TRUE(nextRun.isRegistered(QStringLiteral("probes.Gadget")));
    EXPECT_FALSE(nextRun.unregister(QStringLiteral("probes.Panel"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("未注册"))) << error.toStdString();

    // Registering the library again brings the class back.
    ASSERT_TRUE(nextRun.registerPluginFile(probeLibraryName, &error)) << error.toStdString();
    // The new entry replaces the withdrawal in classes.reg, because add() first drops whatever the
    // file says about the class.
    EXPECT_TRUE(nextRun.isRegistered(QStringLiteral("probes.Panel")));
}

TEST(RegistrationStore, AWriteThatFailsPartWayKeepsTheOldStore)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    RegistrationStore store;
    store.setFolder(program.path());
    // Written before the limit is set, so there is an old store to keep.
    ASSERT_TRUE(store.add({{QStringLiteral("probes.Gadget"), QStringLiteral("plugin/libprobes.so")}}));
    const QString before = readAll(program.filePath(RegistrationStore::mainFileName()));

    // A size limit on the files this process writes stands in for a full disk.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit capped = old;
    // Only the soft limit is lowered, so the process may raise it again without privileges. The
    // header line and the blank line after it take 10 bytes, so a limit of 16 stops the write
    // inside the first section name.
    capped.rlim_cur = 16;
    const bool limited = setrlimit(RLIMIT_FSIZE, &capped) == 0;
    QString error;
    const bool written = store.add({{QStringLiteral("probes.Panel"), QStringLiteral("plugin/libprobes.so")}}, &error);
    // Limit and signal handling are restored before the first ASSERT, which would leave the test
    // and let the cap hit whatever the process writes later.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    ASSERT_TRUE(limited);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(QStringLiteral("无法写入类的注册信息文件"))) << error.toStdString();
    // The short write went to the temporary file of QSaveFile, which is not committed, so the old
    // content must be unchanged byte for byte.
    EXPECT_EQ(readAll(program.filePath(RegistrationStore::mainFileName())), before);
}

} // namespace
