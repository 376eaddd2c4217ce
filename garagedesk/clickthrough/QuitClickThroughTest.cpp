/*
 * Drives the main window and a separate order window as a clerk would, and checks that closing
 * them with unsaved work asks first. The helpers build on each other: newOrder opens the entry
 * page, starts an order through command and fills it through type, which leaves an editor that is
 * both editing and modified. Each test then queues an answer in dialogs(), closes something and
 * compares the boxes shown, the shutdown counter m_ended and the rows in the database. The answer
 * has to be set before the action that raises the question.
 */
#include "ClickThroughFixture.h"

#include "Button2.h"
#include "DialogService.h"
#include "EditorPages.h"
#include "ListGridView.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "cToolbar.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString orderEntry = QStringLiteral("020102");
const QString orderList = QStringLiteral("020101");
const QString question = QStringLiteral("单据已经修改，是否保存？");

// A clerk with a repair order being written or changed, leaving the program or the order's window:
// the work is never dropped unasked.
class QuitClickThroughTest : public ClickThroughFixture
{
protected:
    void SetUp() override
    {
        ClickThroughFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure is
        // checked here before window() is used.
        if (HasFatalFailure())
            return;
        // The shutdown callback only counts, so a test can tell that the program would have ended
        // and still go on checking.
        window().setShutDown([this] { ++m_ended; });
    }

    void command(oedit* editor, const QString& key)
    {
        // Clicks the toolbar button that belongs to the action instead of triggering the action,
        // so the button itself is exercised too. A failed assertion leaves only this helper; the
        // calling test carries on.
        QAction* action = editor->action(key);
        ASSERT_TRUE(action && action->isEnabled()) << key.toStdString() << " is not offered";
        QWidget* button = editor->toolBar()->widgetForAction(action);
        click(action->text(), [&] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    // Latin text from the keys, Chinese text as an input method commits it, then Enter.
    void type(QWidget* form, const QString& boxName, const QString& text)
    {
        auto* box = form->findChild<jqTxt_S*>(boxName);
        ASSERT_TRUE(box) << boxName.toStdString();
        click(QStringLiteral("填写") + box->Caption().trimmed(), [&] {
            QLineEdit* edit = box->editor();
            edit->setFocus(Qt::MouseFocusReason);
            // Selecting everything first makes the typed text replace what the box already held.
            edit->selectAll();
            for (const QChar ch : text) {
                // Characters below 0x80 are sent as key clicks, the rest as committed input method
                // text. "浙A12345" thus becomes one commit followed by six key clicks, and then
                // Enter.
                if (ch.unicode() < 0x80) {
                    QTest::keyClick(edit, ch.toLatin1());
                    continue;
                }
                QInputMethodEvent composed;
                composed.setCommitString(QString(ch));
                QApplication::sendEvent(edit, &composed);
            }
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    // A new repair order on the entry page, with what the clerk typed so far.
    oedit* newOrder(const QList<QPair<QString, QString>>& entries)
    {
        // A non-fatal EXPECT with an early return is used because the ASSERT macros need a
        // function returning void. Callers therefore check the result for null themselves.
        auto* editor = qobject_cast<oedit*>(openProgram(orderEntry));
        EXPECT_TRUE(editor) << "the entry page holds no document editor";
        if (!editor)
            return nullptr;
        // The page may already have an order open for editing; "new" is pressed only when it has
        // not.
        if (!editor->isEditing())
            command(editor, QStringLiteral("new"));
        auto* form = qobject_cast<QWidget*>(editor->extendcontrol());
        for (const auto& [box, text] : entries)
            type(form, box, text);
        EXPECT_TRUE(editor->isEditing());
        EXPECT_TRUE(editor->isModified()) << "typing into a new order left it unchanged";
        return editor;
    }

    // Counts the stored orders. Tests compare it with the count taken at their start, so the
    // number of rows already present does not matter.
    qint64 orders()
    {
        return db().Command(QStringLiteral("SELECT COUNT(*) FROM qxdj")).Scalar().toLongLong();
    }

    void showStartPage()
    {
        VsTab* start = window().controls().jqVSTab->Tabs()->Item(1);
        click(QStringLiteral("标签 首页"), [&] { start->setSelected(true); });
        // The start page has no editor, so a null current editor shows that the order's page is no
        // longer in front.
        ASSERT_EQ(currentEditor(), nullptr);
    }

    // The three ways out of the program a person has.
    enum class Way { ExitButton, ToolbarExit, CloseBox };

    void leave(Way way)
    {
        if (way == Way::ExitButton) {
            QTest::mouseClick(window().controls().ImgBtn[0], Qt::LeftButton);
        } else if (way == Way::ToolbarExit) {
            auto* toolbar = window().findChild<cToolbar*>(QStringLiteral("cToolbar1"));
            ASSERT_TRUE(toolbar);
            QToolButton* exit = nullptr;
            // The button is looked up by its caption, so a renamed caption makes the assertion
            // below fail rather than clicking something else.
            for (QToolButton* button : toolbar->findChildren<QToolButton*>()) {
                if (button->text() == QStringLiteral("退出"))
                    exit = button;
            }
            ASSERT_TRUE(exit) << "the toolbar has no 退出";
            exit->click();
        } else {
            window().close();
        }
    }

    int m_ended = 0;
};

// Tries the three exits one after another on the same unsaved order, answering Cancel each time,
// and finally answers Yes. Each Cancel must leave the order exactly as it was, since the next pass
// starts from it.
TEST_P(QuitClickThroughTest, LeavingWithAnUnsavedOrderAsksEveryWayOut)
{
    const qint64 before = orders();
    oedit* editor = newOrder({{QStringLiteral("jqTxt(3)"), QStringLiteral("浙A12345")},
                              {QStringLiteral("jqTxt(13)"), QStringLiteral("56800")}});
    ASSERT_TRUE(editor);
    const struct
    {
        const char* name;
        Way way;
        bool fromStartPage;  // the order's page is not in front when the person leaves
    } ways[] = {
        {"退出系统", Way::ExitButton, false},
        {"工具栏 退出", Way::ToolbarExit, true},
        {"关闭按钮", Way::CloseBox, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // With the start page in front, the order is out of sight when the program is left. The
        // check on currentEditor() below then proves that its page was brought back to the front.
        if (way.fromStartPage)
            showStartPage();
        dialogs().answer(DialogService::Cancel);
        const Outcome stayed = click(QString::fromUtf8(way.name), [&] { leave(way.way); });
        EXPECT_EQ(stayed.boxes, QStringList{question});
        EXPECT_EQ(m_ended, 0) << "取消 ended the program";
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(currentEditor(), editor) << "the order's page is not the one in front";
        EXPECT_TRUE(editor->isEditing() && editor->isModified()) << "取消 dropped the order";
        EXPECT_EQ(orders(), before);
    }

    // 是: the order is saved and the program ends. The window is gone afterwards, so this last
    // step is judged by what it left.
    dialogs().answer(DialogService::Yes);
    // The last close is made directly and not through click(), so the boxes are counted by hand:
    // exactly one more than before.
    const qsizetype shown = dialogs().shown().size();
    window().close();
    ASSERT_EQ(dialogs().shown().size(), shown + 1);
    EXPECT_EQ(dialogs().last().text, question);
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(orders(), before + 1) << "是 did not save the order";
    // The row count alone would not show what was saved. Joining the order to its vehicle proves
    // that both typed values, the plate and the mileage, reached the database together.
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM qxdj JOIN pdmcar ON qxdj.车牌ID = pdmcar.ID"
                                          " WHERE pdmcar.车牌号 = :plate AND qxdj.公里数 = :km"))
                  .bind(QStringLiteral(":plate"), QStringLiteral("浙A12345"))
                  .bind(QStringLiteral(":km"), QStringLiteral("56800"))
                  .Scalar()
                  .toInt(),
              1);
}

TEST_P(QuitClickThroughTest, ASaveThatFailsKeepsTheProgramOnTheOrder)
{
    // No plate: the order cannot be saved.
    const qint64 before = orders();
    // Only the mileage is typed, which is enough to make the order modified and so to raise the
    // question on leaving.
    oedit* editor = newOrder({{QStringLiteral("jqTxt(13)"), QStringLiteral("56800")}});
    ASSERT_TRUE(editor);
    showStartPage();
    dialogs().answer(DialogService::Yes);
    const Outcome outcome = click(QStringLiteral("退出系统"), [&] { leave(Way::ExitButton); });
    // At least two boxes are expected: the question first, then whatever explains why the save was
    // refused.
    ASSERT_GE(outcome.boxes.size(), 2) << "the refused save said nothing";
    EXPECT_EQ(outcome.boxes.first(), question);
    EXPECT_EQ(m_ended, 0) << "the program ended with the order unsaved";
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(currentEditor(), editor);
    EXPECT_TRUE(editor->isEditing() && editor->isModified());
    EXPECT_EQ(orders(), before);
}

TEST_P(QuitClickThroughTest, CloseBoxOfAnOrderOpenedFromTheListAsks)
{
    EditorBase* list = openProgram(orderList);
    ASSERT_TRUE(list);
    // The order still being filled in: it may be changed.
    VSFlexGrid* grid = nullptr;
    int row = -1;
    int numberCol = -1;
    for (VSFlexGrid* candidate : list->findChildren<VSFlexGrid*>()) {
        // The row < 0 conditions end both loops at the first matching cell, so row and numberCol
        // belong to the same hit. The outer loop stops once grid is set, which keeps grid in step
        // with them.
        for (int r = candidate->FixedRows(); r < candidate->Rows() && row < 0; ++r) {
            for (int col = 0; col < candidate->Cols() && row < 0; ++col) {
                if (candidate->TextMatrix(r, col).trimmed() == QStringLiteral("WX202503010001")) {
                    grid = candidate;
                    row = r;
                    numberCol = col;
                }
            }
        }
        if (grid)
            break;
    }
    ASSERT_TRUE(grid) << "the list does not show the order being filled in";
    auto* view = grid->findChild<ListGridView*>();
    ASSERT_TRUE(view);
    const QRect cell = view->cellRect(row, numberCol);
    // The mouse events need a point inside the viewport, so an empty cell rectangle stops the test
    // before clicking at a meaningless position.
    ASSERT_FALSE(cell.isEmpty()) << "the order's number is not on show";
    const QPoint at = cell.center();
    click(QStringLiteral("双击列表行"), [&] {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    });
    // A QPointer turns null when its window is deleted. The checks after each close rely on this:
    // it must still be set after Cancel and null after Yes.
    QPointer<frmEdit> host;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<frmEdit*>(window); candidate && candidate->isVisible())
            host = candidate;
    }
    ASSERT_TRUE(host) << "the double click opened no window";
    auto* editor = qobject_cast<oedit*>(host->moControl());
    ASSERT_TRUE(editor);
    if (!editor->isEditing())
        command(editor, QStringLiteral("edit"));
    type(qobject_cast<QWidget*>(editor->extendcontrol()), QStringLiteral("jqTxt(13)"), QStringLiteral("56900"));
    ASSERT_TRUE(editor->isModified());
    // Reads the mileage from the database on each call, never from the form. Converting to double
    // makes the comparison independent of formatting, so "56900" and "56900.00" are equal.
    auto mileage = [this] {
        return db().Command(QStringLiteral("SELECT 公里数 FROM qxdj WHERE 单据ID = 1")).Scalar().toString().toDouble();
    };

    dialogs().answer(DialogService::Cancel);
    const Outcome stayed = click(QStringLiteral("窗口关闭按钮 取消"), [&] { host->close(); });
    EXPECT_EQ(stayed.boxes, QStringList{question});
    ASSERT_TRUE(host) << "取消 closed the window";
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(editor->isEditing() && editor->isModified()) << "取消 dropped the change";
    // The stored value is still 56200 although the form holds 56900; only the Yes below may write
    // it.
    EXPECT_EQ(mileage(), 56200.0);

    dialogs().answer(DialogService::Yes);
    const Outcome saved = click(QStringLiteral("窗口关闭按钮 是"), [&] { host->close(); });
    EXPECT_EQ(saved.boxes, QStringList{question});
    EXPECT_FALSE(host) << "the saved order's window stayed open";
    EXPECT_EQ(mileage(), 56900.0);
    // Closing an order's own window must not end the program.
    EXPECT_EQ(m_ended, 0);
}

// Builds one parameter per database backend, in the form "<backend>/020102". The list test gets
// the same parameters and opens orderList itself.
std::vector<QString> parameters()
{
    std::vector<QString> list;
    for (const QString& backend : TestDatabase::backends())
        list.push_back(backend + QLatin1Char('/') + orderEntry);
    return list;
}

GD_INSTANTIATE_CLICKTHROUGH(Quit, QuitClickThroughTest, parameters());

} // namespace
