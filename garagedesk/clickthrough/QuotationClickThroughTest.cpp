#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString QuotationListMenu = QStringLiteral("020105");  // 预约报价单
constexpr int QuotationIdColumn = 17;
const QString ConvertQuestion = QStringLiteral("该[预约报价单]已经有过转为[维修委托单]的记录，还要再次转为委托单吗？");

// A clerk at the quotation list of the demonstration set: the filled-in quotation audited with the
// list's own 审核, the audited one turned into a repair order with 转为委托单 and that order saved,
// which marks the quotation 转委托单; converting it once more asks first.
class QuotationClickThroughTest : public ClickThroughFixture
{
protected:
    QString stored(const char* column, int id)
    {
        return db().Command(QStringLiteral("SELECT %1 FROM qxbj WHERE 单据ID = %2").arg(QLatin1String(column)).arg(id))
            .Scalar()
            .toString()
            .trimmed();
    }

    // The row of quotation `id` made current as a person clicks it.
    void select(VSFlexGrid* grid, int id) { selectRow(grid, QuotationIdColumn, QString::number(id)); }
};

TEST_P(QuotationClickThroughTest, TheListsOwnButtonsAuditAndConvert)
{
    EditorBase* editor = openProgram(QuotationListMenu);
    ASSERT_TRUE(editor);
    QWidget* list = editor->findChild<QWidget*>(QStringLiteral("BJ_S"));
    ASSERT_TRUE(list) << "the menu row opened no quotation list";
    auto* grid = list->findChild<VSFlexGrid*>(QStringLiteral("Vs(3)"));
    ASSERT_TRUE(grid);

    // 审核 on the filled-in quotation: audited by the program's auditors, or refused with a reason.
    select(grid, 3);
    const Outcome audited = press(list, "check");
    EXPECT_TRUE((stored("smark", 3) == QLatin1String("02") && grid->TextMatrix(grid->Row(), 7) == QStringLiteral("已审核"))
                || !audited.boxes.isEmpty())
        << "审核 neither audited the quotation nor said why";

    // 转为委托单 on the audited quotation: the repair order opens filled from it and is saved.
    select(grid, 2);
    QString plate;
    bool saved = false;
    const Outcome converted = press(list, "zqx", [&] {
        oedit* order = programEditor(500005);
        if (!order)
            order = qobject_cast<oedit*>(currentEditor());
        auto* form = order ? order->findChild<QWidget*>(QStringLiteral("Qx_Add")) : nullptr;
        if (!form)
            return;
        if (auto* box = form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(3)")))
            plate = box->Text();
        saved = order->runCommand(QStringLiteral("save"));
    });
    EXPECT_EQ(plate, QStringLiteral("浙A88002")) << joined(converted);
    EXPECT_TRUE(saved) << joined(converted);
    EXPECT_EQ(stored("status", 2), QStringLiteral("转委托单"));
    EXPECT_EQ(stored("sign", 2), QStringLiteral("8"));

    // Converted before: the list asks first, and No opens nothing.
    ASSERT_EQ(currentEditor(), editor) << "the list's page is no longer in front";
    press(list, "refresh");
    select(grid, 2);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), 8), QStringLiteral("转委托单"));
    dialogs().answer(DialogService::No);
    const Outcome again = press(list, "zqx");
    EXPECT_TRUE(again.boxes.contains(ConvertQuestion)) << joined(again);
    EXPECT_TRUE(again.windows.isEmpty());
}

GD_INSTANTIATE_CLICKTHROUGH(Quotations, QuotationClickThroughTest, MenuPrograms::parameters(QuotationListMenu));

} // namespace
