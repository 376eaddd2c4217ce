/*
 * Unpacks archives built on the spot with libzip and checks the return code, the files left on
 * disk and the message boxes. makeZip takes member names byte for byte and declareSize alters the
 * finished headers, which gives archives that ordinary tools would not produce. The code is 0 for
 * success, 1 when members were refused and the rest unpacked, 12 when a ceiling was passed, and
 * another number for other failures. A caller that passes a problem string gets the reason there;
 * without one, a passed ceiling is shown in a box, while refused members are not.
 */
#include "UnzipFile.h"

#include "ScriptedDialogs.h"
#include "DialogService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QUtf8StringView>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace {

using Members = std::vector<std::pair<QByteArray, QByteArray>>;  // name, contents

// Builds an archive the way another program would, member names taken as they are. Members named
// in `links` are stored as symbolic links whose target is their contents.
bool makeZip(const QString& path, const Members& members, const char* password = nullptr,
             const QList<QByteArray>& links = {})
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    for (const auto& [name, contents] : members) {
        // Names that are not UTF-8 are stored as the bytes they are, without the UTF-8 flag.
        const zip_flags_t encoding = QUtf8StringView(name).isValidUtf8() ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437;
        // The last argument 0 leaves the buffer with the caller, and libzip may read it as late as
        // zip_close, so the members must outlive that call.
        zip_source_t* src = zip_source_buffer(z, contents.constData(), zip_uint64_t(contents.size()), 0);
        const zip_int64_t index =
            name.endsWith('/') ? zip_dir_add(z, name.constData(), ZIP_FL_ENC_UTF_8)
                               : zip_file_add(z, name.constData(), src, encoding | ZIP_FL_OVERWRITE);
        // A folder entry takes no source, so this one is still ours to free; zip_file_add takes it
        // over when it succeeds.
        if (name.endsWith('/'))
            zip_source_free(src);
        if (index < 0)
            return zip_discard(z), false;
        // An empty member is stored as it is: the zip library takes long to deflate thousands.
        if (contents.isEmpty() && !name.endsWith('/'))
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (password)
            zip_file_set_encryption(z, zip_uint64_t(index), ZIP_EM_AES_256, password);
        // The Unix file mode sits in the upper 16 bits of the attributes; S_IFLNK there is what
        // marks the member as a link.
        if (links.contains(name))
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    return zip_close(z) == 0;
}

QByteArray gb18030Name(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

QByteArray unzippedBytes(const QString& path)
{
    // A missing file reads as a marker text and not as empty, so the two cannot be confused in a
    // comparison.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeUnzipTarget(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Makes the archive's headers declare `size` as the unpacked size of its first member.
void declareSize(const QString& path, quint32 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Stores the four bytes lowest first, as zip headers do: 10 becomes 0a 00 00 00.
    auto put = [&bytes, size](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((size >> (8 * i)) & 0xff);
    };
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    // The local header starts at byte 0 and keeps the unpacked size at offset 22; the central
    // directory entry keeps its own copy at offset 24. Both are set so that they agree.
    put(22);
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    put(central + 24);
    // Reading moved the position to the end; the length is unchanged, so writing from the start
    // replaces the whole file.
    f.seek(0);
    f.write(bytes);
}

class UnzipFileTest : public ::testing::Test
{
protected:
    QString zipPath() const { return work.filePath(QStringLiteral("in.zip")); }
    QString target(const QString& name) const { return work.filePath(QStringLiteral("out/") + name); }
    // Not created by the fixture: UnzipFile has to make it unless the test does.
    QString outDir() const { return work.filePath(QStringLiteral("out")); }

    QTemporaryDir work;
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(UnzipFileTest, ExtractsWithAndWithoutFolderNames)
{
    // The last name is stored as GB18030 bytes without the UTF-8 flag, and must still come out as
    // the right Chinese text, next to a name stored in UTF-8.
    ASSERT_TRUE(makeZip(zipPath(), {{"page.htm", "<html/>"}, {"img/", ""}, {"img/icon.bmp", "BM"},
                                    {"菜单.txt", "中文"}, {gb18030Name(QStringLiteral("页面.htm")), "gb"}}));
    EXPECT_EQ(UnzipFile(zipPath(), outDir(), QString(), true, true), 0);
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("page.htm"))), "<html/>");
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("img/icon.bmp"))), "BM");
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("菜单.txt"))), "中文");
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("页面.htm"))), "gb");

    QTemporaryDir flat;
    EXPECT_EQ(UnzipFile(zipPath(), flat.path(), QString(), true, false), 0);
    EXPECT_EQ(unzippedBytes(flat.filePath(QStringLiteral("icon.bmp"))), "BM");
    // Without folder names the entry img/ leaves nothing behind, and icon.bmp lands directly in
    // the target.
    EXPECT_FALSE(QFileInfo::exists(flat.filePath(QStringLiteral("img"))));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(UnzipFileTest, HostileMemberNamesAreRefused)
{
    ASSERT_TRUE(makeZip(zipPath(), {{"../escape.txt", "x"}, {"a/../../up.txt", "x"}, {"/abs.txt", "x"},
                                    {"sub\\back.txt", "x"}, {"C:drive.txt", "x"}, {"good.txt", "ok"}}));
    EXPECT_EQ(UnzipFile(zipPath(), outDir(), QString(), true, true), 1);
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("good.txt"))), "ok");
    QDir out(outDir());
    // The exact list also shows that no folder a or sub was made on the way to a refused member.
    EXPECT_EQ(out.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"good.txt"}));
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(work.path()).filePath(QStringLiteral("../up.txt"))));
    EXPECT_TRUE(dialogs.shown().isEmpty());  // refusals are logged, not shown
}

TEST_F(UnzipFileTest, OverwriteQuestions)
{
    ASSERT_TRUE(makeZip(zipPath(), {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}, {"d.txt", "new d"}}));
    QDir().mkpath(outDir());
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        writeUnzipTarget(target(QString::fromLatin1(name)), "old");

    // Yes replaces, No keeps, Cancel keeps this and every further existing file.
    dialogs.answer(DialogService::Yes).answer(DialogService::No).answer(DialogService::Cancel);
    UnzipFile(zipPath(), outDir(), QString(), false, true);
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("a.txt"))), "new a");
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("b.txt"))), "old");
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("c.txt"))), "old");
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("d.txt"))), "old");
    // Three questions for four existing files: Cancel at c.txt answered for d.txt too.
    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("Overwrite \"a.txt\" ?"));

    // With overwrite nothing is asked.
    EXPECT_EQ(UnzipFile(zipPath(), outDir(), QString(), true, true), 0);
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("d.txt"))), "new d");
    EXPECT_EQ(dialogs.shown().size(), 3);
}

TEST_F(UnzipFileTest, FailuresAndTheirMessages)
{
    struct Row {
        const char* name;
        QString archive;
        QString folder;
        int result;
        bool shown;
    };
    ASSERT_TRUE(makeZip(zipPath(), {{"a.txt", "a"}}));
    const QString secret = work.filePath(QStringLiteral("secret.zip"));
    ASSERT_TRUE(makeZip(secret, {{"s.txt", "secret"}}, "pw"));
    const QString junk = work.filePath(QStringLiteral("junk.zip"));
    writeUnzipTarget(junk, "this is no archive");
    QFile blocker(work.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const Row rows[] = {
        {"no archive", work.filePath(QStringLiteral("none.zip")), outDir(), 9, false},
        {"not an archive", junk, outDir(), 3, false},
        {"empty folder only lists", zipPath(), QString(), 0, false},
        {"folder cannot be made", zipPath(), work.filePath(QStringLiteral("blocked/out")), 50, true},
        {"no password for an encrypted member", secret, outDir(), 82, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The recorder collects over all rows, so each row is judged by the growth of the count.
        const auto before = dialogs.shown().size();
        EXPECT_EQ(UnzipFile(row.archive, row.folder, QString(), true, true), row.result);
        EXPECT_EQ(dialogs.shown().size() - before, row.shown ? 1 : 0);
        if (row.shown) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("UnZip DLL call returned error code #%1").arg(row.result));
        }
    }
    // The attempt without the password must not leave a file, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("s.txt"))));

    EXPECT_EQ(UnzipFile(secret, outDir(), QStringLiteral("pw"), true, true), 0);
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("s.txt"))), "secret");
}

TEST_F(UnzipFileTest, SymbolicLinksAreRefusedWithoutAQuestion)
{
    // A later member under the link's name once made the whole call fail with a message box.
    ASSERT_TRUE(makeZip(zipPath(), {{"pages", "/etc"}, {"pages/a.htm", "a"}, {"up", "../.."}, {"good.txt", "ok"}},
                        nullptr, {"pages", "up"}));
    QString problem;
    EXPECT_EQ(UnzipFile(zipPath(), outDir(), QString(), true, true, &problem), 1);
    // Two links are refused, but the text names the first.
    EXPECT_EQ(problem, QStringLiteral("压缩文件成员 pages 是符号链接，没有解压"));
    // As the link was refused, pages is free to become an ordinary folder, and a.htm lands inside
    // the target instead of under /etc.
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("pages/a.htm"))), "a");
    EXPECT_EQ(unzippedBytes(target(QStringLiteral("good.txt"))), "ok");
    EXPECT_FALSE(QFileInfo(target(QStringLiteral("up"))).exists());

    QTemporaryDir again;
    EXPECT_EQ(UnzipFile(zipPath(), again.path(), QString(), true, true), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(UnzipFileTest, CeilingsStopAnArchiveThatUnpacksTooMuch)
{
    // Bytes per member, bytes for the whole archive, and number of members.
    const UnzipLimits small{1000, 2500, 4};
    const QByteArray k(1000, 'k');
    struct Row {
        const char* name;
        Members members;
        quint32 declared;  // 0: the true size
        QString problem;
        QStringList written;
    };
    // Reaching a ceiling is allowed, passing it is not: 1000 + 1000 + 500 is exactly 2500 and
    // passes. With a third member of 1000 the sum would be 3000, so the run stops at c; a and b
    // stay, c leaves nothing and d is not written. The member that declares 10 bytes holds 50000,
    // so the check has to count what is really unpacked. The number of members includes folders
    // and empty files.
    const Row rows[] = {
        {"members up to the ceilings", {{"a", k}, {"b", k}, {"c", QByteArray(500, 'c')}}, 0, QString(), {"a", "b", "c"}},
        {"a member past its ceiling", {{"a", k + 'k'}, {"b", "b"}}, 0,
         QStringLiteral("压缩文件成员 a 解压后超过 1000 B 的上限，解压已停止"), {}},
        {"a member that declares less than it holds", {{"a", QByteArray(50000, 'k')}}, 10,
         QStringLiteral("压缩文件成员 a 解压后超过 1000 B 的上限，解压已停止"), {}},
        {"as many members as the limit", {{"a", k}, {"b", k}, {"c", "c"}, {"d", "d"}}, 0, QString(), {"a", "b", "c", "d"}},
        {"the archive past its ceiling", {{"a", k}, {"b", k}, {"c", k}, {"d", "d"}}, 0,
         QStringLiteral("压缩文件解压后超过 2500 B 的总量上限，解压已停止"), {"a", "b"}},
        // Every member would be a file, however small: too many are refused before any is written.
        {"more members than the limit", {{"a", "a"}, {"b", ""}, {"c", ""}, {"d/", ""}, {"e", ""}}, 0,
         QStringLiteral("压缩文件有 5 个成员，超过 4 个的上限，没有解压"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(makeZip(zipPath(), row.members));
        if (row.declared)
            declareSize(zipPath(), row.declared);
        QTemporaryDir out;
        QString problem;
        EXPECT_EQ(UnzipFile(zipPath(), out.path(), QString(), true, true, &problem, small), row.problem.isEmpty() ? 0 : 12);
        EXPECT_EQ(problem, row.problem);
        // entryList sorts by name, so the expected names are in that order; a new folder for each
        // row keeps earlier files out.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), row.written);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Callers that name no ceilings get the standard ones; a caller without a channel of its own
    // is shown which ceiling was reached.
    ASSERT_TRUE(makeZip(zipPath(), {{"big.bin", QByteArray(UnzipLimits::defaultMemberBytes + 1, '\0')}}));
    // One byte over the default is enough. Zeros deflate to a small archive, so its size on disk
    // says little about what it unpacks to.
    EXPECT_EQ(UnzipFile(zipPath(), outDir(), QString(), true, true), 12);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("压缩文件成员 big.bin 解压后超过 32 MB 的上限，解压已停止"));
    EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("big.bin"))));

    Members empty;
    // Counting up to and including the limit makes 4097 members, one too many.
    for (int i = 0; i <= UnzipLimits::defaultMembers; ++i)
        empty.emplace_back(QByteArray::number(i), QByteArray());
    ASSERT_TRUE(makeZip(zipPath(), empty));
    QTemporaryDir many;
    QString problem;
    EXPECT_EQ(UnzipFile(zipPath(), many.path(), QString(), true, true, &problem), 12);
    EXPECT_EQ(problem, QStringLiteral("压缩文件有 4097 个成员，超过 4096 个的上限，没有解压"));
    EXPECT_TRUE(QDir(many.path()).isEmpty());
}
