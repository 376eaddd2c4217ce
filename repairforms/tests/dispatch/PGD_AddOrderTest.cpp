#include "DispatchFixture.h"

#include "DialogService.h"
#include "PGD_Add.h"
#include "jqGrid.h"

// A dispatch has no header of its own: it hangs on its repair order, whose row a save and a delete
// lock and whose state and version they ask. Changed by someone else after the dispatch was shown
// (another window, another workstation), the order refuses what the dispatch would write, and
// nothing of it is written. The order's own number, marks, audit and navigation never become the
// dispatch's.

namespace {

const QString DispatchChangedText =
    QStringLiteral("该单据在打开后已被其他窗口或其他用户修改，本次修改没有保存。\n是否重新读取该单据？");
const QString GoneText = QStringLiteral("该单据已经不存在，请刷新单据");

class PGD_AddOrderTest : public DispatchFixture
{
protected:
    void TearDown() override
    {
        form.reset();
        DispatchFixture::TearDown();
    }

    PGD_Add& open(qint64 id)
    {
        form = std::make_unique<PGD_Add>();
        host.clear();
        host.watch(form.get());
        ParameterCollection collection;
        collection.Add(QStringLiteral("lProgID"), ListProgram);
        form->setDesignParameters(&collection);
        EXPECT_TRUE(form->Init(&system(), DispatchProgram, int(id)));
        form->Refresh();
        return *form;
    }

    void editCommission(const QString& text)
    {
        jqGrid* grid = form->lineGrid();
        grid->SetCell(grid->FirstDataRow(), PGD_Add::ColCommission, text);
        emit grid->CellEdited(0, grid->FirstDataRow(), PGD_Add::ColCommission);
    }

    QStringList dispatchOf2()
    {
        return rows(QStringLiteral("SELECT 员工ID, 提成金额 FROM qxdjmxpg WHERE 汽修ID = 2 ORDER BY 员工ID"), {1});
    }

    std::unique_ptr<PGD_Add> form;
};

// What happened to order 2 between the dispatch's FileEdit and its FileSave → the refusal shown;
// the dispatch rows and 提成合计 stay, the form goes on editing. The order deleted comes last.
TEST_P(PGD_AddOrderTest, ASaveIsRefusedWhenTheOrderChangedSinceItWasShown)
{
    const struct
    {
        const char* what;
        const char* meanwhile;
        const char* undo;
        QString refusal;
        int answer;  // the question's answer, -1 for a plain refusal
    } cases[] = {
        {"settled", "UPDATE qxdj SET sign = 16 WHERE 单据ID = 2", "UPDATE qxdj SET sign = 2 WHERE 单据ID = 2",
         QStringLiteral("维修委托单已结算，不能修改派工单!"), -1},
        {"its audit cancelled", "UPDATE qxdj SET smark = '01', sign = 0 WHERE 单据ID = 2",
         "UPDATE qxdj SET smark = '02', sign = 2 WHERE 单据ID = 2", QStringLiteral("维修委托单未审核，不能派工!"), -1},
        {"saved elsewhere", "UPDATE qxdj SET rowver = rowver + 1 WHERE 单据ID = 2", nullptr, DispatchChangedText,
         DialogService::No},
        {"deleted", "DELETE FROM qxdj WHERE 单据ID = 2", nullptr, GoneText, -1},
    };
    const QString totalOf2 = QStringLiteral("SELECT 提成合计 FROM qxdj WHERE 单据ID = 2");
    ASSERT_EQ(rows(totalOf2, {0}), QStringList{QStringLiteral("18")});
    const QStringList stored = dispatchOf2();
    ASSERT_EQ(stored, (QStringList{"1|9", "2|9"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(2);
        ASSERT_TRUE(form->FileEdit());
        editCommission(QStringLiteral("30"));
        ASSERT_TRUE(exec(QString::fromUtf8(c.meanwhile)));
        if (c.answer >= 0)
            dialogs.answer(c.answer);
        EXPECT_FALSE(form->FileSave());
        EXPECT_EQ(dialogs.last().text, c.refusal);
        EXPECT_EQ(form->state(), CardForm::State::Editing);
        EXPECT_EQ(dispatchOf2(), stored);
        // The order that went has no total left; the others keep theirs.
        const QStringList total = rows(totalOf2, {0});
        EXPECT_TRUE(total.isEmpty() || total == QStringList{QStringLiteral("18")}) << total.join(u',').toStdString();
        EXPECT_FALSE(events("Message").contains(QStringLiteral("保存数据成功!")));
        if (c.undo) {
            ASSERT_TRUE(exec(QString::fromUtf8(c.undo)));
        }
    }
}

// A delete asks the order first: an audited settlement or an order that is gone refuses it before
// the question, and the dispatch rows stay.
TEST_P(PGD_AddOrderTest, ADeleteIsRefusedByTheOrdersState)
{
    const struct
    {
        const char* what;
        const char* meanwhile;
        const char* undo;
        QString refusal;
    } cases[] = {
        {"an audited settlement", "INSERT INTO qxjs (单据ID, progid, sign, smark, 汽修ID) VALUES (20, 500013, 1, '02', 2)",
         "DELETE FROM qxjs WHERE 单据ID = 20", QStringLiteral("车辆维修单已结算，不能进行删除")},
        {"the order deleted", "DELETE FROM qxdj WHERE 单据ID = 2", nullptr, GoneText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(2);
        ASSERT_EQ(form->GetID(), 2);
        ASSERT_TRUE(exec(QString::fromUtf8(c.meanwhile)));
        const qsizetype shown = dialogs.shown().size();
        EXPECT_FALSE(form->FileDelete());
        ASSERT_EQ(dialogs.shown().size(), shown + 1) << "asked before the refusal";
        EXPECT_EQ(dialogs.last().text, c.refusal);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));
        EXPECT_EQ(dispatchOf2(), (QStringList{"1|9", "2|9"}));
        EXPECT_EQ(form->GetID(), 2);
        if (c.undo) {
            ASSERT_TRUE(exec(QString::fromUtf8(c.undo)));
        }
    }
}

// Shown on an audited order, the dispatch is neither audited nor navigated among the orders; what
// is typed into it is reported as unsaved until it is saved or cancelled; the list that opened it
// is told to reload only when it closes after a save.
TEST_P(PGD_AddOrderTest, TheOrdersStateAndNavigationAreNotTheDispatchs)
{
    open(2);
    ASSERT_EQ(scalar(QStringLiteral("SELECT smark FROM qxdj WHERE 单据ID = 2")).toString(), QStringLiteral("02"));
    EXPECT_FALSE(form->CheckStatus(QStringLiteral("check")));
    EXPECT_FALSE(form->UnCheck(nullptr));
    for (const char* name : {"98", "headertable", "headerkey"})
        EXPECT_EQ(form->Attributes(QString::fromLatin1(name)), QString()) << name;
    for (auto move : {&PGD_Add::RecordTop, &PGD_Add::RecordPrevious, &PGD_Add::RecordNext, &PGD_Add::RecordBottom}) {
        EXPECT_FALSE((form.get()->*move)());
        EXPECT_EQ(form->GetID(), 2);
    }
    EXPECT_FALSE(form->DoSetStatus(QStringLiteral("check"), true));
    EXPECT_FALSE(form->CheckStatus(QStringLiteral("check")));
    EXPECT_EQ(form->GetID(), 2);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("记录：1/1"));

    ASSERT_TRUE(form->FileEdit());
    EXPECT_FALSE(form->IsDirty());
    editCommission(QStringLiteral("30"));
    EXPECT_TRUE(form->IsDirty());
    ASSERT_TRUE(form->FileCancel());
    EXPECT_FALSE(form->IsDirty());
    form->Clear();
    EXPECT_TRUE(events("SendMessage").isEmpty());
}

GD_INSTANTIATE_DB_TEST(PGD_AddOrderTest);

} // namespace
