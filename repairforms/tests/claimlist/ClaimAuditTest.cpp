#include "ClaimListFixture.h"

#include "DialogService.h"
#include "FormMessage.h"
#include "OpenMode.h"
#include "oedit.h"

namespace {

// The claim list in the editor as the program hosts it, the editor's document messages handed
// back to the list as the host relays them.
class ClaimAuditTest : public ClaimListFixture
{
protected:
    void TearDown() override
    {
        editor.reset();
        ClaimListFixture::TearDown();
    }

    SP_S& openInEditor()
    {
        editor = std::make_unique<oedit>();
        editor->resize(1200, 720);
        EXPECT_TRUE(editor->Ux_Init(&system(), ListProgram, 0, OpenModePlain, nullptr));
        editor->show();
        QApplication::processEvents();
        auto* form = editor->findChild<SP_S*>();
        EXPECT_TRUE(form);
        QObject::connect(editor.get(), &EditorBase::sendmessage, form,
                         [form](int hWnd, int msg, const QString& wParam, const QVariant& lParam) {
                             form->PostMessage(hWnd, msg, wParam, lParam);
                         });
        return *form;
    }

    // 审核 on a claim of the claim view.
    void pressAudit(SP_S& form, qint64 claim)
    {
        auto* option = form.findChild<QRadioButton*>(QStringLiteral("OptPlan(1)"));
        ASSERT_TRUE(option);
        QTest::mouseClick(option, Qt::LeftButton);
        const int row = rowOf(form.claimGrid(), SP_S::ClaimId, claim);
        ASSERT_GE(row, 0);
        form.claimGrid()->setRow(row);
        NavToolbarButton* button = form.toolbar()->Button(QStringLiteral("check"));
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString mark() { return text(QStringLiteral("SELECT smark FROM qxsp WHERE 单据ID = 1")); }
    qint64 vouchers() { return number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500058 AND iouti_id = 1")); }
    qint64 claimedLines() { return number(QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 单据明细ID = 9002 AND 是否索赔 = 1")); }

    std::unique_ptr<oedit> editor;
};

// 审核 in the claim view: the editor runs the list's audit test, then the claim auditor, which
// posts the claim's payables voucher in the claim's period and marks the settlement line claimed;
// the row shows the new state. Pressed again on the audited claim it cancels the audit.
TEST_P(ClaimAuditTest, TheListAuditsAndCancelsAClaimThroughTheEditor)
{
    SP_S& form = openInEditor();
    pressAudit(form, DemoClaim);
    EXPECT_EQ(mark(), QStringLiteral("02")) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(vouchers(), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500058 AND iouti_id = 1"
                                    " AND ccode LIKE '2202%' AND iperiod = 202503")),
              1);
    EXPECT_EQ(claimedLines(), 1);
    VSFlexGrid* claims = form.claimGrid();
    EXPECT_EQ(claims->TextMatrix(rowOf(claims, SP_S::ClaimId, DemoClaim), SP_S::ClaimStatus), QStringLiteral("已审核"));
    EXPECT_GE(rowOf(form.pendingGrid(), SP_S::PendLine, 9002), 0) << "until the pending view is loaded again";
    form.PostMessage(ClaimProgram, FormMessageDocumentCompat, QString(), 0);
    EXPECT_EQ(rowOf(form.pendingGrid(), SP_S::PendLine, 9002), -1);

    pressAudit(form, DemoClaim);
    EXPECT_EQ(mark(), QStringLiteral("01")) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(claimedLines(), 0);
    EXPECT_EQ(claims->TextMatrix(rowOf(claims, SP_S::ClaimId, DemoClaim), SP_S::ClaimStatus), QStringLiteral("填单"));
}

// A claim dated in a closed period, or in an earlier one the clerk does not confirm, is not
// audited from the list: nothing is posted and its period stays.
TEST_P(ClaimAuditTest, TheListDoesNotAuditAClaimOutsideAnOpenPeriod)
{
    const struct {
        const char* date;
        const char* jzperiod;
        int answer;
        const char* shown;
    } cases[] = {
        {"2025-02-10", "202502", 0, "当前操作日期所在的会计期间为[202502]该会计期间已经进行结帐，不能进行审核，请检查！"},
        {"2025-01-20", "202412", DialogService::No, "当前操作日期所在的会计期间为[202501],而当前会计期间为[202503],确认审核？？"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.date);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '%1' WHERE system_code = 'system'"
                                        " AND item_code = 'jzperiod'")
                             .arg(QLatin1String(row.jzperiod))));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxsp SET 单据日期 = '%1 00:00:00' WHERE 单据ID = 1").arg(QLatin1String(row.date))));
        SP_S& form = openInEditor();
        if (row.answer)
            dialogs.answer(row.answer);
        const qsizetype before = dialogs.texts().size();
        pressAudit(form, DemoClaim);
        EXPECT_EQ(dialogs.texts().mid(before), QStringList{QString::fromUtf8(row.shown)});
        EXPECT_EQ(mark(), QStringLiteral("01"));
        EXPECT_EQ(vouchers(), 0);
        EXPECT_EQ(claimedLines(), 0);
        EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM qxsp WHERE 单据ID = 1")), 202503);
    }
}

GD_INSTANTIATE_DB_TEST(ClaimAuditTest);

} // namespace
