#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "IFormUI.h"
#include "MenuPrograms.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "PopupMenu.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString ListMenu = QStringLiteral("020105");  // 预约报价单
const QString ConvertQuestion = QStringLiteral("该[预约报价单]已经有过转为[维修委托单]的记录，还要再次转为委托单吗？");

// A clerk at the quotation list of the demonstration set: the filled-in quotation audited with the
// list's own 审核, the audited one turned into a repair order with 转为委托单 and that order saved,
// which marks the quotation 转委托单; converting it once more asks first.
class QuotationClickThroughTest : public ClickThroughFixture
{
protected:
    bool openByMenuBar(const QString& menuCode)
    {
        PopupMenu* menu = window().menu();
        QAction* item = menu ? findItem(menu->menu(), menuCode) : nullptr;
        EXPECT_TRUE(item && item->isEnabled()) << menuCode.toStdString() << " is not offered in the menu bar";
        if (!item || !item->isEnabled())
            return false;
        click(QStringLiteral("菜单栏 ") + menuCode, [&] { item->trigger(); });
        return true;
    }

    QString stored(const char* column, int id)
    {
        return db().Command(QStringLiteral("SELECT %1 FROM qxbj WHERE 单据ID = %2").arg(QLatin1String(column)).arg(id))
            .Scalar()
            .toString()
            .trimmed();
    }

    // The row of quotation `id` made current as a person clicks it.
    void select(VSFlexGrid* grid, int id)
    {
        int row = -1;
        for (int r = grid->FixedRows(); r < grid->Rows() && row < 0; ++r) {
            if (grid->TextMatrix(r, 17).trimmed() == QString::number(id))
                row = r;
        }
        ASSERT_GE(row, 0) << "the list does not show quotation " << id;
        click(QStringLiteral("单击列表行"), [&] { grid->setRow(row); });
    }

    Outcome press(QWidget* list, const char* key, const std::function<void()>& then = {})
    {
        auto* bar = list->findChild<NavToolbar*>(QStringLiteral("NavToolbar"));
        NavToolbarButton* button = bar ? bar->Button(QString::fromLatin1(key)) : nullptr;
        EXPECT_TRUE(button && button->isVisible()) << key << " is not offered";
        return click(QString::fromLatin1(key), [&] {
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            if (then)
                then();
        });
    }

    // The repair-order entry the conversion opened, in a window of its own or in a page.
    static oedit* openedOrder()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* host = qobject_cast<frmEdit*>(top);
            if (host && host->isVisible() && host->ProgID() == 500005)
                return qobject_cast<oedit*>(host->moControl());
        }
        return nullptr;
    }
};

TEST_P(QuotationClickThroughTest, TheListsOwnButtonsAuditAndConvert)
{
    ASSERT_TRUE(openByMenuBar(ListMenu));
    EditorBase* editor = currentEditor();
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
        oedit* order = openedOrder();
        if (!order)
            order = qobject_cast<oedit*>(currentEditor());
        auto* form = order ? order->findChild<QWidget*>(QStringLiteral("Qx_Add")) : nullptr;
        if (!form)
            return;
        if (auto* box = form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(3)")))
            plate = box->Text();
        saved = order->runCommand(QStringLiteral("save"));
    });
    EXPECT_EQ(plate, QStringLiteral("浙A88002")) << converted.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(saved) << converted.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored("status", 2), QStringLiteral("转委托单"));
    EXPECT_EQ(stored("sign", 2), QStringLiteral("8"));

    // Converted before: the list asks first, and No opens nothing.
    ASSERT_EQ(currentEditor(), editor) << "the list's page is no longer in front";
    press(list, "refresh");
    select(grid, 2);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), 8), QStringLiteral("转委托单"));
    dialogs().answer(DialogService::No);
    const Outcome again = press(list, "zqx");
    EXPECT_TRUE(again.boxes.contains(ConvertQuestion)) << again.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(again.windows.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Quotations, QuotationClickThroughTest, ::testing::ValuesIn(MenuPrograms::parameters(ListMenu)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return MenuPrograms::backendOf(info.param).toStdString();
                         });

} // namespace
