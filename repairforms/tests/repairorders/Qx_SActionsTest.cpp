#include "QxListFixture.h"

#include <QSet>

#include "DialogService.h"
#include "ListFilterBoxes.h"
#include "jqTxt_S.h"
#include "DocumentLinesPane.h"
#include "EditorFind.h"
#include "FormMessage.h"
#include "LayoutFile.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "ParameterCollection.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

using Ids = QStringList;

// "id:status:mark" for every row, a total row as its caption.
QStringList rowsOf(VSFlexGrid* grid)
{
    QStringList rows;
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        const QString id = grid->TextMatrix(row, Qx_S::ColId);
        if (id.isEmpty())
            rows << grid->TextMatrix(row, 1);
        else
            rows << id + QLatin1Char(':') + grid->TextMatrix(row, Qx_S::ColStatus) + QLatin1Char(':')
                        + grid->TextMatrix(row, 0);
    }
    return rows;
}

// "name=value" of a collection, sorted; "none" for no collection.
QString describe(ParameterCollection* parameters)
{
    if (!parameters)
        return QStringLiteral("none");
    QStringList items;
    for (int i = 1; i <= parameters->Count(); ++i) {
        const Parameter p = parameters->Item(i);
        items << p.Name() + QLatin1Char('=') + p.Value().toString();
    }
    std::sort(items.begin(), items.end());
    return items.join(QLatin1Char(','));
}

// What the list raised for the host and the editor, as text.
struct Raised
{
    QStringList events;

    void follow(Qx_S& list)
    {
        QObject::connect(&list, &Qx_S::Detaile, [this](int program, int id, ParameterCollection* parameters) {
            events << QStringLiteral("Detaile %1 %2 %3").arg(program).arg(id).arg(describe(parameters));
        });
        QObject::connect(&list, &Qx_S::filenew, [this](int program, ParameterCollection* parameters) {
            events << QStringLiteral("filenew %1 %2").arg(program).arg(describe(parameters));
        });
        QObject::connect(&list, &Qx_S::Command,
                         [this](const QString& name, const QVariant& parameter, int program, bool* cancel) {
                             events << QStringLiteral("Command %1 %2 %3 %4")
                                           .arg(name, parameter.toString())
                                           .arg(program)
                                           .arg(*cancel ? QStringLiteral("true") : QStringLiteral("false"));
                         });
    }
};

class Qx_SActionsTest : public QxListFixture
{
protected:
    // Nothing shown, or the one refusal of a button: information icon, "操作提示".
    static void expectRefusal(const ScriptedDialogs& dialogs, const char* refusal)
    {
        if (!*refusal) {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
            return;
        }
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(refusal));
        EXPECT_EQ(dialogs.last().icon, QString::fromUtf8(refusal) == QStringLiteral("该菜单功能未完成！")
                                           ? int(DialogService::Exclamation)
                                           : int(DialogService::Information));
    }

    void click(const char* key)
    {
        NavToolbarButton* button = list().toolbar()->Button(QString::fromLatin1(key));
        ASSERT_TRUE(button) << key;
        ASSERT_TRUE(button->isVisible()) << key << " is not offered";
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

// One table of document messages: sender program, message, action, document (after a change in
// the database where the case needs one) → the rows of the list. The list follows its entry
// program and the settlements (1025 and 513) and its own program (1025 only, a tool run for its
// document); the dispatch, the requisition and any other program change nothing.
TEST_P(Qx_SActionsTest, MessagesKeepTheRowsCurrent)
{
    const QStringList loaded{"104:已审核:1", "103:作废:2", "102:已审核:3", "101:填单:4"};
    struct Case
    {
        const char* name;
        int sender;
        int wMsg;
        int action;
        const char* id;
        const char* change;
        QStringList expected;
    };
    const Case cases[] = {
        {"voided by a tool", 500004, 1025, DocumentActionChangedByTool, "101", "",
         {"104:已审核:1", "103:作废:2", "102:已审核:3", "101:作废:4"}},
        {"un-voided by a tool", 500004, 1025, DocumentActionUnvoided, "103", "",
         {"104:已审核:1", "103:填单:2", "102:已审核:3", "101:填单:4"}},
        {"own program only with 1025", 500004, 513, DocumentActionChangedByTool, "101", "", loaded},
        {"audited", 500005, 1025, DocumentActionAudited, "101", "",
         {"104:已审核:1", "103:作废:2", "102:已审核:3", "101:已审核:4"}},
        {"audit cancelled, 513", 500005, 513, DocumentActionAuditCancelled, "102", "",
         {"104:已审核:1", "103:作废:2", "102:填单:3", "101:填单:4"}},
        {"released", 500005, 1025, DocumentActionVehicleReleased, "104", "",
         {"104:已出厂:1", "103:作废:2", "102:已审核:3", "101:填单:4"}},
        {"new", 500005, 1025, DocumentActionNew, "106",
         "INSERT INTO qxdj (单据ID, progid, 维修单号, smark, status) VALUES (106, 500005, 'WX106', '01', '新的')",
         {"106:新的:*", "104:已审核:1", "103:作废:2", "102:已审核:3", "101:填单:4"}},
        {"saved", 500005, 1025, DocumentActionSaved, "102", "UPDATE qxdj SET status = '改过' WHERE 单据ID = 102",
         {"104:已审核:1", "103:作废:2", "102:改过:*", "101:填单:4"}},
        {"saved, the last row", 500005, 1025, DocumentActionSaved, "101",
         "UPDATE qxdj SET status = '改过' WHERE 单据ID = 101",
         {"104:已审核:1", "103:作废:2", "102:已审核:3", "101:改过:*"}},
        {"saved, not shown", 500005, 1025, DocumentActionSaved, "105", "", loaded},
        {"deleted", 500005, 1025, DocumentActionDeleted, "103", "",
         {"104:已审核:1", "102:已审核:3", "101:填单:4"}},
        {"settlement audited", 500013, 1025, DocumentActionAudited, "800",
         "UPDATE qxdj SET status = '已结算' WHERE 单据ID = 102",
         {"104:已审核:1", "103:作废:2", "102:已结算:*", "101:填单:4"}},
        {"settlement collected, 513", 500013, 513, DocumentActionChangedByTool, "801",
         "UPDATE qxdj SET status = '已结算' WHERE 单据ID = 104",
         {"104:已结算:*", "103:作废:2", "102:已审核:3", "101:填单:4"}},
        {"settlement saved is not followed", 500013, 1025, DocumentActionSaved, "800",
         "UPDATE qxdj SET status = '已结算' WHERE 单据ID = 102", loaded},
        {"dispatch", 500042, 1025, DocumentActionDeleted, "101", "", loaded},
        {"requisition", 500012, 1025, DocumentActionDeleted, "101", "", loaded},
        {"another program", 500099, 1025, DocumentActionDeleted, "101", "", loaded},
        {"another message", 500005, 1024, DocumentActionDeleted, "101", "", loaded},
        {"card's change message", 500005, 1026, DocumentActionDeleted, "101", "", loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadedList();
        ASSERT_EQ(rowsOf(grid()), loaded);
        if (*c.change) {
            ASSERT_TRUE(exec(QString::fromUtf8(c.change)));
        }
        ScriptedDialogs dialogs;
        EXPECT_EQ(list().PostMessage(c.sender, c.wMsg, QString::fromLatin1(c.id), c.action), 0);
        EXPECT_EQ(rowsOf(grid()), c.expected);
        // The count is the last load's: messages change rows, not the count.
        EXPECT_EQ(list().recordCount()->text(), QStringLiteral("符合条件共%1条记录").arg(loaded.size()));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        // Put back what the case changed.
        exec(QStringLiteral("DELETE FROM qxdj WHERE 单据ID = 106"));
        exec(QStringLiteral("UPDATE qxdj SET status = CASE smark WHEN '01' THEN '填单' WHEN '02' THEN '已审核'"
                            " ELSE '作废' END"));
    }
}

// A row a message reads again shows its cells as the load works them out: the order whose
// settlement took a payment shows what is still owed and its zero amounts blank, where it showed
// nothing owed and the zero as read.
TEST_P(Qx_SActionsTest, ARowReadAgainShowsWhatIsOwedAsTheLoadDoes)
{
    loadedList();
    ASSERT_EQ(cell(QStringLiteral("102"), Qx_S::ColOwing), QStringLiteral("20"));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET 收款合计 = 75, 扣款合计 = 0 WHERE 单据ID = 800")));
    list().PostMessage(500013, 513, QStringLiteral("800"), DocumentActionChangedByTool);
    EXPECT_EQ(cell(QStringLiteral("102"), Qx_S::ColReceived), QStringLiteral("75"));
    EXPECT_EQ(cell(QStringLiteral("102"), Qx_S::ColAllowed), QString());
    EXPECT_EQ(cell(QStringLiteral("102"), Qx_S::ColOwing), QStringLiteral("25"));  // 120 - 20 - 75
}

// Deleting the current order shows the lines of the row that becomes current; a new order that
// cannot be read is told as a run-time error.
TEST_P(Qx_SActionsTest, DeletingTheCurrentOrderShowsTheNextOnesLines)
{
    loadedList();
    selectRow(QStringLiteral("102"));
    list().PostMessage(EntryProgram, FormMessageDocument, QStringLiteral("102"), DocumentActionDeleted);
    EXPECT_EQ(ids(), (Ids{"104", "103", "101"}));
    EXPECT_EQ(list().GetID(), 101);
    EXPECT_EQ(list().lines()->grid(1)->Rows(), 5);  // the four parts of 101 under their titles

    ScriptedDialogs dialogs;
    list().PostMessage(EntryProgram, FormMessageDocument, QStringLiteral("999"), DocumentActionNew);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("运行时错误，原因:")));
    EXPECT_EQ(dialogs.last().icon, int(DialogService::Exclamation));
    EXPECT_EQ(ids(), (Ids{"104", "103", "101"}));
}

// A save of the current order, from its form, shows the order's lines as it left them; a save of
// another order leaves them.
TEST_P(Qx_SActionsTest, ASaveOfTheCurrentOrderShowsItsLinesAgain)
{
    loadedList();
    selectRow(QStringLiteral("101"));
    VSFlexGrid* parts = list().lines()->grid(1);
    ASSERT_EQ(parts->Rows(), 5);  // the four parts of 101 under their titles
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmx WHERE 单据明细ID ="
                                    " (SELECT MIN(单据明细ID) FROM qxdjmx WHERE 单据ID = 101 AND 类型 = 1)")));
    list().PostMessage(EntryProgram, FormMessageDocument, QStringLiteral("102"), DocumentActionSaved);
    EXPECT_EQ(parts->Rows(), 5);
    list().PostMessage(EntryProgram, FormMessageDocument, QStringLiteral("101"), DocumentActionSaved);
    EXPECT_EQ(list().GetID(), 101);
    EXPECT_EQ(parts->Rows(), 4);
}

// A row that a message has read again shows its settlement's amounts as a load shows them: zero
// amounts blank and what is still owed worked out, whether nothing, a part or all was collected.
TEST_P(Qx_SActionsTest, ARowReadAgainShowsItsAmountsAsALoadDoes)
{
    const int amounts[] = {Qx_S::ColReceivable, Qx_S::ColDiscounted, Qx_S::ColReceived, Qx_S::ColAllowed, Qx_S::ColOwing};
    const auto shown = [&](const QString& id) {
        QStringList cells;
        for (int col : amounts)
            cells << cell(id, col);
        return cells.join(QLatin1Char('|'));
    };
    for (const char* order : {"101", "102", "104"}) {
        SCOPED_TRACE(order);
        const QString id = QString::fromLatin1(order);
        loadedList();
        const QString loaded = shown(id);
        list().PostMessage(EntryProgram, FormMessageDocument, id, DocumentActionSaved);
        ASSERT_EQ(grid()->TextMatrix(rowOf(id), 0), QStringLiteral("*"));
        EXPECT_EQ(shown(id), loaded);
    }
}

// With a layout that totals a column, the grand-total row "合计" closes the grid: the count
// leaves it out, and a message reaches the last order's row above it but never the total row.
TEST_P(Qx_SActionsTest, MessagesReachTheLastOrderAboveTheTotalRow)
{
    const QString file = GetLayoutFileName(QStringLiteral("oEdit500004"), &system());
    ASSERT_TRUE(WriteSetting(file, QStringLiteral("VsIsTotalOn_3"), QStringLiteral("VsCol%1").arg(Qx_S::ColReceivable),
                             QStringLiteral("1")));
    loadedList();
    ASSERT_EQ(ids(), (Ids{"104", "103", "102", "101", "合计"}));
    EXPECT_EQ(list().recordCount()->text(), QStringLiteral("符合条件共4条记录"));
    const int total = grid()->Rows() - 1;
    const QString totalText = grid()->TextMatrix(total, Qx_S::ColReceivable);

    exec(QStringLiteral("UPDATE qxdj SET 维修类型 = '钣金' WHERE 单据ID = 101"));
    list().PostMessage(EntryProgram, FormMessageDocument, QStringLiteral("101"), DocumentActionSaved);
    EXPECT_EQ(cell(QStringLiteral("101"), 10), QStringLiteral("钣金"));
    EXPECT_EQ(grid()->TextMatrix(rowOf(QStringLiteral("101")), 0), QStringLiteral("*"));
    list().PostMessage(EntryProgram, FormMessageDocument, QStringLiteral("101"), DocumentActionAudited);
    EXPECT_EQ(cell(QStringLiteral("101"), Qx_S::ColStatus), QStringLiteral("已审核"));

    EXPECT_EQ(grid()->TextMatrix(total, 1), QStringLiteral("合计"));
    EXPECT_EQ(grid()->TextMatrix(total, Qx_S::ColReceivable), totalText);
    EXPECT_TRUE(grid()->TextMatrix(total, Qx_S::ColStatus).isEmpty());
}

// "审核" goes by the order's state code, whatever its status text says: an audited order has its
// audit cancelled, a voided one is refused. The editor asks CheckStatus the same way.
TEST_P(Qx_SActionsTest, AuditChoosesCheckOrCancelByTheStateCode)
{
    struct Case
    {
        const char* mark;
        const char* status;
        const char* command;
        const char* refusal;
    };
    const Case cases[] = {
        {"01", "已审核", "Command check 3 500005 false", ""},
        {"02", "填单", "Command uncheck 3 500005 false", ""},
        {"20", "已审核", "", "维修委托单已经作废，不能操作!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        exec(QStringLiteral("UPDATE qxdj SET smark = '%1', status = '%2' WHERE 单据ID = 102")
                 .arg(QLatin1String(c.mark), QString::fromUtf8(c.status)));
        loadedList();
        selectRow(QStringLiteral("102"));
        EXPECT_EQ(list().CheckStatus(QStringLiteral("check")), QLatin1String(c.mark) == QLatin1String("02"));
        Raised raised;
        raised.follow(list());
        ScriptedDialogs dialogs;
        click("check");
        EXPECT_EQ(raised.events, QString::fromUtf8(c.command).isEmpty() ? QStringList()
                                                                        : QStringList{QString::fromUtf8(c.command)});
        expectRefusal(dialogs, c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));
        }
    }
}

// The buttons that open the order's dispatch, requisition and settlement, and the release: each
// tests the order's state first, opens what exists, begins what does not, and explains a refusal.
TEST_P(Qx_SActionsTest, SisterButtonsOpenOrBeginOrRefuse)
{
    struct Case
    {
        const char* name;
        const char* order;
        const char* key;
        const char* change;
        const char* raised;
        const char* refusal;
        const char* undo = "";
    };
    const Case cases[] = {
        {"dispatch of a filled order", "101", "pg", "", "", "维修委托单须在审核之后，才能进行派工!"},
        {"dispatch of a voided order", "103", "pg", "", "", "维修委托单已经作废，不能进行派工!"},
        {"dispatch that exists", "102", "pg", "", "Detaile 500042 102 lProgID=500004,lQxID=102", ""},
        {"no dispatch, settled", "104", "pg", "", "", "没有派工单，该委托单已经结算，不能补填派工单!"},
        {"no dispatch yet", "102", "pg", "UPDATE qxdjmxpg SET 汽修ID = 0", "filenew 500042 lProgID=500004,lQxID=102", "",
         "UPDATE qxdjmxpg SET 汽修ID = 102"},
        {"requisition of a filled order", "101", "ll", "", "", "维修委托单须在审核之后，才能进行领料!"},
        {"requisition of a voided order", "103", "ll", "", "", "维修委托单已经作废，不能进行领料!"},
        {"no requisition yet", "102", "ll", "", "filenew 500012 QXID=102", ""},
        {"requisition that exists", "102", "ll",
         "INSERT INTO jxcdj (单据ID, progID, 前置单据ID) VALUES (900, 500012, 102)", "Detaile 500012 900 PL=1,QXID=102",
         "", "DELETE FROM jxcdj"},
        {"another program's requisition", "102", "ll",
         "INSERT INTO jxcdj (单据ID, progID, 前置单据ID) VALUES (901, 500077, 102)", "filenew 500012 QXID=102", "",
         "DELETE FROM jxcdj"},
        {"no requisition, settled", "104", "ll", "", "", "没有领料单，该委托单已经结算，不能补填领料单!"},
        {"settlement of a filled order", "101", "js", "", "", "维修委托单须在审核之后，才能进行结算!"},
        {"settlement of a voided order", "103", "js", "", "", "维修委托单已经作废，不能进行结算!"},
        {"settlement that exists", "102", "js", "", "Detaile 500013 800 none", ""},
        {"no settlement yet", "102", "js", "UPDATE qxjs SET 汽修ID = 0 WHERE 单据ID = 800", "filenew 500013 QXID=102", "",
         "UPDATE qxjs SET 汽修ID = 102 WHERE 单据ID = 800"},
        {"release without settlement", "101", "cc", "", "", "此工单还未进行结算，不能进行出厂设置!"},
        {"release of an unsettled order", "102", "cc", "UPDATE qxjs SET sign = 0", "",
         "此工单还未进行结算，不能进行出厂设置!", "UPDATE qxjs SET sign = CASE 单据ID WHEN 800 THEN 1 ELSE 9 END"},
        {"release", "104", "cc", "", "Command onpopuptool 0104 500004 true", ""},
        {"new order, entry form not built", "101", "new", "", "", "该菜单功能未完成！"},
    };
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName) VALUES (500004,"
                                    " 'repairtools.cQx_CC', '0104', '车辆出厂')")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString change = QString::fromUtf8(c.change);
        if (!change.isEmpty()) {
            ASSERT_TRUE(exec(change));
        }
        loadedList();
        selectRow(QString::fromLatin1(c.order));
        Raised raised;
        raised.follow(list());
        ScriptedDialogs dialogs;
        click(c.key);
        const QString expected = QString::fromUtf8(c.raised);
        EXPECT_EQ(raised.events, expected.isEmpty() ? QStringList() : QStringList{expected});
        expectRefusal(dialogs, c.refusal);
        if (*c.undo) {
            ASSERT_TRUE(exec(QString::fromUtf8(c.undo)));
        }
    }
}

// The programs come from the list's options; "领料" then looks for and opens requisitions of the
// program named, "派工" keeps the dispatch program. A registered entry form opens on a double
// click and on "新单" with the list's number.
TEST_P(Qx_SActionsTest, SisterProgramsComeFromTheListsOptions)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progCommandLine = 'qxprogid=500005 llprogid=500077'"
                                    " WHERE ProgID = 500004")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) VALUES"
                                    " (500077, 100, '外出领料', 'qxlisttest.Form')")));
    // The entry form's program row comes with the account set; here it opens the test form.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progClsID = 'qxlisttest.Form' WHERE ProgID = 500005")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 前置单据ID) VALUES (901, 500077, 102)")));
    loadedList();
    EXPECT_EQ(list().sisterProgram(QStringLiteral("llprogid")), 500077);
    EXPECT_EQ(list().sisterProgram(QStringLiteral("jsprogid")), 500013);  // missing: the default
    selectRow(QStringLiteral("102"));
    Raised raised;
    raised.follow(list());
    click("ll");
    click("pg");
    click("new");
    EXPECT_EQ(raised.events, (QStringList{"Detaile 500077 901 PL=1,QXID=102",
                                          "Detaile 500042 102 lProgID=500004,lQxID=102",
                                          "filenew 500005 lProgID=500004"}));

    raised.events.clear();
    emit grid()->DblClick();
    EXPECT_EQ(raised.events, QStringList{"Detaile 500005 102 lProgID=500004"});
    EXPECT_TRUE(grid()->isEnabled());
}

// Which buttons the bar offers: "派工" unless the list's setting hides it, "出厂" and the
// separator after it only with the release tool registered for the list, "新单" and "结算" with
// the user's rights; the hidden buttons stay hidden.
TEST_P(Qx_SActionsTest, ButtonBarFollowsSettingsToolsAndRights)
{
    struct Case
    {
        const char* name;
        const char* change;
        bool dispatch;
        bool release;
    };
    const Case cases[] = {
        {"as installed", "", true, true},
        {"dispatch hidden", "UPDATE xt_billattribute SET text = '1' WHERE ProgID = 500004 AND attribute = 'PG'", false,
         true},
        {"no setting row", "DELETE FROM xt_billattribute WHERE ProgID = 500004 AND attribute = 'PG'", true, true},
        {"no release tool", "DELETE FROM xt_objectstool WHERE progClsID = 'repairtools.cQx_CC'", true, false},
        {"release tool", "INSERT INTO xt_objectstool (progid, progClsID, menuCode) VALUES (500004, 'repairtools.cQx_CC', '0104')",
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.change) {
            ASSERT_TRUE(exec(QString::fromUtf8(c.change)));
        }
        openList();
        NavToolbar* bar = list().toolbar();
        ASSERT_EQ(bar->ButtonCount(), 24);
        EXPECT_EQ(bar->Button(QStringLiteral("pg"))->isVisible(), c.dispatch);
        EXPECT_EQ(bar->Button(QStringLiteral("cc"))->isVisible(), c.release);
        EXPECT_EQ(bar->Button(10)->isVisible(), c.release);
        EXPECT_TRUE(bar->Button(10)->isSeparator());
        EXPECT_TRUE(bar->Button(QStringLiteral("new"))->isVisible());
        EXPECT_TRUE(bar->Button(QStringLiteral("js"))->isVisible());
        EXPECT_FALSE(bar->Button(QStringLiteral("ls"))->isVisible());
        EXPECT_FALSE(bar->Button(QStringLiteral("zf"))->isVisible());
    }

    // A clerk without the add and edit rights on the list.
    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    openList();
    EXPECT_FALSE(list().toolbar()->Button(QStringLiteral("new"))->isVisible());
    EXPECT_FALSE(list().toolbar()->Button(QStringLiteral("js"))->isVisible());
}

// The bar's own commands go to the editor with the list's number.
TEST_P(Qx_SActionsTest, EditorCommandsCarryTheListsNumber)
{
    loadedList();
    Raised raised;
    raised.follow(list());
    for (const char* key : {"find", "filter", "preview", "print"})
        click(key);
    click("tool");
    ASSERT_EQ(raised.events.size(), 5);
    EXPECT_EQ(raised.events.mid(0, 4), (QStringList{"Command find  500004 true", "Command filter  500004 true",
                                                    "Command preview  500004 true", "Command print  500004 true"}));
    EXPECT_TRUE(raised.events.at(4).startsWith(QStringLiteral("Command tool x="))) << raised.events.at(4).toStdString();

    QSignalSpy unload(&list(), &Qx_S::UnLoad);
    click("close");
    EXPECT_EQ(unload.size(), 1);
}

// The editor's find and filter offer the list's own columns, not those of a line tab under it,
// and act on the list even when a line tab had the focus.
TEST_P(Qx_SActionsTest, EditorFindAndFilterWorkOnTheListsOwnColumns)
{
    loadedList();
    VSFlexGrid* parts = list().lines()->grid(1);
    list().lines()->selectTab(QStringLiteral("pj"));
    QApplication::setActiveWindow(&list());
    parts->setFocus();
    QApplication::processEvents();

    ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.onModal([&](QWidget* window) {
        auto* fields = window->findChild<QComboBox*>(QStringLiteral("cboField"));
        ASSERT_NE(fields, nullptr);
        for (int i = 0; i < fields->count(); ++i)
            offered << fields->itemText(i);
        fields->setCurrentText(QStringLiteral("维修单号"));
        window->findChild<QComboBox*>(QStringLiteral("cboOperator"))->setCurrentText(QStringLiteral("等于"));
        window->findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(QStringLiteral("WX102"));
        window->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
    });
    EditorFind find;
    EXPECT_TRUE(find.find(&list(), &list()));
    EXPECT_TRUE(offered.contains(QStringLiteral("维修单号"))) << offered.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("车牌号")));
    EXPECT_FALSE(offered.contains(QStringLiteral("项目编码"))) << "a line tab's column";
    EXPECT_EQ(grid()->Row(), rowOf(QStringLiteral("102")));

    dialogs.onModal([&](QWidget* window) {
        window->findChild<QComboBox*>(QStringLiteral("cboField(0)"))->setCurrentText(QStringLiteral("车牌号"));
        window->findChild<QComboBox*>(QStringLiteral("cboOperator(0)"))->setCurrentText(QStringLiteral("等于"));
        window->findChild<QLineEdit*>(QStringLiteral("txtValue(0)"))->setText(QStringLiteral("粤B2002"));
        window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    parts->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(find.filter(&list(), &list()));
    QStringList shown;
    for (int row = grid()->FixedRows(); row < grid()->Rows(); ++row) {
        if (!grid()->RowHidden(row) && !grid()->TextMatrix(row, Qx_S::ColId).isEmpty())
            shown << grid()->TextMatrix(row, Qx_S::ColId);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("104"), QStringLiteral("102")}));
}

// A list longer than its first block: the count tells every order that matches, the rows read
// later are worked out and numbered as the first ones were, and an order saved meanwhile shows
// once, not again when the rows below are read.
TEST_P(Qx_SActionsTest, AListReadInBlocksCountsWorksOutAndKeepsEveryOrderOnce)
{
    constexpr int Added = 600;
    ASSERT_TRUE(exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                    " INSERT INTO qxdj (单据ID, progid, 维修单号, smark, status, sign, 送修日期, 车牌ID, 客户ID)"
                                    " SELECT 2000 + i, 500005, 'WX' || (2000 + i), '01', '填单', 0, '2024-03-20 00:00:00', 1, 10"
                                    " FROM n")
                         .arg(Added)));
    loadedList();
    list().filters()->box(6)->setText(QStringLiteral("1000"));
    ASSERT_TRUE(list().LoadData());
    const int total = Added + 4;
    EXPECT_LT(grid()->Rows() - grid()->FixedRows(), total);
    EXPECT_EQ(list().recordCount()->text(), QStringLiteral("符合条件共%1条记录").arg(total));

    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号, smark, status) VALUES (5000, 500005, 'WX5000', '01', '新的')")));
    list().PostMessage(EntryProgram, FormMessageDocument, QStringLiteral("5000"), DocumentActionNew);
    ASSERT_TRUE(grid()->FetchAll());
    const QStringList shown = ids();
    EXPECT_EQ(shown.size(), total + 1);
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size()) << "an order shows twice";
    EXPECT_EQ(shown.constLast(), QStringLiteral("101"));
    // Read last: numbered on, its zero amounts blank as the first block's are.
    const int last = grid()->Rows() - 1;
    EXPECT_EQ(grid()->TextMatrix(last, 0), QString::number(total));
    EXPECT_EQ(grid()->TextMatrix(last, Qx_S::ColReceivable), QString());
}

GD_INSTANTIATE_DB_TEST(Qx_SActionsTest);

} // namespace
