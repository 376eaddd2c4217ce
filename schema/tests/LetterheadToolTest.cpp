#include <gtest/gtest.h>

#include "Database.h"
#include "DocumentPrint.h"
#include "Letterhead.h"
#include "PrintData.h"
#include "SystemObject.h"
#include "ToolSetsTest.h"

// The shop's letterhead as the account-set tool writes it, on each backend: what a set is created
// with heads its printed documents and is what the system database lists of it; the tool changes
// both; an upgrade fills an empty letterhead from the list.
class LetterheadToolTest : public ToolSetsTest
{
protected:
    // The shop as it heads the print data of a repair order of set `code`.
    Letterhead printed(const QString& code)
    {
        Database& set = setDb(code);
        set.Command(QStringLiteral("DELETE FROM qxdj WHERE 单据ID = 1")).Execute();
        EXPECT_EQ(set.Command(QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (1, 500005, 'WX0001')"))
                      .Execute(),
                  1);
        SystemObject system;
        EXPECT_TRUE(system.Init(&set, programFolder().configFile(), programFolder().path()));
        DocumentPrintLayout layout;
        layout.headerTable = QStringLiteral("qxdj");
        layout.fields = {{QStringLiteral("维修单号"), QStringLiteral("维修单号")}};
        layout.title = QStringLiteral("维修单");
        QString file;
        EXPECT_TRUE(documentPrintFile(&system, 500005, &file));
        EXPECT_TRUE(writeDocumentPrintFile(&system, layout, 1, file));
        PrintData data;
        EXPECT_TRUE(data.LoadFromFile(file)) << data.errorString().toStdString();
        const PrintPage* page = data.page(1);
        if (!page) {
            ADD_FAILURE() << "no page";
            return {};
        }
        EXPECT_EQ(page->field(QStringLiteral("维修单号")), QStringLiteral("WX0001"));
        return {page->field(QStringLiteral("单位名称")), page->field(QStringLiteral("单位地址")),
                page->field(QStringLiteral("单位电话"))};
    }

    Letterhead stored(const QString& code)
    {
        Letterhead letterhead;
        QString error;
        EXPECT_TRUE(Letterhead::read(setDb(code), &letterhead, &error)) << error.toStdString();
        return letterhead;
    }

    Letterhead listed(const QString& code)
    {
        Letterhead letterhead;
        QString error;
        EXPECT_TRUE(Letterhead::registered(db(), code, &letterhead, &error)) << error.toStdString();
        return letterhead;
    }
};

void PrintTo(const Letterhead& letterhead, std::ostream* os)
{
    *os << '{' << letterhead.company.toStdString() << " | " << letterhead.address.toStdString() << " | "
        << letterhead.phone.toStdString() << '}';
}

// A shop that creates its set as the configuration page says prints its name, address and
// telephone; the demonstration's shop does not mix into a letterhead given.
TEST_P(LetterheadToolTest, ASetCreatedWithALetterheadPrintsItAndIsListedWithIt)
{
    create(QStringLiteral("001"), {QStringLiteral("--company"), QStringLiteral("安平汽车修理厂"), QStringLiteral("--address"),
                                   QStringLiteral("平安路 2 号"), QStringLiteral("--phone"), QStringLiteral("0571-1234567")});
    create(QStringLiteral("002"), {QStringLiteral("--demo"), QStringLiteral("--company"), QStringLiteral("自家汽修")});
    const Letterhead given{QStringLiteral("安平汽车修理厂"), QStringLiteral("平安路 2 号"), QStringLiteral("0571-1234567")};
    EXPECT_EQ(printed(QStringLiteral("001")), given);
    EXPECT_EQ(listed(QStringLiteral("001")), given);
    const Letterhead named{QStringLiteral("自家汽修"), QString(), QString()};
    EXPECT_EQ(printed(QStringLiteral("002")), named);
    EXPECT_EQ(listed(QStringLiteral("002")), named);
}

// --set-letterhead changes the parts given of one set, what it prints and what the list shows
// alike, wherever the set lives; the other set keeps its own.
TEST_P(LetterheadToolTest, TheToolChangesTheLetterheadOfAnExistingSet)
{
    create(QStringLiteral("001"), {QStringLiteral("--company"), QStringLiteral("安平汽车修理厂"), QStringLiteral("--address"),
                                   QStringLiteral("平安路 2 号"), QStringLiteral("--phone"), QStringLiteral("0571-1234567")});
    create(QStringLiteral("002"), {QStringLiteral("--company"), QStringLiteral("二店"), QStringLiteral("--address"),
                                   QStringLiteral("二路 2 号"), QStringLiteral("--phone"), QStringLiteral("0571-2222222")});

    ASSERT_EQ(tool({QStringLiteral("--set-letterhead"), QStringLiteral("--phone"), QStringLiteral(" 0571-7654321 ")}), 0)
        << output.toStdString();
    expectOwnWords(said);
    const Letterhead first{QStringLiteral("安平汽车修理厂"), QStringLiteral("平安路 2 号"), QStringLiteral("0571-7654321")};
    EXPECT_EQ(printed(QStringLiteral("001")), first);
    EXPECT_EQ(listed(QStringLiteral("001")), first);

    ASSERT_EQ(tool({QStringLiteral("--set-letterhead"), QStringLiteral("--code"), QStringLiteral("002"), QStringLiteral("--company"),
                    QStringLiteral("安平二店"), QStringLiteral("--address"), QString()}),
              0)
        << output.toStdString();
    const Letterhead second{QStringLiteral("安平二店"), QString(), QStringLiteral("0571-2222222")};
    EXPECT_EQ(printed(QStringLiteral("002")), second);
    EXPECT_EQ(listed(QStringLiteral("002")), second);
    EXPECT_EQ(printed(QStringLiteral("001")), first);
    EXPECT_EQ(listed(QStringLiteral("001")), first);

    EXPECT_EQ(tool({QStringLiteral("--set-letterhead"), QStringLiteral("--code"), QStringLiteral("009"),
                    QStringLiteral("--company"), QStringLiteral("无")}),
              1);
    EXPECT_TRUE(output.contains(QStringLiteral("找不到帐套[009]"))) << output.toStdString();
    EXPECT_EQ(tool({QStringLiteral("--set-letterhead")}), 2);
    expectOwnWords(output);
}

// From what older builds left, the upgrade fills a letterhead only where it is empty and the list
// has something for it, from the set's own row; the list and every other setting stay as they were.
TEST_P(LetterheadToolTest, AnUpgradeFillsAnEmptyLetterheadFromWhatTheSetWasListedWith)
{
    create(QStringLiteral("001"), {});
    create(QStringLiteral("002"), {QStringLiteral("--company"), QStringLiteral("二店")});
    // An older build listed the second set with its name and printed nothing.
    const Letterhead secondListed{QStringLiteral("二店"), QStringLiteral("二路 2 号"), QStringLiteral("0571-2222222")};
    QString error;
    ASSERT_TRUE(Letterhead::setRegistered(db(), QStringLiteral("002"), secondListed, &error)) << error.toStdString();
    ASSERT_TRUE(Letterhead::write(setDb(QStringLiteral("002")), {}, &error)) << error.toStdString();
    ASSERT_EQ(setDb(QStringLiteral("002")).Command(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '082'")).Execute(), 1);

    const Letterhead registered{QStringLiteral("安平汽车修理厂"), QStringLiteral("平安路 2 号"), QStringLiteral("0571-1234567")};
    struct State
    {
        const char* what;
        Letterhead listed;
        Letterhead printed;
        Letterhead expected;
    };
    const State states[] = {
        {"listed with a name, printing none", registered, {}, registered},
        {"the shop's own letterhead", registered, {QStringLiteral("自家汽修"), {}, {}}, {QStringLiteral("自家汽修"), {}, {}}},
        {"the shop's own telephone alone", registered, {{}, {}, QStringLiteral("110")}, {{}, {}, QStringLiteral("110")}},
        {"listed without a name", {}, {}, {}},
    };
    auto otherSettings = [&] {
        QStringList rows;
        Recordset rs = db().Command(QStringLiteral("SELECT system_code, item_code, item_value FROM xt_accinformation"
                                                   " WHERE item_code NOT IN ('companyname', 'companyaddress', 'companyphone')"
                                                   " ORDER BY system_code, item_code"))
                           .Recordset();
        for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext())
            rows << rs.Fields(0).toString() + QLatin1Char('/') + rs.Fields(1).toString() + QLatin1Char('=')
                        + rs.Fields(2).toString();
        return rows;
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(Letterhead::setRegistered(db(), QStringLiteral("001"), s.listed, &error)) << error.toStdString();
        ASSERT_TRUE(Letterhead::write(db(), s.printed, &error)) << error.toStdString();
        ASSERT_EQ(db().Command(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '082'")).Execute(), 1);
        const QStringList settings = otherSettings();

        ASSERT_EQ(tool({QStringLiteral("--upgrade")}), 0) << output.toStdString();

        EXPECT_EQ(printed(QStringLiteral("001")), s.expected);
        EXPECT_EQ(listed(QStringLiteral("001")), s.listed);
        EXPECT_EQ(otherSettings(), settings);
    }
    EXPECT_EQ(printed(QStringLiteral("002")), secondListed);
    EXPECT_EQ(listed(QStringLiteral("002")), secondListed);
}

GD_INSTANTIATE_DB_TEST(LetterheadToolTest);
