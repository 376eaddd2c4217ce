#include "DispatchFixture.h"

#include "DialogService.h"
#include "OtherWorkstation.h"
#include "PGD_Add.h"
#include "QxForm.h"
#include "Qx_Add.h"
#include "jqTxt_S.h"

// Two workstations on one server working on one repair order at once. Every save, delete and
// dispatch save locks the order's header row first and only then reads what it tests, so the one
// that comes second waits for the first to commit and then sees what it did. Another workstation
// is a connection of its own on a thread of its own (OtherWorkstation); the file database needs no
// such test, its write lock taken at BEGIN keeps every second writer out from the start.

namespace {

constexpr int OrderProgram = 500005;

class HeaderLockTest : public DispatchFixture
{
protected:
    void SetUp() override
    {
        DispatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        if (!isPg())
            GTEST_SKIP() << "the file database's write lock serialises the writers";
    }

    void TearDown() override
    {
        orderForm.reset();
        dispatchForm.reset();
        DispatchFixture::TearDown();
    }

    template <class Form>
    Form& open(std::unique_ptr<Form>& form, int program, qint64 id, const QVariantMap& parameters = {})
    {
        form = std::make_unique<Form>();
        host.watch(form.get());
        ParameterCollection collection;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            collection.Add(it.key(), it.value());
        form->setDesignParameters(&collection);
        EXPECT_TRUE(form->Init(&system(), program, int(id)));
        form->Refresh();
        return *form;
    }

    // Order 10 back to filled, as once its audit was cancelled on another workstation.
    void unauditOrder10() { ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET smark='01', sign=0, status='填单' WHERE 单据ID=10"))); }

    int orphanDispatchRows()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg p WHERE NOT EXISTS (SELECT 1 FROM qxdj WHERE qxdj.单据ID = p.汽修ID)"));
    }

    // Runs the form's work while the other workstation holds the order; the work must have waited.
    template <class Work>
    void whileHeld(OtherWorkstation& other, Work work)
    {
        ASSERT_EQ(other.holding(), QString());
        work();
        bool waited = false;
        EXPECT_EQ(other.finish(&waited), QString());
        EXPECT_TRUE(waited) << "the form's work never waited on the other workstation's lock";
    }

    std::unique_ptr<Qx_Add> orderForm;
    std::unique_ptr<PGD_Add> dispatchForm;
};

// A delete that meets a dispatch being saved waits for it, then finds the order dispatched.
TEST_P(HeaderLockTest, AnOrderIsNotDeletedUnderADispatchBeingSaved)
{
    unauditOrder10();
    open(orderForm, OrderProgram, 10);
    ASSERT_EQ(orderForm->GetID(), 10);
    OtherWorkstation dispatching(testDb().settings(),
                                 {QStringLiteral("SELECT 单据ID FROM qxdj WHERE 单据ID = 10 FOR UPDATE"),
                                  QStringLiteral("INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 员工ID, 提成金额)"
                                                 " VALUES (900, 10, 101, 1, 1, 5)"),
                                  QStringLiteral("UPDATE qxdj SET 提成合计 = 5 WHERE 单据ID = 10")});
    dialogs.answer(DialogService::Yes);
    whileHeld(dispatching, [this] { EXPECT_FALSE(orderForm->FileDelete()); });
    EXPECT_EQ(dialogs.last().text, QStringLiteral("车辆维修单已经派工，不能进行删除!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE 单据ID = 10")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID = 10")), 4);
    EXPECT_EQ(orphanDispatchRows(), 0);
}

// A dispatch save that meets the order's delete waits for it, then finds the order gone: nothing
// is written and the form does not say it saved.
TEST_P(HeaderLockTest, ADispatchIsNotSavedForAnOrderDeletedMeanwhile)
{
    unauditOrder10();
    open(dispatchForm, DispatchProgram, 0, {{QStringLiteral("lProgID"), 500004}, {QStringLiteral("lQxID"), 10.0}});
    ASSERT_TRUE(dispatchForm->FileNew());
    ASSERT_EQ(dispatchForm->loadedOrder(), 10);
    OtherWorkstation deleting(testDb().settings(), {QStringLiteral("SELECT 单据ID FROM qxdj WHERE 单据ID = 10 FOR UPDATE"),
                                                    QStringLiteral("DELETE FROM qxdjmx WHERE 单据ID = 10"),
                                                    QStringLiteral("DELETE FROM qxdj WHERE 单据ID = 10")});
    whileHeld(deleting, [this] { EXPECT_FALSE(dispatchForm->FileSave()); });
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该单据已经不存在，请刷新单据"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg WHERE 汽修ID = 10")), 0);
    EXPECT_EQ(orphanDispatchRows(), 0);
    EXPECT_FALSE(events("Message").contains(QStringLiteral("保存数据成功!")));
}

// A new dispatch whose order's audit is being cancelled on another workstation: the save waits
// for the cancel and then finds the order no longer audited, which no dispatch may hang on (the
// cancel raises no row version, so only the state tells). Nothing is written.
TEST_P(HeaderLockTest, ADispatchIsNotSavedForAnOrderWhoseAuditWasCancelledMeanwhile)
{
    open(dispatchForm, DispatchProgram, 0, {{QStringLiteral("lProgID"), 500004}, {QStringLiteral("lQxID"), 10.0}});
    ASSERT_TRUE(dispatchForm->FileNew());
    ASSERT_EQ(dispatchForm->loadedOrder(), 10);
    OtherWorkstation cancelling(testDb().settings(),
                                {QStringLiteral("SELECT 单据ID FROM qxdj WHERE 单据ID = 10 FOR UPDATE"),
                                 QStringLiteral("UPDATE qxdj SET smark = '01', sign = 0, status = '填单' WHERE 单据ID = 10")});
    whileHeld(cancelling, [this] { EXPECT_FALSE(dispatchForm->FileSave()); });
    EXPECT_EQ(dialogs.last().text, QStringLiteral("维修委托单未审核，不能派工!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg WHERE 汽修ID = 10")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT 提成合计 FROM qxdj WHERE 单据ID = 10")), 0);
    EXPECT_FALSE(events("Message").contains(QStringLiteral("保存数据成功!")));
}

// A save that starts while an audit holds the order waits for the audit, then reads the order as
// audited and is refused with the audited state's text: nothing of it is written.
TEST_P(HeaderLockTest, ASaveWaitingOnAnAuditIsRefusedOnceTheAuditCommits)
{
    const QString remark = scalar(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID = 1")).toString();
    open(orderForm, OrderProgram, 1);
    ASSERT_TRUE(orderForm->FileEdit());
    orderForm->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(QxBox::Remark))->setText(QStringLiteral("审核时改的"));
    OtherWorkstation auditing(testDb().settings(),
                              {QStringLiteral("SELECT 单据ID FROM qxdj WHERE 单据ID = 1 FOR UPDATE"),
                               QStringLiteral("UPDATE qxdj SET smark = '02', sign = 2, status = '已审核' WHERE 单据ID = 1")});
    whileHeld(auditing, [this] { EXPECT_FALSE(orderForm->FileSave()); });
    EXPECT_EQ(dialogs.last().text, QStringLiteral("车辆维修单处于审核状态，不能进行修改"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID = 1")).toString(), remark);
    EXPECT_EQ(orderForm->state(), CardForm::State::Editing);
}

} // namespace

GD_INSTANTIATE_DB_TEST(HeaderLockTest);
