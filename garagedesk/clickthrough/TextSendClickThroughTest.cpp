#include "ClickThroughFixture.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "NavToolbarButton.h"
#include "RecordingSmsChannel.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "XmlHelper.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

const QString TextSendOrderList = QStringLiteral("020101");   // 维修委托单
const QString TextSendOrderEntry = QStringLiteral("020102");  // 维修委托单录入
const QString TextSendChannel = QStringLiteral("testsms.ClickThrough");
const QString TextSendCaption = QStringLiteral("手机短信");

// A clerk sends a text message to customers of the demonstration set: the repair-order list's
// tools menu offers 手机短信, which opens the send window of the channel switched on in the
// configuration file with the numbers of the chosen orders; the repair order's entry form offers
// it too, through the channel of its setting. The channel is a recording stand-in.
class TextSendClickThroughTest : public ClickThroughFixture
{
protected:
    void SetUp() override
    {
        ClickThroughFixture::SetUp();
        if (HasFatalFailure())
            return;
        RecordingSmsChannel::registerAs(TextSendChannel);
        RecordingSmsChannel::reset();
        XmlHelper xml;
        ASSERT_TRUE(xml.OpenFromFile(system().AppInfo()->ConfigFileName())) << xml.lastError().toStdString();
        xml.DeleteNode(QStringLiteral("/configuration/system/messages"));
        ASSERT_TRUE(xml.InsertNode(QStringLiteral("/configuration/system"), QStringLiteral("messages")));
        ASSERT_TRUE(xml.InsertNode(QStringLiteral("/configuration/system/messages"), QStringLiteral("message"), QVariant(),
                                   QStringLiteral("active"), QStringLiteral("加载")));
        ASSERT_TRUE(xml.InsertNode(QStringLiteral("/configuration/system/messages/message"), QStringLiteral("classname"),
                                   TextSendChannel));
        ASSERT_TRUE(xml.Save()) << xml.lastError().toStdString();
        system().AppSettings()->setItem(QStringLiteral("settings.sms"), TextSendChannel);
    }

    void TearDown() override
    {
        RecordingSmsChannel::reset();
        ClickThroughFixture::TearDown();
    }

    // The list's first visible row with a phone number, made current as a person clicks it; the
    // number shown.
    QString selectRowWithPhone(EditorBase* list)
    {
        for (VSFlexGrid* grid : list->findChildren<VSFlexGrid*>()) {
            if (!grid->isVisible())
                continue;
            int phone = -1;
            for (int col = 0; col < grid->Cols() && phone < 0; ++col)
                if (grid->TextMatrix(grid->FixedRows() - 1, col).contains(QStringLiteral("手机")))
                    phone = col;
            for (int row = grid->FixedRows(); phone >= 0 && row < grid->Rows(); ++row) {
                if (grid->TextMatrix(row, phone).isEmpty())
                    continue;
                grid->ShowCell(row, grid->FixedCols());
                click(QStringLiteral("单击列表行 %1").arg(row), [&] { grid->setRow(row); });
                return grid->TextMatrix(row, phone);
            }
        }
        return QString();
    }

    Outcome chooseTool(const QString& step, QWidget* button)
    {
        return chooseFromMenu(TextSendCaption,
                              [&] { return click(step, [&] { QTest::mouseClick(button, Qt::LeftButton); }); });
    }
};

// Every list that shows its customers' 手机号码 offers the tool; the number of the row a person
// clicks reaches the channel's send window.
TEST_P(TextSendClickThroughTest, TheListsSendToTheChosenRowsNumber)
{
    const struct
    {
        const char* menuCode;
        int program;
    } lists[] = {{"020101", 500004}, {"020103", 500041}, {"020105", 500051},
                 {"020107", 500014}, {"020201", 500031}, {"030104", 200063}};
    int withPhone = 0;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.menuCode);
        RecordingSmsChannel::reset();
        EditorBase* list = openProgram(QString::fromLatin1(l.menuCode));
        ASSERT_TRUE(list);
        const QString phone = selectRowWithPhone(list);
        withPhone += phone.isEmpty() ? 0 : 1;

        NavToolbarButton* tools = listButton(list, QStringLiteral("tool"));
        ASSERT_TRUE(tools) << "the list offers no 工具";
        const Outcome sent = chooseTool(QStringLiteral("工具 手机短信"), tools);
        EXPECT_EQ(sent.modals, QStringList{QStringLiteral("frmSend")});
        EXPECT_TRUE(sent.boxes.isEmpty()) << joined(sent);
        ASSERT_EQ(RecordingSmsChannel::windowsShown().size(), 1);
        if (!phone.isEmpty()) {
            EXPECT_EQ(RecordingSmsChannel::windowsShown().first(), phone);
        }
        EXPECT_EQ(RecordingSmsChannel::journal().value(0), TextSendChannel + QStringLiteral(" Init %1").arg(l.program));
        EXPECT_EQ(RecordingSmsChannel::journal().value(2), TextSendChannel + QStringLiteral(" Clear"));
    }
    EXPECT_GT(withPhone, 0) << "the demonstration set shows no row with a phone number";
}

// The order entry form sends to the 手机号码 of the order it shows.
TEST_P(TextSendClickThroughTest, TheOrderEntryFormSendsThroughItsChannel)
{
    auto* entry = qobject_cast<oedit*>(openProgram(TextSendOrderEntry));
    ASSERT_TRUE(entry);
    const RepairOrder order = repairOrderWhere(QStringLiteral("联系电话 <> ''"));
    ASSERT_GT(order.id, 0) << "the demonstration set has no repair order with a phone number";
    ASSERT_TRUE(pageTo(entry, "Qx_Add", order.id));
    auto* phone = entry->findChild<jqTxt_S*>(QStringLiteral("jqTxt(15)"));
    ASSERT_TRUE(phone);
    ASSERT_FALSE(phone->Text().isEmpty());
    QAction* action = entry->action(QStringLiteral("tools"));
    ASSERT_TRUE(action && action->isEnabled()) << "the entry form offers no 工具";
    QWidget* button = entry->toolBar()->widgetForAction(action);
    ASSERT_TRUE(button);
    const Outcome sent = chooseTool(QStringLiteral("工具 手机短信"), button);
    EXPECT_EQ(sent.modals, QStringList{QStringLiteral("frmSend")});
    EXPECT_TRUE(sent.boxes.isEmpty()) << joined(sent);
    EXPECT_EQ(RecordingSmsChannel::journal().value(0), TextSendChannel + QStringLiteral(" Init 0"));
    EXPECT_EQ(RecordingSmsChannel::windowsShown(), QStringList{phone->Text()});
}

GD_INSTANTIATE_CLICKTHROUGH(TextSend, TextSendClickThroughTest, MenuPrograms::parameters(TextSendOrderList));

} // namespace
