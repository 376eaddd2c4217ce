#include "QxListFixture.h"

#include "AppInfo.h"
#include "Button2.h"
#include "ClassRegistry.h"
#include "ColorLegend.h"
#include "Database.h"
#include "IPickerUI.h"
#include "DialogService.h"
#include "DocumentLinesPane.h"
#include "FullDisk.h"
#include "LostAtStatement.h"
#include "LayoutFile.h"
#include "ListFilterBoxes.h"
#include "MenuExec.h"
#include "ParameterCollection.h"
#include "PickerParameters.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"
#include "ScriptedDialogs.h"
#include "ToolMenu.h"
#include "ToolMenuItem.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

using Ids = QStringList;

// The vehicle, partner and dictionary pickers as far as the list's filter boxes use them: a typed
// plate, owner or dictionary entry is found in the database (a plate whatever its letters' case)
// and handed back in its stored spelling; anything else is not found.
class FilterPicker : public QObject, public IPickerUI
{
    Q_OBJECT
    Q_INTERFACES(IPickerUI)

public:
    explicit FilterPicker(QObject* parent = nullptr) : QObject(parent), m_parameters(new PickerParameters(this)) {}

    bool Init(SystemObject* pcSystem, int, const QString& psHostName) override
    {
        m_system = pcSystem;
        m_name = psHostName;
        return true;
    }
    void Clear() override {}
    bool Refresh() override { return true; }
    bool IsDirty() override { return false; }
    void setIsDirty(bool) override {}
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return QString(); }
    PickerParameters* Parameters() override { return m_parameters; }
    void setParameters(PickerParameters* RHS) override { m_parameters = RHS; }
    QVariant Value() override { return m_value; }
    void setValue(const QVariant& RHS) override { m_value = RHS; }
    QString Text() override { return m_text; }
    void setText(const QString& RHS) override { m_text = RHS; }
    QObject* Objects() override { return nullptr; }
    bool Validate(const QString&, const QString&, const QString&, const QString& psText, QString& code,
                  QString& name) override
    {
        QString sql = QStringLiteral("SELECT 维修类型, 维修类型 FROM qxdj WHERE 维修类型 = :t");
        if (m_name == QLatin1String("pdmcar"))
            sql = QStringLiteral("SELECT ID, 车牌号 FROM pdmcar WHERE UPPER(车牌号) = UPPER(:t)");
        else if (m_name == QLatin1String("pdmwldw"))
            sql = QStringLiteral("SELECT 往来ID, 公司名称 FROM pdmwldw WHERE 公司名称 = :t");
        Recordset found = m_system->Database()->Command(sql).bind(QStringLiteral(":t"), psText).Recordset();
        code = found.isValid() && !found.Eof() ? ValueConverter::ToText(found.Fields(0)) : QString();
        name = found.isValid() && !found.Eof() ? ValueConverter::ToText(found.Fields(1)) : QString();
        return false;
    }

signals:
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
    void DoSelect();
    void DoCancel();

private:
    SystemObject* m_system = nullptr;
    QString m_name;
    PickerParameters* m_parameters;
    QVariant m_value;
    QString m_text;
};

class Qx_SListTest : public QxListFixture
{
protected:
    jqTxt_S* box(int index) { return list().filters()->box(index); }

    QStringList lineRows(int kind, const QList<int>& cols)
    {
        VSFlexGrid* lines = list().lines()->grid(kind);
        QStringList rows;
        for (int row = lines->FixedRows(); row < lines->Rows(); ++row) {
            QStringList cells;
            for (int col : cols)
                cells << lines->TextMatrix(row, col);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

// The list when the database goes away under it: on the server its session ends, on the file
// database the disk under the file fails.
class Qx_SLostDatabaseTest : public OverFullDisk<Qx_SListTest>
{
};

// A row chosen while its lines cannot be read shows none, where the lines of the order chosen
// before stayed under it as if they were its own; the clerk is told in the data layer's words,
// and the next row chosen shows its lines.
TEST_P(Qx_SLostDatabaseTest, ARowWhoseLinesCannotBeReadShowsNoLines)
{
    loadedList();
    selectRow(QStringLiteral("101"));
    ASSERT_EQ(lineRows(1, {1}), (QStringList{"PJ01", "PJ02", "PJ03", "（已删除）"}));
    QSignalSpy told(&list(), &Qx_S::ErrMessage);
    {
        LostAtStatement lost(db(), testDb().settings(), m_disk.get(), QStringLiteral("FROM qxdjmx"));
        selectRow(QStringLiteral("102"));
        EXPECT_EQ(lost.problem(), QString());
    }
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(lineRows(kind, {1}), QStringList()) << kind;
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().at(0).toString(), LostAtStatement::words(isPg(), DatabaseError::Work::Reading));
    selectRow(QStringLiteral("101"));
    EXPECT_EQ(lineRows(1, {1}), (QStringList{"PJ01", "PJ02", "PJ03", "（已删除）"}));
}

// The orders of the entry program, newest first, with the amounts of their audited settlement:
// zero amounts blank, what is still owed worked out; the lines of the current order below.
TEST_P(Qx_SListTest, ShowsTheEntryProgramsOrdersWithTheirSettlementAndLines)
{
    loadedList();
    EXPECT_EQ(ids(), (Ids{"104", "103", "102", "101"}));
    EXPECT_EQ(list().recordCount()->text(), QStringLiteral("符合条件共4条记录"));
    EXPECT_EQ(cell("102", Qx_S::ColPlate), QStringLiteral("粤B2002"));
    EXPECT_EQ(cell("102", 4), QStringLiteral("李四"));
    EXPECT_EQ(cell("102", Qx_S::ColSettlementStatus), QStringLiteral("部分收款"));

    struct Amounts
    {
        const char* id;
        const char* receivable;
        const char* discounted;
        const char* received;
        const char* allowed;
        const char* owing;
    };
    const Amounts expected[] = {
        {"102", "150", "120", "70", "10", "20"},  // 120 - 20 - 70 - 10
        {"104", "300", "300", "300", "", "0"},     // paid up: 0, blank only with nothing receivable
        {"101", "", "", "", "", ""},               // no audited settlement
    };
    for (const Amounts& row : expected) {
        const QString id = QString::fromLatin1(row.id);
        SCOPED_TRACE(row.id);
        EXPECT_EQ(cell(id, Qx_S::ColReceivable), QString::fromLatin1(row.receivable));
        EXPECT_EQ(cell(id, Qx_S::ColDiscounted), QString::fromLatin1(row.discounted));
        EXPECT_EQ(cell(id, Qx_S::ColReceived), QString::fromLatin1(row.received));
        EXPECT_EQ(cell(id, Qx_S::ColAllowed), QString::fromLatin1(row.allowed));
        EXPECT_EQ(cell(id, Qx_S::ColOwing), QString::fromLatin1(row.owing));
    }

    // Moving to another order shows its lines: products by code, the parts' drawn state.
    QSignalSpy property(&list(), &Qx_S::Property);
    selectRow(QStringLiteral("101"));
    ASSERT_FALSE(property.isEmpty());
    EXPECT_EQ(property.last().at(0).toString(), QStringLiteral("QXID"));
    EXPECT_EQ(property.last().at(1).toInt(), 101);
    EXPECT_EQ(lineRows(0, {1, 2, 4}), (QStringList{"XM01|更换机油|80"}));
    EXPECT_EQ(lineRows(1, {1, 5, 11, 12}),
              (QStringList{"PJ01|5|7|部分领用", "PJ02|2|0|未领用", "PJ03|2|2|已领用", "（已删除）|1|0|未领用"}));
    EXPECT_EQ(lineRows(2, {1, 2, 4}), (QStringList{"QT01|拖车费|50"}));
    EXPECT_EQ(list().GetID(), 101);

    // Only the grid of the chosen tab is shown.
    list().lines()->selectTab(QStringLiteral("pj"));
    EXPECT_FALSE(list().lines()->grid(0)->isVisible());
    EXPECT_TRUE(list().lines()->grid(1)->isVisible());
    EXPECT_FALSE(list().lines()->grid(2)->isVisible());
}

// The filter boxes and the record count, each value bound: a typed text is compared as it
// stands, the dates as dates (the last day whole), the count as a number.
TEST_P(Qx_SListTest, FiltersAndTheRecordCount)
{
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        const char* plate;
        const char* owner;
        const char* kind;
        const char* carName;
        const char* count;
        Ids expected;
        const char* countAfter;
    };
    const Case cases[] = {
        {"nothing", "", "", "", "", "", "", "100", {"104", "103", "102", "101"}, "100"},
        {"count 2", "", "", "", "", "", "", "2", {"104", "103"}, "2"},
        {"count 0", "", "", "", "", "", "", "0", {"104", "103", "102", "101"}, "100"},
        {"count -5", "", "", "", "", "", "", "-5", {"104", "103", "102", "101"}, "100"},
        {"count abc", "", "", "", "", "", "", "abc", {"104", "103", "102", "101"}, "100"},
        {"from", "2024-03-05", "", "", "", "", "", "100", {"104", "103", "102"}, "100"},
        {"to takes the whole day", "", "2024-03-05", "", "", "", "", "100", {"102", "101"}, "100"},
        {"one day", "2024-03-05", "2024-03-05", "", "", "", "", "100", {"102"}, "100"},
        {"plate", "", "", "粤B2002", "", "", "", "100", {"104", "102"}, "100"},
        {"owner", "", "", "", "张三", "", "", "100", {"103", "101"}, "100"},
        {"repair type", "", "", "", "", "维修", "", "100", {"102"}, "100"},
        {"car name", "", "", "", "", "", "轿车", "100", {"103", "101"}, "100"},
        {"plate and dates", "2024-03-01", "2024-03-11", "粤A1001", "", "", "", "100", {"103", "101"}, "100"},
        {"a quote is text", "", "", "粤A1001' OR '1'='1", "", "", "", "100", {}, "100"},
        // Letters compare without regard to their case, on the server as in the file.
        {"plate in small letters", "", "", "粤a1001", "", "", "", "100", {"103", "101"}, "100"},
        // The plate is the whole text: no part of it, and a wildcard is a character like any other.
        {"plate prefix", "", "", "粤B20", "", "", "", "100", {}, "100"},
        {"plate middle part", "", "", "B200", "", "", "", "100", {}, "100"},
        {"plate with %", "", "", "粤B20%", "", "", "", "100", {}, "100"},
        {"plate with _", "", "", "粤B200_", "", "", "", "100", {}, "100"},
        {"plate in small letters and a date", "2024-03-05", "", "粤b2002", "", "", "", "100", {"104", "102"}, "100"},
    };
    openList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box(1)->setText(QString::fromUtf8(c.from));
        box(2)->setText(QString::fromUtf8(c.to));
        box(4)->setText(QString::fromUtf8(c.plate));
        box(0)->setText(QString::fromUtf8(c.owner));
        box(5)->setText(QString::fromUtf8(c.kind));
        box(3)->setText(QString::fromUtf8(c.carName));
        box(6)->setText(QString::fromUtf8(c.count));
        ScriptedDialogs dialogs;
        QSignalSpy property(&list(), &Qx_S::Property);
        EXPECT_TRUE(list().LoadData());
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ids(), c.expected);
        // The first order is told once; an empty list tells nothing and shows no lines.
        ASSERT_EQ(property.size(), c.expected.isEmpty() ? 0 : 1);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(property.at(0).at(1).toString(), c.expected.constFirst());
        }
        if (c.expected.isEmpty()) {
            EXPECT_EQ(list().lines()->grid(1)->Rows(), 1);
        }
        EXPECT_EQ(box(6)->Text(), QString::fromUtf8(c.countAfter));
        EXPECT_EQ(list().recordCount()->text(), QStringLiteral("符合条件共%1条记录").arg(c.expected.size()));
    }

    // A date box whose text is no date (a layout file edited by hand) fails the load, told once.
    box(1)->setText(QStringLiteral("2024-13-45"));
    ScriptedDialogs dialogs;
    EXPECT_FALSE(list().LoadData());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("LoadData::"))) << dialogs.last().text.toStdString();
}

// Text typed into a filter box is looked up through its picker, takes the picker's spelling and
// loads the list; a text the picker does not know is told and leaves the list as it was.
TEST_P(Qx_SListTest, TypedFiltersAreLookedUpAndLoad)
{
    ClassRegistry::instance().add(QStringLiteral("qxlisttest.FilterPicker"),
                                  [](QObject* parent) { return new FilterPicker(parent); });
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID = 'qxlisttest.FilterPicker'"
                                    " WHERE pickername IN ('pdmcar', 'pdmwldw', 'sel_sjzd')")));
    struct Case
    {
        int box;
        const char* typed;
        const char* shown;
        Ids expected;
        const char* told;
    };
    const Case cases[] = {
        {4, "粤b2002", "粤B2002", {"104", "102"}, ""},
        {4, "", "", {"104", "103", "102", "101"}, ""},
        {0, "张三", "张三", {"103", "101"}, ""},
        {5, "维修", "维修", {"102"}, ""},
        // A text the picker refuses is told and leaves the list as the last look-up left it.
        {5, "喷漆", "喷漆", {"102"}, "维修类型输入有误，请重新输入！"},
        {4, "粤B2002", "粤B2002", {"104", "102"}, ""},
        {4, "B20", "B20", {"104", "102"}, "车牌号码输入有误，请重新输入！"},
    };
    loadedList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (int other : {0, 4, 5})
            box(other)->setText(QString());
        QLineEdit* edit = box(c.box)->editor();
        edit->setFocus();
        edit->selectAll();
        QInputMethodEvent typing;
        typing.setCommitString(QString::fromUtf8(c.typed));
        QApplication::sendEvent(edit, &typing);
        ScriptedDialogs dialogs;
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(box(c.box)->Text(), QString::fromUtf8(c.shown));
        if (*c.typed) {
            EXPECT_EQ(ids(), c.expected);
        }
        EXPECT_EQ(dialogs.texts(), *c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList());
    }
    // A later load still narrows by the plate the box held before the refused one.
    ScriptedDialogs dialogs;
    EXPECT_TRUE(list().LoadData());
    EXPECT_EQ(ids(), (Ids{"104", "102"}));
}

// A date stored without a time of day (as imports write it) lies inside a range that ends on
// that day, and so does one stored with a time.
TEST_P(Qx_SListTest, DatesCountWholeDaysWhateverTheirStoredTime)
{
    ASSERT_TRUE(exec(order(106, "01", "填单", 0, "2024-03-07", 1, 10, "保养")));
    ASSERT_TRUE(exec(order(107, "01", "填单", 0, "2024-03-07 23:59:59", 2, 11, "保养")));
    openList();
    struct Case
    {
        const char* from;
        const char* to;
        Ids expected;
    };
    const Case cases[] = {
        {"2024-03-07", "2024-03-07", {"107", "106"}},
        {"2024-03-07", "", {"107", "106", "104", "103"}},
        {"", "2024-03-07", {"107", "106", "102", "101"}},
        {"2024-03-08", "2024-03-09", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        box(1)->setText(QString::fromUtf8(c.from));
        box(2)->setText(QString::fromUtf8(c.to));
        ScriptedDialogs dialogs;
        EXPECT_TRUE(list().LoadData());
        EXPECT_EQ(ids(), c.expected);
    }
}

// A plate narrows the list to its vehicle's few orders, read through the vehicle index however
// few or misleading the planner's statistics are: with none, or with SQLite's from a sample of
// each index (the first entries of the program index all belong to one program, so the sample
// counts hundreds of orders per program where there are thousands), a plan read every order of
// the program. 20 000 orders of the list's program, four for each of 5 000 vehicles.
TEST_P(Qx_SListTest, APlatesOrdersAreReadThroughTheVehicleIndexWhateverTheStatistics)
{
    ASSERT_TRUE(exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                                    " INSERT INTO pdmcar (ID, 车牌号, 往来ID) SELECT 1000 + i, 'P' || i, 10 FROM n")));
    ASSERT_TRUE(exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
                                    " INSERT INTO qxdj (单据ID, progid, 维修单号, smark, status, 车牌ID, 客户ID)"
                                    " SELECT 1000 + i, 500005, 'B' || i, '01', '填单', 1000 + i % 5000, 10 FROM n")));
    openList();
    box(4)->setText(QStringLiteral("P77"));
    const QStringList statistics = isPg() ? QStringList{QString(), QStringLiteral("ANALYZE")}
                                          : QStringList{QString(), QStringLiteral("PRAGMA analysis_limit=400;ANALYZE"),
                                                        QStringLiteral("PRAGMA analysis_limit=0;ANALYZE")};
    for (const QString& gathered : statistics) {
        SCOPED_TRACE(gathered.isEmpty() ? "no statistics" : gathered.toStdString());
        for (const QString& sql : gathered.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            ASSERT_TRUE(exec(sql));
        QList<QPair<QString, QVariantList>> statements;
        db().setStatementTrace([&statements](const QString& text, const QVariantList& values) { statements.append({text, values}); });
        ScriptedDialogs dialogs;
        EXPECT_TRUE(list().LoadData());
        db().setStatementTrace({});
        EXPECT_EQ(ids(), (Ids{"16077", "11077", "6077", "1077"}));
        const auto read = std::find_if(statements.cbegin(), statements.cend(),
                                       [](const auto& s) { return s.first.startsWith(QLatin1String("SELECT qxdj.")); });
        ASSERT_NE(read, statements.cend());
        // The server prepares no EXPLAIN: it is shown the statement with its values written in, the
        // plan it makes for the first runs of a prepared one.
        QString statement = read->first;
        QVariantList values = read->second;
        if (isPg()) {
            for (const QVariant& value : std::as_const(values)) {
                ASSERT_TRUE(value.canConvert<qint64>()) << value.toString().toStdString();
                statement.replace(statement.indexOf(QLatin1Char('?')), 1, QString::number(value.toLongLong()));
            }
            values.clear();
        }
        SqlCommand explain = db().Command((isPg() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + statement);
        for (const QVariant& value : std::as_const(values))
            explain.addValue(value);
        const Recordset plan = explain.Recordset();
        ASSERT_TRUE(plan.isValid()) << db().Errors().Description().toStdString();
        QStringList steps;
        for (int row = 0; row < plan.RecordCount(); ++row)
            steps << plan.value(row, plan.FieldCount() - 1).toString().trimmed();
        const QString text = steps.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QLatin1String("qxdj_vehicle"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("qxdj_program")) || text.contains(QLatin1String("Seq Scan on qxdj "))
                     || text.contains(QLatin1String("SCAN qxdj")))
            << text.toStdString();
    }
}

// The date menu sets 从 and 至 from the work date and loads.
TEST_P(Qx_SListTest, DateMenuSetsTheRangeFromTheWorkDate)
{
    struct Case
    {
        const char* item;
        const char* from;
        const char* to;
        Ids expected;
    };
    const Case cases[] = {
        {"今天", "2024-03-12", "2024-03-12", {"104"}},
        {"昨天", "2024-03-11", "2024-03-11", {}},
        {"前天", "2024-03-10", "2024-03-10", {"103"}},
        {"最近七天", "2024-03-05", "2024-03-12", {"104", "103", "102"}},
        {"最近一个月", "2024-02-12", "2024-03-12", {"104", "103", "102", "101"}},
        {"所有时间", "", "", {"104", "103", "102", "101"}},
    };
    system().AppInfo()->setLoginDate(QDate(2024, 3, 12));
    loadedList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QString wanted = QString::fromUtf8(c.item);
        QStringList offered;
        MenuExec::setHook([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                offered << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->text() == wanted)
                    chosen = action;
            }
            return chosen;
        });
        QTest::mouseClick(list().filters()->dateMenuButton(), Qt::LeftButton);
        MenuExec::setHook({});
        EXPECT_EQ(offered, (QStringList{"今天", "昨天", "前天", "-", "最近七天", "最近一个月", "-", "所有时间"}));
        EXPECT_EQ(box(1)->Text(), QString::fromUtf8(c.from));
        EXPECT_EQ(box(2)->Text(), QString::fromUtf8(c.to));
        EXPECT_EQ(ids(), c.expected);
    }
}

// The display options of the tools menu: the rows they keep, the words of the count, the check
// mark of the option in force, and the editor told to ask the states again.
TEST_P(Qx_SListTest, DisplayOptionsNarrowTheList)
{
    struct Case
    {
        const char* key;
        const char* caption;
        Ids expected;
        const char* count;
    };
    const Case cases[] = {
        {"display01", "只显示未审核记录", {"101"}, "未审核单据 符合条件共1条记录"},
        {"display02", "只显示已审核记录", {"104", "102"}, "已审核单据 符合条件共2条记录"},
        {"display05", "只显示未结算记录", {"103", "102", "101"}, "不包括已结算单据  符合条件共3条记录"},
        {"displayall", "显示全部记录", {"104", "103", "102", "101"}, "符合条件共4条记录"},
    };
    loadedList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QSignalSpy refreshed(&list(), &Qx_S::FormRefreshed);
        EXPECT_FALSE(list().Action(QString::fromLatin1(c.key)));
        EXPECT_EQ(ids(), c.expected);
        EXPECT_EQ(list().recordCount()->text(), QString::fromUtf8(c.count));
        ASSERT_EQ(refreshed.size(), 1);

        std::unique_ptr<ToolMenu> menu(list().Tools());
        ASSERT_EQ(menu->Count(), 1);
        EXPECT_EQ(menu->Item(1)->Caption(), QStringLiteral("记录显示选项..."));
        ToolMenu* choices = menu->Item(1)->SubItems();
        QStringList checked;
        QStringList keys;
        for (int i = 1; i <= choices->Count(); ++i) {
            keys << choices->Item(i)->Key();
            if (choices->Item(i)->Checked())
                checked << choices->Item(i)->Caption();
        }
        EXPECT_EQ(keys, (QStringList{"displayall", "display05", "display01", "display02"}));
        EXPECT_EQ(checked, QStringList{QString::fromUtf8(c.caption)});
    }
    EXPECT_FALSE(list().Action(QStringLiteral("display99")));
    EXPECT_EQ(list().displayOption(), 0);
}

// The editor's first Refresh only arms the list; the restored state loads it. Restored before
// any Refresh, the list loads all the same. Filters and the display option come back.
TEST_P(Qx_SListTest, FirstRefreshAndFormState)
{
    openList();
    list().Refresh();
    EXPECT_TRUE(ids().isEmpty());
    list().DoGetFormStatus();
    EXPECT_EQ(ids().size(), 4);

    box(4)->setText(QStringLiteral("粤B2002"));
    list().Action(QStringLiteral("display02"));
    EXPECT_EQ(ids(), (Ids{"104", "102"}));
    list().DoSaveFormStatus();
    list().Clear();

    openList();
    EXPECT_TRUE(ids().isEmpty());
    list().DoGetFormStatus();  // before any Refresh
    EXPECT_EQ(box(4)->Text(), QStringLiteral("粤B2002"));
    EXPECT_EQ(list().displayOption(), 2);
    EXPECT_EQ(ids(), (Ids{"104", "102"}));
    exec(QStringLiteral("UPDATE qxdj SET 车牌ID = 2, smark = '02' WHERE 单据ID = 101"));
    list().Refresh();  // a later Refresh reloads
    EXPECT_EQ(ids(), (Ids{"104", "102", "101"}));
}

// The stored scheme of the list program colours the rows by their status and makes the legend;
// a status changed by the editor recolours that row.
TEST_P(Qx_SListTest, RowsTakeTheColoursOfTheStoredScheme)
{
    loadedList();
    const QStringList legend{"已审核", "已结算", "已出厂", "作废"};
    ASSERT_EQ(list().legend()->count(), legend.size());
    for (int i = 1; i <= legend.size(); ++i)
        EXPECT_EQ(list().legend()->lblSign(i)->text(), legend.at(i - 1));

    auto fore = [this](const char* id) {
        return grid()->Cell(VSFlexGrid::CellForeColor, rowOf(QString::fromLatin1(id)), 3).toLongLong();
    };
    EXPECT_EQ(fore("102"), 192 * 65536);  // 已审核: 0,0,192
    EXPECT_EQ(fore("103"), 255);          // 作废
    EXPECT_EQ(fore("101"), qint64(grid()->ForeColor()));  // 填单: no rule

    exec(QStringLiteral("UPDATE qxdj SET status = '作废' WHERE 单据ID = 102"));
    selectRow(QStringLiteral("102"));
    EXPECT_FALSE(list().DoSetStatus(QStringLiteral("change"), true));
    EXPECT_EQ(cell("102", Qx_S::ColStatus), QStringLiteral("作废"));
    EXPECT_EQ(fore("102"), 255);
    EXPECT_EQ(grid()->SelectionMode(), VSFlexGrid::SelectionByRow);
}

// The print hook writes the current order's print data into temp/selfPrint/n<program>.txt; an
// empty list names the file and writes nothing.
TEST_P(Qx_SListTest, PrintsTheCurrentOrder)
{
    loadedList();
    selectRow(QStringLiteral("102"));
    EXPECT_FALSE(list().DoPrint(false));
    const QString path = list().ReturnPrintName();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/temp/selfPrint/n500004.txt"))) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("WX102")));
    file.close();
    QFile::remove(path);

    box(4)->setText(QStringLiteral("无此车牌"));
    list().LoadData();
    EXPECT_FALSE(list().DoPrint(true));
    EXPECT_EQ(list().ReturnPrintName(), path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(list().GetID(), 0);
}

// A picture of the list for a person to look at: written only when GARAGEDESK_SCREENSHOT_DIR
// names a folder (run under a real display server such as Xvfb).
TEST_P(Qx_SListTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty() || isPg())
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    loadedList();
    selectRow(QStringLiteral("101"));
    list().lines()->selectTab(QStringLiteral("pj"));
    list().resize(1180, 640);
    QApplication::processEvents();
    EXPECT_TRUE(list().grab().save(folder + QStringLiteral("/repair-order-list.png")));
}

GD_INSTANTIATE_DB_TEST(Qx_SListTest);
GD_INSTANTIATE_DB_TEST(Qx_SLostDatabaseTest);

} // namespace

#include "Qx_SListTest.moc"
