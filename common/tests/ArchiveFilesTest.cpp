/*
 * Checks the path helpers, the zip writer clsZip, the unpacking and loading of attachments, the
 * opening of files and the file dialogs, mostly on real files in a QTemporaryDir that is removed
 * with its test. Archives come from clsZip or from zipArchiveOf and are read back through libzip
 * or WriteAttachment, so the writer is not judged by its own report alone. A clsZip gets its
 * switches, zip file and file specs first; Zip() then does the work and Success() tells the
 * outcome. Dialog callbacks have to be queued before the call that opens the dialog, and the Shell
 * handler has to be in place before a file is opened.
 */
#include "AttachmentFiles.h"
#include "FileDialogs.h"
#include "PathParts.h"
#include "UnzipFile.h"
#include "clsZip.h"

#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "ZipArchive.h"
#include "Shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QRegularExpression>
#include <QFileSystemModel>
#include <QAbstractProxyModel>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a test that must
// tell them apart also checks that the file exists.
QByteArray archiveBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as failure. The file is closed when f goes out of scope, so the caller can
// use it at once.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Reads the names with libzip directly, in the order they have in the archive; a caller that does
// not care about the order sorts them. An archive that cannot be opened gives an empty list.
QStringList memberNames(const QString& archive)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    // The archive was only read, so it is closed without writing anything.
    zip_discard(z);
    return names;
}


} // namespace

TEST(ArchiveFiles, PathHelpersTakePathsApart)
{
    // The number behind each field is the part number passed to PathPart.
    struct Row {
        const char* path;
        const char* name;       // 1
        const char* title;      // 2
        const char* extension;  // 3
        const char* folder;     // 4
        const char* drive;      // 5
        const char* innermost;  // 6
        const char* first;      // 7
        const char* last;       // 8
        const char* driveFirst; // 9
    };
    // The odd cases are fixed here as they are: a rooted path loses its leading slash in the
    // folder part, a bare file name with a dot is its own folder part, and a bare name without a
    // dot has no parts at all, although "readme" behind a folder does count as a name.
    const Row rows[] = {
        {"C:\\data\\pics\\car.jpg", "car.jpg", "car", "jpg", "C:\\data\\pics", "C:", "pics", "data", "pics\\car.jpg",
         "C:\\data"},
        {"/home/user/doc.PDF", "doc.PDF", "doc", "PDF", "home/user", "", "user", "home", "user/doc.PDF", ""},
        {"mixed/sep\\name.txt", "name.txt", "name", "txt", "mixed/sep", "", "sep", "mixed", "sep\\name.txt", ""},
        {"report.v2.xls", "report.v2.xls", "report.v2", "xls", "report.v2.xls", "", "", "", "", ""},
        {"C:\\data\\pics\\", "", "", "", "C:\\data\\pics", "C:", "pics", "data", "", "C:\\data"},
        {"C:\\data\\readme", "readme", "readme", "", "C:\\data", "C:", "data", "data", "data\\readme", "C:\\data"},
        {"C:\\", "", "", "", "C:\\", "C:", "", "", "", ""},
        {"noext", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", "", "", ""},
    };
    for (const Row& row : rows) {
        const QString path = QString::fromUtf8(row.path);
        SCOPED_TRACE(row.path);
        // The order must follow the part numbers, since part n is compared with element n - 1.
        const char* expected[] = {row.name, row.title, row.extension, row.folder, row.drive,
                                  row.innermost, row.first, row.last, row.driveFirst};
        for (int part = 1; part <= 9; ++part)
            EXPECT_EQ(PathPart(path, part), QString::fromUtf8(expected[part - 1])) << "part " << part;
        // Beyond the nine parts, 10 gives the path back unchanged and 11 gives nothing.
        EXPECT_EQ(PathPart(path, 10), path);
        EXPECT_EQ(PathPart(path, 11), QString());
    }
}

TEST(ArchiveFiles, ExtensionFolderAndNameHelpers)
{
    // Without a usable extension the whole text comes back, also for "ends.", so an empty result
    // cannot serve as the sign of a missing extension. The second argument asks for lower case.
    EXPECT_EQ(ExtensionOf(QStringLiteral("noextension"), true), QStringLiteral("noextension"));
    EXPECT_EQ(ExtensionOf(QStringLiteral("/a/B.JPG"), true), QStringLiteral("jpg"));
    EXPECT_EQ(ExtensionOf(QStringLiteral("/a/B.JPG"), false), QStringLiteral("JPG"));
    EXPECT_EQ(ExtensionOf(QStringLiteral("ends."), false), QStringLiteral("ends."));
    EXPECT_EQ(PathWithoutExtension(QStringLiteral("C:\\a\\b.tar.gz")), QStringLiteral("C:\\a\\b.tar"));
    // A bare name is returned as it is. The second argument decides whether the root stays:
    // "C:\a\b\c.txt" gives "C:\a\b" with true and "a\b" with false.
    EXPECT_EQ(FolderOfPath(QStringLiteral("name"), true), QStringLiteral("name"));
    EXPECT_EQ(FolderOfPath(QStringLiteral("C:\\a\\b\\c.txt"), true), QStringLiteral("C:\\a\\b"));
    EXPECT_EQ(FolderOfPath(QStringLiteral("C:\\a\\b\\c.txt"), false), QStringLiteral("a\\b"));
    // The closing separator is ignored, so the result is the folder above b and not b itself.
    EXPECT_EQ(FolderOfPath(QStringLiteral("/a/b/"), true), QStringLiteral("/a"));
    EXPECT_EQ(FolderPart(QStringLiteral("/tmp/x/y.bmp")), QStringLiteral("/tmp/x"));
    EXPECT_EQ(FolderPart(QStringLiteral("y.bmp")), QStringLiteral("y.bmp"));
    EXPECT_EQ(FolderWithBackslash(QStringLiteral("C:\\x\\y.bmp")), QStringLiteral("C:\\x\\"));
    // Here a bare name gives an empty text, while FolderPart gives the name back; the two cannot
    // be swapped for each other.
    EXPECT_EQ(FolderWithBackslash(QStringLiteral("y.bmp")), QString());
    EXPECT_EQ(FileNameFromPath(QStringLiteral("C:\\x/y.bmp")), QStringLiteral("y.bmp"));
    EXPECT_EQ(LastPathPart(QStringLiteral("/x/")), QString());
    // The drive comes back in lower case either way; true adds the backslash.
    EXPECT_EQ(DriveOf(QStringLiteral("D:\\Data"), true), QStringLiteral("d:\\"));
    EXPECT_EQ(DriveOf(QStringLiteral("D:\\Data"), false), QStringLiteral("d:"));
    EXPECT_TRUE(TempFolder().endsWith(u'/'));
    EXPECT_FALSE(PathExists(QString(), 0));

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Sub/Inner")));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("Sub/Inner/File.TXT")), "x"));
    // With 16 a folder is found, with 0 it is not, although it exists.
    EXPECT_TRUE(PathExists(dir.filePath(QStringLiteral("Sub")), 16));
    EXPECT_FALSE(PathExists(dir.filePath(QStringLiteral("Sub")), 0));
    // The path is given in the wrong case and comes back with the spelling on disk. On a
    // case-sensitive file system the given path would not open by itself. If a part is missing,
    // the result is empty.
    EXPECT_EQ(LongPathName(dir.path() + QStringLiteral("/sub/INNER/file.txt")),
              dir.filePath(QStringLiteral("Sub/Inner/File.TXT")));
    EXPECT_EQ(LongPathName(dir.path() + QStringLiteral("/sub/missing")), QString());
}

TEST(ArchiveFiles, AppPathsUseTheLibraryFolderWithoutTouchingTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    // The blanks around the path and the doubled slash go, and the library folder is put in front.
    // A path with a drive, as on the next line, keeps its own root and only loses the doubled
    // separator.
    EXPECT_EQ(AppFullPath(QStringLiteral(" selfbb//a.txt ")), LibraryFolder() + QStringLiteral("/selfbb/a.txt"));
    EXPECT_EQ(AppFullPath(QStringLiteral("C:\\x\\\\y")), QStringLiteral("C:\\x\\y"));
    EXPECT_EQ(AppRelativePath(LibraryFolder() + QStringLiteral("/temp/b.txt")), QStringLiteral("temp/b.txt"));
    // The current folder belongs to the whole process, so a helper that changed it would redirect
    // relative paths elsewhere in the program.
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(ArchiveFiles, ZipStoresTheBareNameAndRoundTrips)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("deep/er")));
    const QString source = dir.filePath(QStringLiteral("deep/er/图纸.dwg"));
    // The numbers 0, 7919, 15838 and so on, written one after another, give content in which a cut
    // or shifted copy would not compare equal.
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += QByteArray::number(i * 7919);
    ASSERT_TRUE(writeFile(source, bytes));

    clsZip zip;
    // These are the defaults the next steps rely on: with StoreFolderNames off, the file from
    // deep/er is stored under its bare name.
    EXPECT_FALSE(zip.StoreDirectories());
    EXPECT_FALSE(zip.StoreFolderNames());
    EXPECT_FALSE(zip.RecurseSubDirs());
    EXPECT_TRUE(zip.Success());
    zip.setZipFile(dir.filePath(QStringLiteral("out.zip")));
    zip.AddFileSpec(source);
    zip.Zip();
    ASSERT_TRUE(zip.Success()) << zip.LastError().toStdString();
    EXPECT_EQ(memberNames(zip.ZipFile()), QStringList{QStringLiteral("图纸.dwg")});

    const QString target = dir.filePath(QStringLiteral("back.dwg"));
    QString error;
    // The way back goes through the archive's bytes and the member's name, and the comparison
    // below covers the content as well.
    ASSERT_TRUE(WriteAttachment(archiveBytes(zip.ZipFile()), true, QStringLiteral("图纸.dwg"), target, &error))
        << error.toStdString();
    EXPECT_EQ(archiveBytes(target), bytes);

    // Delete removes the member and leaves Success as Zip left it.
    zip.ClearFileSpecs();
    zip.AddFileSpec(QStringLiteral("图纸.dwg"));
    // From here the object points at an archive that was not written, so Delete takes nothing out
    // of out.zip. The check is about Success, which keeps its value from the Zip() call above.
    zip.setZipFile(dir.filePath(QStringLiteral("missing.zip")));
    zip.Delete();
    EXPECT_TRUE(zip.Success());
}

TEST(ArchiveFiles, ZipSwitchesReadBackWhatWasWritten)
{
    clsZip zip;
    // Setting one switch must not turn on its neighbour, so each written value is followed by a
    // look at another that was left alone.
    zip.setFreshenFiles(true);
    EXPECT_TRUE(zip.FreshenFiles());
    EXPECT_FALSE(zip.UpdateOnlyIfNewer());
    zip.setAddComment(true);
    EXPECT_TRUE(zip.AddComment());
    EXPECT_FALSE(zip.Encrypt());
    zip.setStoreDirectories(true);
    EXPECT_TRUE(zip.StoreDirectories());
    // Each pair is the level written and the level read back; 7 is brought down to 2, the highest
    // level in the table.
    const int levels[][2] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}};
    for (const auto& level : levels) {
        zip.setMessageLevel(level[0]);
        EXPECT_EQ(zip.MessageLevel(), level[1]) << level[0];
    }
    // Specs are numbered from 1, and a number past the end gives a null value and not an error.
    EXPECT_EQ(zip.AddFileSpec(QStringLiteral("a")), 1);
    EXPECT_EQ(zip.FileSpec(1).toString(), QStringLiteral("a"));
    EXPECT_TRUE(zip.FileSpec(2).isNull());
    // With the one added above this makes 1023 specs. Zip() must fail with them and leave no file
    // behind.
    for (int i = 0; i < 1022; ++i)
        zip.AddFileSpec(QStringLiteral("x"));
    zip.setZipFile(QDir::tempPath() + QStringLiteral("/never.zip"));
    zip.Zip();
    EXPECT_FALSE(zip.Success());
    EXPECT_FALSE(QFile::exists(zip.ZipFile()));
}

TEST(ArchiveFiles, BasePathResolvesRelativeSpecsWithoutChangingTheCurrentFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("src/sub")));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("src/a.txt")), "a"));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("src/sub/b.txt")), "b"));
    const QString before = QDir::currentPath();

    clsZip zip;
    // The pattern is resolved against this folder and not against the current one, and stored
    // names are relative to it: src/sub/b.txt becomes sub/b.txt.
    zip.setBasePath(dir.filePath(QStringLiteral("src")));
    zip.setStoreFolderNames(true);
    zip.setRecurseSubDirs(true);
    zip.setZipFile(dir.filePath(QStringLiteral("tree.zip")));
    zip.AddFileSpec(QStringLiteral("*.txt"));
    zip.Zip();
    ASSERT_TRUE(zip.Success()) << zip.LastError().toStdString();
    QStringList names = memberNames(zip.ZipFile());
    // The order in which the folders are walked is not part of the check.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub/b.txt")}));
    EXPECT_EQ(QDir::currentPath(), before);

    // A pattern that climbs out of the base is stored without its "..".
    clsZip up;
    // From src/sub the pattern reaches src/a.txt. Folder names are to be stored, so without the
    // special case the member would be called "../a.txt" and would climb out again when unpacked.
    up.setBasePath(dir.filePath(QStringLiteral("src/sub")));
    up.setStoreFolderNames(true);
    up.setZipFile(dir.filePath(QStringLiteral("up.zip")));
    up.AddFileSpec(QStringLiteral("../a.txt"));
    up.Zip();
    ASSERT_TRUE(up.Success());
    EXPECT_EQ(memberNames(up.ZipFile()), QStringList{QStringLiteral("a.txt")});
}

TEST(ArchiveFiles, EncryptionAndCommentWithoutAnAnswerCancel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("a.txt")), "a"));
    // One pass asks for a password and the other for a comment. Nothing is connected to answer,
    // which must count as a cancel: Zip() fails and no archive appears.
    for (bool encrypt : {true, false}) {
        clsZip zip;
        encrypt ? zip.setEncrypt(true) : zip.setAddComment(true);
        zip.setZipFile(dir.filePath(QStringLiteral("c.zip")));
        zip.AddFileSpec(dir.filePath(QStringLiteral("a.txt")));
        zip.Zip();
        EXPECT_FALSE(zip.Success()) << encrypt;
        EXPECT_FALSE(QFile::exists(zip.ZipFile()));
    }
}

// The archive's comment keeps whole characters up to its 255: an emoji at the limit goes in whole
// or not at all, where half of it was written as bytes that are no text.
TEST(ArchiveFiles, ACommentIsCutBetweenWholeCharacters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("a.txt")), "a"));
    // 254 letters leave room for one more character. In the first row the emoji takes it, although
    // it is two UTF-16 units, and the b is dropped. In the second the b takes it. In the third, e
    // with two combining accents is three code points, 257 in all, and is dropped whole so that
    // the letter does not lose its accents.
    const QString letters(254, QLatin1Char('a'));
    const struct {
        QString typed;
        QString stored;
    } rows[] = {{letters + QStringLiteral("😀b"), letters + QStringLiteral("😀")},
                {letters + QStringLiteral("b😀"), letters + QStringLiteral("b")},
                {letters + QStringLiteral("e\u0301\u0301"), letters}};
    for (const auto& row : rows) {
        clsZip zip;
        zip.setAddComment(true);
        // The handler fills in the comment through the pointer and leaves the second argument as
        // it was. It runs inside Zip(), while row is still in scope.
        QObject::connect(&zip, &clsZip::CommentRequest, [&](QString* comment, bool*) { *comment = row.typed; });
        zip.setZipFile(dir.filePath(QStringLiteral("c.zip")));
        // Each row starts without the archive of the row before, so the comment read back can only
        // be its own.
        QFile::remove(zip.ZipFile());
        zip.AddFileSpec(dir.filePath(QStringLiteral("a.txt")));
        zip.Zip();
        ASSERT_TRUE(zip.Success()) << zip.LastError().toStdString();
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(zip.ZipFile()).constData(), ZIP_RDONLY, &error);
        ASSERT_TRUE(archive);
        int length = 0;
        // The raw flag gives the stored bytes without any conversion by libzip. They belong to the
        // open archive, so they are copied into stored before it is closed.
        const char* comment = zip_get_archive_comment(archive, &length, ZIP_FL_ENC_RAW);
        const QByteArray stored(comment, length);
        // Compared inside EXPECT_TRUE so that a failure prints the last eight bytes, where the cut
        // lies, and not the whole comment.
        EXPECT_TRUE(stored == row.stored.toUtf8()) << "ends in " << stored.right(8).toHex(' ').toStdString();
        zip_close(archive);
    }
}

TEST(ArchiveFiles, StoredNamesBecomePlainNamesInThePrivateFolder)
{
    const QString folder = PrivateTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Neither the group nor other users may read the folder in which attachments are unpacked.
    EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadOther | QFile::ReadGroup), QFileDevice::Permissions());
    struct Row {
        const char* stored;
        const char* plain;  // empty: refused
    };
    // Folders, roots and drives are cut away and only the last part is kept, so "../x" and "C:\x"
    // both become "x". When nothing usable is left, as with ".." or "C:", the path is empty and
    // the caller has to treat the name as refused.
    const Row rows[] = {
        {"../x", "x"}, {"/abs", "abs"}, {"C:\\x", "x"}, {"a/b", "b"}, {"", ""}, {"..", ""}, {"C:", ""},
        {"图片.jpg", "图片.jpg"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        const QString path = PrivateCopyPath(QString::fromUtf8(row.stored));
        EXPECT_EQ(path, *row.plain ? folder + u'/' + QString::fromUtf8(row.plain) : QString());
    }
}

TEST(ArchiveFiles, HostileMembersNeverLeaveThePrivateFolder)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out/drawing.dwg"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
    // The wanted member comes last, behind two whose names point outside the folder.
    const QByteArray archive = zipArchiveOf({{"../escaped.txt", "bad"}, {"/abs.txt", "bad"}, {"drawing.dwg", "good"}});
    QString error;
    // The requested name climbs too, and it still finds the member, because only its last part is
    // looked for.
    ASSERT_TRUE(WriteAttachment(archive, true, QStringLiteral("../../drawing.dwg"), target, &error))
        << error.toStdString();
    EXPECT_EQ(archiveBytes(target), QByteArray("good"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("drawing.dwg")});
    // These are the two places "../escaped.txt" would reach: one level above the target's folder,
    // and one level above the private folder.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escaped.txt"))));
    EXPECT_FALSE(QFile::exists(QFileInfo(PrivateTempFolder()).path() + QStringLiteral("/escaped.txt")));

    // An archive of nothing but hostile names gives no file at all.
    EXPECT_FALSE(WriteAttachment(zipArchiveOf({{"../only.txt", "bad"}}), true, QStringLiteral("only.txt"),
                                 dir.filePath(QStringLiteral("only.txt")), &error));
    // An only member is accepted under another plain name, as the next test shows; a name that
    // climbs is not, even though its last part matches the request.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("only.txt"))));
}

// A stored picture or drawing is the one member under its name (or the only member): nothing else
// of the archive is unpacked, so another member neither stops it nor stands in for it; a link is
// refused with its reason, and so is an archive of more members than the unzip limits allow.
TEST(ArchiveFiles, AStoredFileIsItsOwnMemberAlone)
{
    using Members = QList<std::pair<QByteArray, QByteArray>>;
    // One picture and 4096 empty members make 4097, one more than the limit, so the archive is
    // refused although the wanted member is there.
    Members many{{"pic.png", "picture"}};
    for (int i = 0; i < UnzipLimits::defaultMembers; ++i)
        many.append({QByteArray::number(i), QByteArray()});
    struct Row {
        const char* name;
        Members members;
        // Names of the members to be stored as symbolic links; their content is then the link's
        // target.
        QList<QByteArray> links;
        const char* stored;
        const char* written;  // null: refused
        QString error;
    };
    // The stored name in the first row is a full Windows path, of which only "pic.png" has to
    // match. Its neighbour is one byte over the limit for a single member and must not matter,
    // since it is never unpacked.
    const Row rows[] = {
        {"its own member after one past the ceiling",
         {{"big.bin", QByteArray(UnzipLimits::defaultMemberBytes + 1, '\0')}, {"pic.png", "picture"}}, {}, "C:\\图片\\pic.png",
         "picture", QString()},
        {"the only member under another name", {{"x.dwg", "drawing"}}, {}, "图纸.dwg", "drawing", QString()},
        {"a link under the stored name beside another file", {{"图纸.dwg", "/etc/passwd"}, {"readme.txt", "other"}},
         {"图纸.dwg"}, "图纸.dwg", nullptr, QStringLiteral("压缩文件成员 图纸.dwg 是符号链接，没有解压")},
        {"an only member that is a link", {{"x.dwg", "/etc/passwd"}}, {"x.dwg"}, "图纸.dwg", nullptr,
         QStringLiteral("压缩文件成员 x.dwg 是符号链接，没有解压")},
        {"several members, none under the name", {{"a.dwg", "a"}, {"b.dwg", "b"}}, {}, "图纸.dwg", nullptr,
         QStringLiteral("压缩文件中没有找到文件图纸.dwg")},
        {"more members than the limit", many, {}, "pic.png", nullptr,
         QStringLiteral("压缩文件有 4097 个成员，超过 4096 个的上限，没有解压")},
    };
    QTemporaryDir dir;
    // The private folder is used by other tests as well, so it is compared with its earlier state
    // at the end and not expected to be empty.
    const QStringList before = QDir(PrivateTempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString target = dir.filePath(QStringLiteral("out.bin"));
        // Removes the file of the row before; otherwise a refused row would find it and look as if
        // something had been written.
        QFile::remove(target);
        QString error;
        const bool written =
            WriteAttachment(zipArchiveOf(row.members, row.links), true, QString::fromUtf8(row.stored), target, &error);
        EXPECT_EQ(written, row.written != nullptr) << error.toStdString();
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(archiveBytes(target), row.written ? QByteArray(row.written) : QByteArray());
        // QDir::System also lists broken links and special files, so a link left beside the target
        // would be noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  row.written ? QStringList{QStringLiteral("out.bin")} : QStringList());
    }
    EXPECT_EQ(QDir(PrivateTempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST(ArchiveFiles, SizeCeilingAppliesWhenNoLimitIsSet)
{
    // Zero and negative values mean that no limit is set and give the ceiling. A limit above the
    // ceiling is brought down to it, and 100 stays 100.
    EXPECT_EQ(AttachmentLimitKB(0), AttachmentCeilingKB);
    EXPECT_EQ(AttachmentLimitKB(-5), AttachmentCeilingKB);
    EXPECT_EQ(AttachmentLimitKB(100), 100);
    EXPECT_EQ(AttachmentLimitKB(1e12), AttachmentCeilingKB);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    // One byte over the limit of 2048. The limit is passed in bytes, while the message gives it in
    // K: 2048 / 1024 = 2.
    ASSERT_TRUE(writeFile(path, QByteArray(2049, 'x')));
    QVariant field = QStringLiteral("untouched");
    QString error;
    EXPECT_FALSE(LoadFileToField(path, &field, 2048, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("(2K)"))) << error.toStdString();
    // A refused file leaves the field's old value in place, so a failed load cannot wipe what was
    // there.
    EXPECT_EQ(field.toString(), QStringLiteral("untouched"));
    ASSERT_TRUE(LoadFileToField(path, &field, 4096, &error));
    EXPECT_EQ(field.toByteArray().size(), 2049);

    EXPECT_FALSE(LoadFileToField(dir.filePath(QStringLiteral("missing")), &field, 4096, &error));
    EXPECT_EQ(error, QStringLiteral("文件不存在!"));
}

TEST(ArchiveFiles, OpenShowsPicturesItselfAndHandsOnlyAllowedTypesToTheDesktop)
{
    QTemporaryDir dir;
    QList<QUrl> handed;
    // Stands in for the desktop: the addresses are recorded and no program is started. The handler
    // holds a reference to the local list, so it is taken out again before the test ends.
    Shell::setHandler([&](const QUrl& url) {
        handed << url;
        return true;
    });
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    // A real image, because the program's own viewer has to load it.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString document = dir.filePath(QStringLiteral("d.pdf"));
    const QString script = dir.filePath(QStringLiteral("run.sh"));
    const QString program = dir.filePath(QStringLiteral("setup.exe"));
    // All three files have the same content, so only their names can decide which one is handed
    // over.
    for (const QString& file : {document, script, program})
        ASSERT_TRUE(writeFile(file, "#!/bin/sh\n"));

    EXPECT_TRUE(ShellOpenFile(picture));
    EXPECT_TRUE(handed.isEmpty());
    bool viewer = false;
    // The viewer is not returned by ShellOpenFile, so it is looked up among the open windows by
    // its object name.
    for (QWidget* window : QApplication::topLevelWidgets())
        viewer |= window->objectName() == QLatin1String("frmPictureViewer") && window->isVisible();
    EXPECT_TRUE(viewer);

    EXPECT_TRUE(ShellOpenFile(document));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.constFirst().toLocalFile(), document);

    for (const QString& refused : {script, program}) {
        EXPECT_FALSE(ShellOpenFile(refused, 10, QStringLiteral("-x"), dir.path()));
        // Still 1, from the document: neither the script nor the program reached the handler,
        // whatever arguments were given.
        EXPECT_EQ(handed.size(), 1);
    }
    // The type is an allowed one, so this failure comes from the missing file, and it is reported
    // with its own number and text.
    EXPECT_FALSE(ShellOpenFile(dir.filePath(QStringLiteral("missing.pdf"))));
    EXPECT_EQ(ShellOpenLastError().number, 53);
    EXPECT_EQ(ShellOpenLastError().text, QStringLiteral("File not found"));
    Shell::setHandler({});
    // Closes the viewer so that it does not stay open for the tests that follow.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
}

// Qt's translations leave a folder's type and the dates in English (the dates follow the
// machine's locale, C on most shop machines): the program's dialogs show them in Chinese.
TEST(ArchiveFiles, FileDialogsShowFolderTypesAndDatesInChinese)
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("图纸")));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("a.jpg")), "x"));
    QString type;
    QString date;
    // Queued before the dialog is opened below, because that call returns only when the dialog is
    // closed. An ASSERT in here leaves only the callback, not the test.
    DialogService::script().onModal([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        auto* files = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        // The dialog shows its rows through this proxy, so the model's indexes are mapped to it to
        // read the text the user sees and not the raw one.
        QAbstractProxyModel* shown = dialog->proxyModel();
        ASSERT_NE(shown, nullptr);
        const QModelIndex folder = files->index(dir.filePath(QStringLiteral("图纸")));
        // QFileSystemModel fills in file details in the background, so the date column is empty at
        // first. Column 2 holds the type and column 3 the date.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown->mapFromSource(folder.siblingAtColumn(3)).data().toString().isEmpty(); },
                        5000));
        type = shown->mapFromSource(folder.siblingAtColumn(2)).data().toString();
        date = shown->mapFromSource(folder.siblingAtColumn(3)).data().toString();
        dialog->reject();
    });
    QString name;
    QString title;
    QString filter = QStringLiteral("所有文件(*.*)|*.*");
    int index = 1;
    int flags = 0;
    bool readOnly = false;
    ShowOpenFileDialog(name, title, true, false, readOnly, false, filter, index, dir.path(), QStringLiteral("取图片"),
                       QString(), nullptr, flags);
    EXPECT_EQ(type, QStringLiteral("文件夹"));
    // Year first, and hours and minutes without seconds, whatever locale the machine has.
    static const QRegularExpression written(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$"));
    EXPECT_TRUE(written.match(date).hasMatch()) << date.toStdString();
}

TEST(ArchiveFiles, FileDialogsGiveBackWhatThePickerChoseOrEmptyOnCancel)
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("pick.jpg"));
    ASSERT_TRUE(writeFile(chosen, "x"));
    // Three pairs of description and pattern, all separated by bars; the dialog has to turn them
    // into three name filters.
    const QString filterB = QStringLiteral(
        "所有图片(*.jpg;*.gif;*.bmp;*.wmf)|*.jpg;*.gif;*.bmp;*.wmf|windows元图(*.wmf)|*.wmf|所有文件(*.*)|*.*");

    QString name;
    QString title = QStringLiteral("取图片");
    QString filter = filterB;
    int index = 1;
    int flags = 64;
    bool readOnly = true;
    DialogService::script().onModal([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("取图片"));
        EXPECT_EQ(dialog->nameFilters().size(), 3);
        dialog->selectFile(chosen);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(ShowOpenFileDialog(name, title, true, false, readOnly, false, filter, index, dir.path(),
                                   QStringLiteral("取图片"), QString(), nullptr, flags));
    // The arguments are also results: name becomes the full path, title the bare file name, and
    // flags loses the 64 it came with.
    EXPECT_EQ(name, chosen);
    EXPECT_EQ(title, QStringLiteral("pick.jpg"));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(flags, 4096 | 1);
    // Of the three pairs only the chosen one comes back, with a NUL between description and
    // pattern.
    EXPECT_EQ(filter, QStringLiteral("所有图片(*.jpg;*.gif;*.bmp;*.wmf)") + QChar(0) + QStringLiteral("*.jpg;*.gif;*.bmp;*.wmf"));

    // Nothing queued: the dialog is closed as cancelled.
    filter = filterB;
    // Name, index, flags and filter still hold the values of the successful call, so this shows
    // that a cancel resets them and no stale path is left to be used.
    ASSERT_FALSE(ShowOpenFileDialog(name, title, true, false, readOnly, false, filter, index, QString(), QString(),
                                    QString(), nullptr, flags));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(index, -1);
    EXPECT_EQ(flags, 0);
    EXPECT_TRUE(filter.isEmpty());

    QString saveName = QStringLiteral("图纸.dwg");
    // The cancelled call emptied the filter and set the index to -1, so both are set again before
    // every further call.
    filter = filterB;
    index = 1;
    ASSERT_FALSE(ShowSaveFileDialog(saveName, title, true, filter, index, QString(), QStringLiteral("下载文件..."),
                                    QStringLiteral("dwg"), nullptr, flags));
    // A cancelled save dialog leaves 0 here, where the open dialog leaves -1.
    EXPECT_EQ(index, 0);

    // The file does not exist yet, so accepting the dialog brings up no question about
    // overwriting.
    const QString saveTo = dir.filePath(QStringLiteral("saved.dwg"));
    DialogService::script().onModal([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(saveTo);
        static_cast<QDialog*>(dialog)->accept();
    });
    filter = filterB;
    index = 1;
    ASSERT_TRUE(ShowSaveFileDialog(saveName, title, true, filter, index, QString(), QStringLiteral("下载文件..."),
                                   QStringLiteral("dwg"), nullptr, flags));
    EXPECT_EQ(saveName, saveTo);
    EXPECT_FALSE(saveName.contains(QChar(0)));
}

TEST(ArchiveFiles, NulListRoutines)
{
    // Two pairs, each entry closed by a NUL, with one more NUL to end the list.
    const QString list = QStringLiteral("A") + QChar(0) + QStringLiteral("*.a") + QChar(0) + QStringLiteral("B") +
                         QChar(0) + QStringLiteral("*.b") + QChar(0) + QChar(0);
    QStringList items;
    // Four entries give 3, which is the last index counted from zero and not the number of
    // entries.
    EXPECT_EQ(SplitNulList(list, items), 3);
    // Pairs are counted from 1. A number past the last pair, or an empty list, gives an empty
    // text.
    EXPECT_EQ(FilterPair(list, 2), QStringLiteral("B") + QChar(0) + QStringLiteral("*.b"));
    EXPECT_EQ(FilterPair(list, 3), QString());
    EXPECT_EQ(FilterPair(QString(), 1), QString());
    EXPECT_EQ(CutAtNul(QStringLiteral("ab") + QChar(0) + QStringLiteral("c")), QStringLiteral("ab"));
}
