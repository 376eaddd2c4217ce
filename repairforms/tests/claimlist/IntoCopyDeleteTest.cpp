#include <gtest/gtest.h>

#include <memory>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "DialogService.h"
#include "Js_Add.h"
#include "ParameterCollection.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"

namespace {

// The demonstration settlement JS202503050001 (settlement 1, numbered on 2025-03-05) copied into a
// second settlement program that numbers its own settlements alike and took JS202503050001 for
// one of them that day; the copies are made on that day too.
class IntoCopyDeleteTest : public AccountSetFixture
{
protected:
    bool startsWithDemoData() const override { return true; }
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(QDate(2025, 3, 5));
        system().AppInfo()->setAppPath(programFolder().path());
        const QStringList statements{
            "INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID)"
            " SELECT 500013, 100, '维修结算单', 'qx', '', 0, 'repairforms.Js_Add'"
            " WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500013)",
            "UPDATE xt_objects SET progCommandLine = 'intoprogid=500099' WHERE ProgID = 500013",
            "INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice, progClsID)"
            " VALUES (500099, 100, '内部结算单', 'qx', '', 0, 'repairforms.Js_Add')",
            "INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (500099, 'JS', 'yyyyMMdd', 4)",
            "INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500099, '20250305', 1)",
        };
        for (const QString& sql : statements)
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
    }

    std::unique_ptr<Js_Add> open(int program, qint64 id, bool into)
    {
        auto form = std::make_unique<Js_Add>();
        ParameterCollection collection;
        collection.Add(QStringLiteral("lProgID"), 500014);
        if (into)
            collection.Add(QStringLiteral("lInto"), 1);
        form->setDesignParameters(&collection);
        EXPECT_TRUE(form->Init(&system(), program, int(id)));
        form->Refresh();
        return form;
    }

    qint64 counter(int program)
    {
        return db().Command(QStringLiteral("SELECT lastserial FROM xt_numbercounter WHERE progid = :p AND numberdate = '20250305'"))
            .bind(QStringLiteral("p"), program)
            .Scalar()
            .toLongLong();
    }

    ScriptedDialogs dialogs;
};

// The copy keeps the number of its source, which it never took: deleting it gives no number back,
// neither to its own program (whose next settlement would take a number in use again) nor to the
// source's.
TEST_P(IntoCopyDeleteTest, DeletingACopyGivesNoNumberBack)
{
    std::unique_ptr<Js_Add> source = open(500013, 1, false);
    ASSERT_EQ(source->GetID(), 1);
    EXPECT_FALSE(source->Action(QStringLiteral("into")));
    const qint64 copy = db().Command(QStringLiteral("SELECT 单据ID FROM qxjs WHERE progid = 500099")).Scalar().toLongLong();
    ASSERT_GT(copy, 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(db().Command(QStringLiteral("SELECT 结算单号 FROM qxjs WHERE 单据ID = %1").arg(copy)).Scalar().toString(),
              QStringLiteral("JS202503050001"));

    std::unique_ptr<Js_Add> copied = open(500099, copy, true);
    ASSERT_EQ(copied->GetID(), copy);
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(copied->FileDelete()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 单据ID = %1").arg(copy)).Scalar().toLongLong(), 0);
    EXPECT_EQ(counter(500099), 1);
    EXPECT_EQ(counter(500013), 1);
}

GD_INSTANTIATE_DB_TEST(IntoCopyDeleteTest);

} // namespace
