/*
 * Checks a list of name and data pairs kept newest first, with the data as the key: adding a known
 * key moves it to the front under its new name. SaveData writes nam= and dat= lines from oldest to
 * newest, so that LoadFile, adding them in turn, restores the order. The limit bounds the count
 * callers see and what a load keeps, but lowering it removes nothing already held. Tests compare
 * whole lists through entries(), which joins name and data with a bar.
 */
#include "clsRecent.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

QByteArray recentBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRecentFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList entries(const clsRecent& r)
{
    QStringList out;
    for (qint16 i = 0; i < r.ItemsCount(); ++i)
        out << r.Name(i) + u'|' + r.Data(i);
    return out;
}

}  // namespace

TEST(clsRecent, NewestFirstAndRepeatedKeyMovesUp)
{
    clsRecent r;
    EXPECT_EQ(r.MaxCount(), 10);
    EXPECT_EQ(r.ItemsCount(), 0);
    EXPECT_THROW(r.Data(0), std::out_of_range);

    r.setMaxCount(5);
    for (int i = 1; i <= 5; ++i)
        r.AddItem(QStringLiteral("N%1").arg(i), QString::number(i));
    r.AddItem(QStringLiteral("N6"), QStringLiteral("6"));  // drops the oldest
    EXPECT_EQ(entries(r), QStringList({"N6|6", "N5|5", "N4|4", "N3|3", "N2|2"}));

    r.AddItem(QStringLiteral("again"), QStringLiteral("3"));  // only its older copy goes
    // The list was full, yet nothing falls off the end: the old copy of key 3 went, which left
    // room.
    EXPECT_EQ(entries(r), QStringList({"again|3", "N6|6", "N5|5", "N4|4", "N2|2"}));

    r.AddItem(QStringLiteral("case"), QStringLiteral("A"));
    r.AddItem(QStringLiteral("CASE"), QStringLiteral("a"));  // keys compare exactly
    EXPECT_EQ(r.Data(0), QStringLiteral("a"));
    EXPECT_EQ(r.Data(1), QStringLiteral("A"));

    r.RemoveItem(0);
    EXPECT_EQ(r.Data(0), QStringLiteral("A"));
    EXPECT_EQ(r.ItemsCount(), 4);
}

TEST(clsRecent, LoweredLimitTrimsNothingButHidesAndSavesAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.mod"));
    clsRecent r;
    for (int i = 1; i <= 8; ++i)
        r.AddItem(QStringLiteral("N%1").arg(i), QString::number(i));
    r.setMaxCount(5);
    EXPECT_EQ(r.ItemsCount(), 5);
    // From the front the keys run 8, 7, 6, 5, 4, 3, so index 5, the limit itself, holds 3,
    // although ItemsCount() is 5 and a loop over it ends at index 4.
    EXPECT_EQ(r.Data(7), QStringLiteral("3"));  // an index above the limit is lowered to it
    ASSERT_TRUE(r.SaveData(path));
    EXPECT_EQ(recentBytes(path).count("nam="), 8);

    r.AddItem(QStringLiteral("N9"), QStringLiteral("9"));  // removes only the oldest
    ASSERT_TRUE(r.SaveData(path));
    const QByteArray saved = recentBytes(path);
    // Nine entries minus one: adding does not cut the list down to the limit of 5. N2 is now the
    // oldest and is written first.
    EXPECT_EQ(saved.count("nam="), 8);
    EXPECT_FALSE(saved.contains("dat=1\r\n"));
    EXPECT_TRUE(saved.startsWith("nam=N2\r\ndat=2\r\n"));
}

TEST(clsRecent, SaveAndLoadRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fav.fav"));
    clsRecent r;
    r.AddItem(QStringLiteral("维修单, 新建"), QStringLiteral("0101"));
    // Leading blanks, commas and an empty name must survive, so the loader may neither trim nor
    // split the value of a line.
    r.AddItem(QStringLiteral("  leading blanks"), QStringLiteral("02,03"));
    r.AddItem(QString(), QStringLiteral("04"));
    ASSERT_TRUE(r.SaveData(path));
    EXPECT_TRUE(QString::fromUtf8(recentBytes(path)).startsWith(QStringLiteral("nam=维修单, 新建\r\ndat=0101\r\n")));

    clsRecent back;
    EXPECT_TRUE(back.LoadFile(path));
    EXPECT_EQ(entries(back), entries(r));

    EXPECT_FALSE(r.SaveData(dir.filePath(QStringLiteral("missing/x.mod"))));
}

TEST(clsRecent, LoadFileLines)
{
    struct Row {
        const char* name;
        QByteArray file;
        bool result;
        QStringList entries;  // newest first
    };
    QStringEncoder toGb18030("GB18030");
    // A name holds for the data lines that follow until the next name, so dat=2 after the comment
    // belongs to A again. A blank or unknown line ends the load with false, but the entries read
    // before it stay.
    const Row rows[] = {
        {"comment and reused name", "nam=A\r\ndat=1\r\n// note\r\ndat=2\r\n", true, {"A|2", "A|1"}},
        {"data before any name", "dat=1\r\n", true, {"|1"}},
        {"blank line stops", "nam=A\r\ndat=1\r\n\r\nnam=B\r\ndat=2\r\n", false, {"A|1"}},
        {"unknown line stops", "nam=A\r\ndat=1\r\nNAM=B\r\ndat=2\r\n", false, {"A|1"}},
        {"key twice keeps later", "nam=A\ndat=1\nnam=B\ndat=1\n", true, {"B|1"}},
        {"older installation's code page", QByteArray(toGb18030(QStringLiteral("nam=维修单\r\ndat=0101\r\n"))), true,
         {QStringLiteral("维修单|0101")}},
        {"empty file", "", true, {}},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QStringLiteral("r.mod"));
        writeRecentFile(path, row.file);
        clsRecent r;
        EXPECT_EQ(r.LoadFile(path), row.result);
        EXPECT_EQ(entries(r), row.entries);
    }
    clsRecent r;
    // A missing file counts as an empty list, not as a failure.
    EXPECT_TRUE(r.LoadFile(dir.filePath(QStringLiteral("none.mod"))));
    EXPECT_EQ(r.ItemsCount(), 0);
}

TEST(clsRecent, LoadKeepsLastMaxCountKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.mod"));
    QByteArray file;
    for (int i = 1; i <= 7; ++i)
        file += "nam=N" + QByteArray::number(i) + "\r\ndat=" + QByteArray::number(i) + "\r\n";
    writeRecentFile(path, file);
    clsRecent r;
    // Set before loading, as the limit decides what the load keeps: of seven entries, the first
    // two in the file drop out.
    r.setMaxCount(5);
    EXPECT_TRUE(r.LoadFile(path));
    EXPECT_EQ(entries(r), QStringList({"N7|7", "N6|6", "N5|5", "N4|4", "N3|3"}));
}
