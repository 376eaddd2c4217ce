#include "FollowUpFixture.h"

#include "AuditRun.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "HF_Add.h"
#include "ParameterCollection.h"
#include "ScriptedDialogs.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

class HF_AddTest : public FollowUpFixture
{
protected:
    void TearDown() override
    {
        form.reset();
        FollowUpFixture::TearDown();
    }

    // The form as the follow-up list opens it, showing the visit.
    HF_Add& open(qint64 id)
    {
        form = std::make_unique<HF_Add>();
        sent.clear();
        QObject::connect(form.get(), &HF_Add::SendMessage, form.get(),
                         [this](int program, int msg, const QString& id, const QVariant& action) {
                             sent << QStringLiteral("%1 %2 %3 %4").arg(program).arg(msg).arg(id).arg(action.toInt());
                         });
        ParameterCollection parameters;
        parameters.Add(QStringLiteral("lProgID"), ListProgram);
        form->setDesignParameters(&parameters);
        EXPECT_TRUE(form->Init(&system(), VisitProgram, int(id)));
        form->Refresh();
        return *form;
    }

    jqTxt_S* box(int index) const { return form->box(index); }

    // The editor's audit run: the form's test, the auditors under the form's program, then the
    // form's change of status. 0 audits, 1 cancels.
    bool audit(int action)
    {
        const bool allowed = action == 0 ? form->Check(nullptr) : form->UnCheck(nullptr);
        if (!allowed)
            return false;
        AuditRun run(&system());
        run.setHeader(QStringLiteral("qxhf"), QStringLiteral("回访ID"));
        if (!run.run(VisitProgram, form->GetID(), action))
            return false;
        form->DoSetStatus(action == 0 ? QStringLiteral("check") : QStringLiteral("uncheck"), action == 0);
        return true;
    }

    // "联系状态|完成|拒绝|下次|下次日期|制单人|制单日期" of a visit.
    QString recorded(qint64 id)
    {
        const Recordset rs = db().Command(QStringLiteral("SELECT 联系状态, 是否回访完成, 是否拒绝回访, 是否需下次回访, 下次回访日期,"
                                                         " 制单人, 制单日期, 回访完成日期 FROM qxhf WHERE 回访ID = :id"))
                                 .bind(QStringLiteral("id"), id)
                                 .Recordset();
        if (rs.Eof())
            return QStringLiteral("gone");
        const auto day = [&rs](int field) {
            return ValueConverter::toDateTime(rs.Fields(field)).date().toString(Qt::ISODate);
        };
        QStringList parts;
        parts << rs.Fields(0).toString() << QString::number(rs.Fields(1).toInt()) << QString::number(rs.Fields(2).toInt())
              << QString::number(rs.Fields(3).toInt()) << day(4) << rs.Fields(5).toString() << day(6) << day(7);
        return parts.join(QLatin1Char('|'));
    }

    std::unique_ptr<HF_Add> form;
    QStringList sent;
};

enum class VisitWork { Edit, Save, Delete, Audit, Cancel };

// Every visit state against every work the entry form and the editor's audit run do with it: what
// is allowed, what is refused with which text, and the rows afterwards. An audited visit stands as
// its audit left it; a visit an audited one planned stays while that audit stands.
TEST_P(HF_AddTest, EachVisitStateAllowsOrRefusesEachWork)
{
    const QString auditedEdit = QStringLiteral("回访单处于审核状态，不能进行修改");
    const QString auditedDelete = QStringLiteral("回访单处于审核状态，不能进行删除");
    const QString plannedDelete = QStringLiteral("该回访是已审核回访安排的下次回访，不能删除！请先取消上次回访的审核");
    const QString twiceAudit = QStringLiteral("该单据已经被审核，不能再次审核！请刷新单据");
    const QString twiceCancel = QStringLiteral("该单据已经被取消审核，不能再次取消！请刷新单据");
    struct Case
    {
        const char* name;
        qint64 visit;
        VisitWork work;
        bool done;
        QString refusal;
        const char* after;  // smark/sign/status of the visit afterwards
    };
    const Case cases[] = {
        {"pending edit", 101, VisitWork::Edit, true, {}, "01/0/未回访"},
        {"pending save", 101, VisitWork::Save, true, {}, "01/0/未回访"},
        {"pending delete", 101, VisitWork::Delete, true, {}, "gone"},
        {"pending audit", 101, VisitWork::Audit, true, {}, "02/32/已回访"},
        {"pending cancel", 101, VisitWork::Cancel, false, twiceCancel, "01/0/未回访"},
        {"visited edit", 102, VisitWork::Edit, true, {}, "01/0/未回访"},
        {"visited save", 102, VisitWork::Save, true, {}, "01/0/未回访"},
        {"visited delete", 102, VisitWork::Delete, true, {}, "gone"},
        {"visited audit", 102, VisitWork::Audit, true, {}, "02/32/已回访"},
        {"visited cancel", 102, VisitWork::Cancel, false, twiceCancel, "01/0/未回访"},
        {"refused edit", 103, VisitWork::Edit, true, {}, "01/0/未回访"},
        {"refused save", 103, VisitWork::Save, true, {}, "01/0/未回访"},
        {"refused delete", 103, VisitWork::Delete, true, {}, "gone"},
        {"refused audit", 103, VisitWork::Audit, true, {}, "02/64/拒绝"},
        {"refused cancel", 103, VisitWork::Cancel, false, twiceCancel, "01/0/未回访"},
        {"next planned edit", 105, VisitWork::Edit, true, {}, "01/0/未回访"},
        {"next planned save", 105, VisitWork::Save, true, {}, "01/0/未回访"},
        {"next planned delete", 105, VisitWork::Delete, false, plannedDelete, "01/0/未回访"},
        {"next planned audit", 105, VisitWork::Audit, true, {}, "02/32/已回访"},
        {"next planned cancel", 105, VisitWork::Cancel, false, twiceCancel, "01/0/未回访"},
        {"audited edit", 104, VisitWork::Edit, false, auditedEdit, "02/32/已回访"},
        {"audited save", 104, VisitWork::Save, false, auditedEdit, "02/32/已回访"},
        {"audited delete", 104, VisitWork::Delete, false, auditedDelete, "02/32/已回访"},
        {"audited audit", 104, VisitWork::Audit, false, twiceAudit, "02/32/已回访"},
        {"audited cancel", 104, VisitWork::Cancel, true, {}, "01/0/未回访"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        insertVisits();
        const bool audited = c.visit == 104;
        // An audit by another workstation while the visit was being edited.
        if (c.work == VisitWork::Save && audited) {
            ASSERT_TRUE(exec(QStringLiteral("UPDATE qxhf SET smark = '01' WHERE 回访ID = 104")));
        }
        open(c.visit);
        ASSERT_EQ(form->GetID(), c.visit);
        const QString before = recorded(c.visit);
        ScriptedDialogs dialogs;
        bool done = false;
        switch (c.work) {
        case VisitWork::Edit:
            done = form->FileEdit();
            EXPECT_EQ(form->state() == CardForm::State::Editing, c.done);
            break;
        case VisitWork::Save:
            ASSERT_TRUE(form->FileEdit());
            if (audited) {
                ASSERT_TRUE(exec(QStringLiteral("UPDATE qxhf SET smark = '02' WHERE 回访ID = 104")));
            }
            box(HFBox::ContactState)->setText(QStringLiteral("已联系"));
            done = form->FileSave();
            break;
        case VisitWork::Delete:
            // The question comes only when nothing refuses the delete first.
            if (c.done)
                dialogs.answer(DialogService::Yes);
            done = form->FileDelete();
            break;
        case VisitWork::Audit:
            done = audit(0);
            break;
        case VisitWork::Cancel:
            done = audit(1);
            break;
        }
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(state(c.visit), QString::fromUtf8(c.after));
        if (c.refusal.isEmpty()) {
            for (const ShownDialog& shown : dialogs.shown())
                EXPECT_NE(shown.icon, int(DialogService::Information)) << shown.text.toStdString();
        } else {
            ASSERT_FALSE(dialogs.shown().isEmpty());
            EXPECT_EQ(dialogs.last().text, c.refusal);
            EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));
        }
        if (!c.done && c.work != VisitWork::Cancel && c.work != VisitWork::Audit) {
            EXPECT_EQ(recorded(c.visit), before) << "a refused work changed the visit";
        }
        // A cancelled audit takes the visit it planned with it; a refused delete leaves it.
        const QString planned = c.visit == 105                               ? QString::fromUtf8(c.after)
                                : c.visit == 104 && c.work == VisitWork::Cancel ? QStringLiteral("gone")
                                                                             : QStringLiteral("01/0/未回访");
        EXPECT_EQ(state(105), planned);
    }
}

// A save writes what the clerk recorded and the outcome, keeps a next visit it did not touch,
// leaves the state columns to the audit, stores no date as 1900-01-01, and makes the user and the
// work date the maker, whoever made the visit before. The list that opened the form hears of the
// save when the form is closed.
TEST_P(HF_AddTest, ASaveRecordsTheOutcomeAndOverwritesTheMaker)
{
    struct Case
    {
        qint64 visit;
        int outcome;  // -1: as loaded
        const char* recorded;
    };
    const Case cases[] = {
        {101, HF_Add::Done, "已联系|1|0|0|1900-01-01|admin|2025-04-10|1900-01-01"},
        {101, HF_Add::Refused, "已联系|0|1|0|1900-01-01|admin|2025-04-10|1900-01-01"},
        {101, HF_Add::InProgress, "已联系|0|0|0|1900-01-01|admin|2025-04-10|1900-01-01"},
        // The next visit wished for stays, with its date, untouched.
        {102, -1, "已联系|1|0|1|2025-05-01|admin|2025-04-10|1900-01-01"},
        {103, -1, "已联系|0|1|0|1900-01-01|admin|2025-04-10|1900-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visit);
        insertVisits();
        ScriptedDialogs dialogs;
        open(c.visit);
        EXPECT_EQ(form->nextCheck()->isChecked(), c.visit == 102);
        ASSERT_TRUE(form->FileEdit());
        // The next visit's boxes open only with the wish, the refusal reason only with a refusal.
        EXPECT_EQ(box(HFBox::NextDate)->Locked(), c.visit != 102);
        EXPECT_EQ(box(HFBox::RefusalReason)->Locked(), c.visit != 103);
        if (c.outcome >= 0)
            form->outcome(c.outcome)->setChecked(true);
        EXPECT_EQ(box(HFBox::RefusalReason)->Locked(), !form->outcome(HF_Add::Refused)->isChecked());
        box(HFBox::ContactState)->setText(QStringLiteral("已联系"));
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(recorded(c.visit), QString::fromUtf8(c.recorded));
        EXPECT_EQ(state(c.visit), QStringLiteral("01/0/未回访"));
        EXPECT_EQ(sent, QStringList{QStringLiteral("500032 1025 %1 2").arg(c.visit)});
        sent.clear();
        form->Clear();
        EXPECT_EQ(sent, QStringList{QStringLiteral("500031 1025 %1 0").arg(c.visit)});
    }
    // Closing without a change tells nobody.
    open(101);
    form->Clear();
    EXPECT_TRUE(sent.isEmpty());
}

// Texts reach the row as typed, quotes included; the typed dates as dates.
TEST_P(HF_AddTest, TypedTextsAndDatesAreStoredAsTyped)
{
    ScriptedDialogs dialogs;
    open(102);
    ASSERT_TRUE(form->FileEdit());
    const QString opinion = QStringLiteral("师傅说'很好'; DROP TABLE qxhf; --");
    box(HFBox::Opinion)->setText(opinion);
    box(HFBox::DoneDate)->setText(QStringLiteral("2025-04-09"));
    box(HFBox::NextDate)->setText(QStringLiteral("2025-06-30"));
    box(HFBox::Contacts)->setText(QStringLiteral("3次"));
    box(HFBox::Score)->setText(QStringLiteral("9.5分"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 意见内容 FROM qxhf WHERE 回访ID = 102")), opinion);
    EXPECT_EQ(number(QStringLiteral("SELECT 联系次数 FROM qxhf WHERE 回访ID = 102")), 3);
    EXPECT_EQ(text(QStringLiteral("SELECT 服务评分 * 10 FROM qxhf WHERE 回访ID = 102")).toDouble(), 95.0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxhf WHERE 回访完成日期 >= '2025-04-09' AND 回访完成日期 < '2025-04-10'"
                                    " AND 下次回访日期 >= '2025-06-30' AND 下次回访日期 < '2025-07-01'")),
              1);
    // Shown again as the day alone; the count and the score as numbers.
    EXPECT_EQ(box(HFBox::DoneDate)->Text(), QStringLiteral("2025-04-09"));
    EXPECT_EQ(box(HFBox::Contacts)->Text(), QStringLiteral("3"));
    EXPECT_EQ(box(HFBox::Score)->Text(), QStringLiteral("9.5"));
}

// A score or a count too large for its column is refused naming its box, and the visit stays as
// it was: never a score of 922337203685477.5807 or a count cut to its first 18 digits.
TEST_P(HF_AddTest, AScoreOrCountBeyondItsColumnIsRefused)
{
    ScriptedDialogs dialogs;
    const struct {
        int box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {HFBox::Score, "99999999999999999999", "服务评分超出允许的范围，请修改后重试！"},
        {HFBox::Contacts, "99999999999999999999", "联系次数超出允许的范围，请修改后重试！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open(102);
        const QString before = text(QStringLiteral("SELECT 服务评分 FROM qxhf WHERE 回访ID = 102")) + u'|'
                               + text(QStringLiteral("SELECT 联系次数 FROM qxhf WHERE 回访ID = 102"));
        ASSERT_TRUE(form->FileEdit());
        box(c.box)->setText(QString::fromLatin1(c.typed));
        const qsizetype shown = dialogs.texts().size();
        EXPECT_FALSE(form->FileSave());
        EXPECT_EQ(dialogs.texts().mid(shown), QStringList{QString::fromUtf8(c.shown)});
        EXPECT_EQ(text(QStringLiteral("SELECT 服务评分 FROM qxhf WHERE 回访ID = 102")) + u'|'
                      + text(QStringLiteral("SELECT 联系次数 FROM qxhf WHERE 回访ID = 102")),
                  before);
    }
}

// The form shows the visit with its repair order, the audit state on its mark, and never begins a
// visit of its own. After an audit it moves on to the next visit of the program.
TEST_P(HF_AddTest, ShowsTheVisitWithItsOrderAndNeverBeginsOne)
{
    ScriptedDialogs dialogs;
    open(104);
    EXPECT_EQ(box(HFBox::Plate)->Text(), QStringLiteral("浙A50001"));
    EXPECT_EQ(box(HFBox::Owner)->Text(), QStringLiteral("周涛"));
    EXPECT_EQ(box(HFBox::OrderNumber)->Text(), QStringLiteral("WX060"));
    EXPECT_EQ(box(HFBox::Department)->Text(), QStringLiteral("客服部"));
    EXPECT_EQ(box(HFBox::NextDepartment)->Text(), QStringLiteral("客服部"));
    EXPECT_EQ(box(HFBox::DoneDate)->Text(), QString()) << "1900-01-01 is no date";
    EXPECT_EQ(box(HFBox::PlanDate)->Text(), QStringLiteral("2025-03-28"));
    EXPECT_TRUE(form->CheckStatus(QStringLiteral("check")));
    const QLabel* record = form->findChild<QLabel*>(QStringLiteral("lblRecord"));
    EXPECT_EQ(record->text(), QStringLiteral("记录：1/1")) << "a visit is shown alone";
    EXPECT_EQ(form->Attributes(QStringLiteral("98")), QStringLiteral("check"));
    EXPECT_EQ(form->Attributes(QStringLiteral("97")), QStringLiteral("nofind"));

    const qint64 before = number(QStringLiteral("SELECT COUNT(*) FROM qxhf"));
    EXPECT_FALSE(form->FileNew());
    EXPECT_EQ(form->GetID(), 104);
    EXPECT_FALSE(form->DoPrint(true));
    EXPECT_TRUE(form->ReturnPrintName().isEmpty());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxhf")), before);

    // Audited from the form: the next visit of the program is shown, the last one stays.
    open(102);
    ASSERT_TRUE(audit(0));
    EXPECT_EQ(form->GetID(), 103);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("记录：1/1"));
    const qint64 planned = number(QStringLiteral("SELECT 下次回访ID FROM qxhf WHERE 回访ID = 102"));
    EXPECT_GT(planned, 105);
    EXPECT_EQ(state(planned), QStringLiteral("01/0/未回访"));
    // Planned for the day and by the department the clerk gave.
    EXPECT_EQ(number(QStringLiteral("SELECT 部门ID FROM qxhf WHERE 回访ID = %1").arg(planned)), 8);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxhf WHERE 回访ID = %1 AND 计划回访日期 >= '2025-05-01'"
                                    " AND 计划回访日期 < '2025-05-02'")
                         .arg(planned)),
              1);
    open(planned);
    ASSERT_TRUE(audit(0));
    EXPECT_EQ(form->GetID(), planned);
}

GD_INSTANTIATE_DB_TEST(HF_AddTest);

} // namespace

namespace {

// Another workstation saved the visit while this form had it open: the older copy is not written
// over the newer one, and the clerk is told so.
TEST_P(HF_AddTest, AVisitSavedElsewhereMeanwhileIsNotOverwritten)
{
    insertVisits();
    ScriptedDialogs dialogs;
    open(101);
    ASSERT_TRUE(form->FileEdit());
    box(HFBox::ContactState)->setText(QStringLiteral("本窗口改的"));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxhf SET 联系状态 = '另一台电脑改的', rowver = rowver + 1 WHERE 回访ID = 101")));
    dialogs.answer(DialogService::No);
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("该单据在打开后已被其他窗口或其他用户修改，本次修改没有保存。\n是否重新读取该单据？"));
    EXPECT_TRUE(recorded(101).startsWith(QStringLiteral("另一台电脑改的|")));
}

} // namespace
