#include "RequisitionFixture.h"

#include "OlderAccountSet.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

// The person who draws (领用人) or gives back (退料人) the parts is one of the shop's employees:
// typed, the box looks the name or number up in the employees, refuses what is nobody's with its
// own words, and the document keeps the employee (业务员ID) beside the name it shows, which its
// audit writes into the stock journal.

namespace {

class RequisitionPersonTest : public RequisitionFixture
{
protected:
    void SetUp() override
    {
        RequisitionFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The employee picker as the master data's serves a look-up: those in service, by name or number.
        const TestPickerKind employees{QStringLiteral("SELECT 雇员ID, 姓名 FROM pdmgy WHERE (姓名=:t OR 雇员编号=:t) AND 是否停用=0"),
                                       QStringLiteral("l雇员ID"),
                                       QStringLiteral("s姓名"),
                                       {{"l雇员ID", "雇员ID"}, {"s姓名", "姓名"}},
                                       false};
        ClassRegistry::instance().add(QStringLiteral("lltests.pdmgy"),
                                      [employees](QObject*) -> QObject* { return new TestPicker(employees); });
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='lltests.pdmgy' WHERE pickername='pdmgy'")));
    }

    void TearDown() override
    {
        form.reset();
        ClassRegistry::instance().unregister(QStringLiteral("lltests.pdmgy"));
        RequisitionFixture::TearDown();
    }

    // Typed as an input method commits it, then left: what the box said.
    QStringList typeIn(jqTxt_S* target, const QString& typed)
    {
        const qsizetype before = dialogs.shown().size();
        target->editor()->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(target->editor(), &commit);
        target->IsValid();
        QStringList told;
        for (qsizetype i = before; i < dialogs.shown().size(); ++i)
            told << dialogs.shown().at(i).text;
        return told;
    }

    // A new document of the family with one line, its person not yet given.
    LlForm& fill(bool requisition)
    {
        LlForm& f = open(requisition, 0, requisition ? 900 : 0);
        EXPECT_TRUE(f.FileNew());
        box(LlBox::Warehouse)->setValue(3);
        box(LlBox::Warehouse)->setText(QStringLiteral("配件仓库"));
        if (!requisition) {
            const LlColumns& c = f.family().columns;
            grid()->setRows(2);
            grid()->SetCell(1, c.code, QStringLiteral("DP001"), 14);
            grid()->SetCell(1, c.quantity, QStringLiteral("1"));
            grid()->SetCell(1, c.sourceLine, QStringLiteral("LL202503020001"), 1);
        }
        return f;
    }

    QString person(qint64 id) { return text(QStringLiteral("SELECT 本方经手人 || '|' || 业务员ID FROM jxcdj WHERE 单据ID=%1").arg(id)); }
    qint64 documents() { return ValueConverter::ToId(db().Command(QStringLiteral("SELECT COUNT(*) FROM jxcdj")).Scalar()); }
};

TEST_P(RequisitionPersonTest, ANameThatIsNoEmployeesIsRefusedAndAnEmployeeIsKeptWithTheDocument)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmgy SET 是否停用 = 1 WHERE 姓名 = '赵建国'")));
    for (const bool requisition : {true, false}) {
        const QString words = requisition ? QStringLiteral("领 用 人输入有误，请重新输入！") : QStringLiteral("退料人输入有误，请重新输入！");
        SCOPED_TRACE(requisition ? "requisition" : "return");
        for (const char* nobody : {"小周", "王师父", "赵建国"}) {
            SCOPED_TRACE(nobody);
            LlForm& f = fill(requisition);
            jqTxt_S* who = box(f.family().person);
            EXPECT_EQ(typeIn(who, QString::fromUtf8(nobody)), QStringList{words});
            const qint64 before = documents();
            const qsizetype told = dialogs.shown().size();
            EXPECT_FALSE(f.FileSave());
            ASSERT_GT(dialogs.shown().size(), told);
            EXPECT_EQ(dialogs.shown().at(told).text, words) << "the save judges the box again";
            EXPECT_EQ(documents(), before) << "nothing is stored";
        }

        // By number as by name: the box shows the employee's name and the document keeps the employee.
        LlForm& f = fill(requisition);
        jqTxt_S* who = box(f.family().person);
        EXPECT_EQ(typeIn(who, QStringLiteral("E001")), QStringList());
        EXPECT_EQ(who->Text(), QStringLiteral("王晓明"));
        ASSERT_TRUE(f.FileSave()) << dialogs.last().text.toStdString();
        const qint64 id = f.GetID();
        EXPECT_EQ(person(id), QStringLiteral("王晓明|1"));
        if (requisition) {
            ASSERT_TRUE(audit(Requisition, id, 0)) << dialogs.last().text.toStdString();
            EXPECT_EQ(text(QStringLiteral("SELECT MIN(经手人 || '|' || 业务员ID) FROM jxcgoodslist WHERE progid=%1 AND 单据ID=%2")
                               .arg(Requisition)
                               .arg(id)),
                      QStringLiteral("王晓明|1"));
        }

        // Shown again, the box stands for the same employee.
        LlForm& shown = open(requisition, id);
        EXPECT_EQ(box(shown.family().person)->Text(), QStringLiteral("王晓明"));
        EXPECT_EQ(ValueConverter::ToId(box(shown.family().person)->Value()), 1);
    }
}

// A set upgraded over the step that gave the document its employee, where the shop keeps a view of
// its own over the stock documents' view: the view stays, and a requisition is saved and audited
// with its employee.
TEST_P(RequisitionPersonTest, AfterTheUpgradeOverAShopsOwnViewARequisitionKeepsItsEmployee)
{
    QString error;
    ASSERT_TRUE(undoRequisitionEmployeeStep(db(), &error)) << error.toStdString();
    ASSERT_TRUE(exec(QStringLiteral("CREATE VIEW 本店领料单 AS SELECT 单据ID, 单据编号, 本方经手人 FROM vtjxcdj")));
    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade WHERE version = '084'")), QStringLiteral("1"));

    LlForm& f = fill(true);
    EXPECT_EQ(typeIn(box(f.family().person), QStringLiteral("E001")), QStringList());
    ASSERT_TRUE(f.FileSave()) << dialogs.texts().join(u'|').toStdString();
    const qint64 id = f.GetID();
    EXPECT_EQ(person(id), QStringLiteral("王晓明|1"));
    ASSERT_TRUE(audit(Requisition, id, 0)) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 本方经手人 FROM 本店领料单 WHERE 单据ID=%1").arg(id)), QStringLiteral("王晓明"));
}

// A document stored with a name of no employee shows it and is saved with it while the box is
// left alone; typed again, the box takes an employee only.
TEST_P(RequisitionPersonTest, AStoredNameOfNoEmployeeStaysUntilTheBoxIsTyped)
{
    storedRequisition(61, QStringLiteral("LL202503050001"));
    LlForm& f = open(true, 61);
    jqTxt_S* who = box(LlBox::Person);
    EXPECT_EQ(who->Text(), QStringLiteral("张师傅"));
    ASSERT_TRUE(f.FileEdit());
    box(LlBox::Remark)->setText(QStringLiteral("补领"));
    ASSERT_TRUE(f.FileSave()) << dialogs.last().text.toStdString();
    EXPECT_EQ(person(61), QStringLiteral("张师傅|0"));
    EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM jxcdj WHERE 单据ID=61")), QStringLiteral("补领"));

    ASSERT_TRUE(f.FileEdit());
    EXPECT_EQ(typeIn(who, QStringLiteral("张师父")), QStringList{QStringLiteral("领 用 人输入有误，请重新输入！")});
    EXPECT_FALSE(f.FileSave());
    EXPECT_EQ(person(61), QStringLiteral("张师傅|0"));
    EXPECT_EQ(typeIn(who, QStringLiteral("赵建国")), QStringList());
    ASSERT_TRUE(f.FileSave()) << dialogs.last().text.toStdString();
    EXPECT_EQ(person(61), QStringLiteral("赵建国|2"));
}

// The employee the clerk gave is held by the save as the other masters are: one deleted on another
// workstation meanwhile refuses the save, naming it.
TEST_P(RequisitionPersonTest, AnEmployeeDeletedMeanwhileRefusesTheSave)
{
    LlForm& f = fill(true);
    EXPECT_EQ(typeIn(box(LlBox::Person), QStringLiteral("赵建国")), QStringList());
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmgy WHERE 雇员ID = 2")));
    const qint64 before = documents();
    EXPECT_FALSE(f.FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("领用人「赵建国」已经被其他窗口或其他用户删除，本次修改没有保存。"));
    EXPECT_EQ(documents(), before);
}

GD_INSTANTIATE_DB_TEST(RequisitionPersonTest);

}  // namespace
