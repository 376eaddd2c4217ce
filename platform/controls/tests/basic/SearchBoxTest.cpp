#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "VSFlexGrid.h"

#include "ConnectionSettings.h"
#include "Database.h"
#include "Recordset.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QStringList kTitles{QStringLiteral("项目编号"), QStringLiteral("项目名称"), QStringLiteral("工艺"),
                          QStringLiteral("数量")};

QStandardItemModel* titledModel(QObject* parent)
{
    auto* model = new QStandardItemModel(2, int(kTitles.size()), parent);
    model->setHorizontalHeaderLabels(kTitles);
    return model;
}

QStringList captionsOf(const SearchBinding& b)
{
    QStringList captions;
    for (const SearchField* f : b.Fields())
        captions << f->Caption();
    return captions;
}

QList<int> checkedColumns(const SearchBox& box)
{
    QList<int> columns;
    for (const SearchField* f : box.SearchFields())
        columns << f->Column();
    return columns;
}

}  // namespace

// The forms bind the box to their list grid, to a plain view, or to a widget that wraps one (the
// line grid); every kind must offer one field per column, titled as the column is.
TEST(SearchBoxBinding, OffersOneFieldPerColumnOfEveryKindOfGrid)
{
    QWidget owner;
    struct Case
    {
        const char* name;
        std::function<QObject*()> make;
    };
    const std::vector<Case> cases{
        {"model", [&] { return titledModel(&owner); }},
        {"view", [&] { auto* v = new QTableView(&owner); v->setModel(titledModel(v)); return v; }},
        {"wrapped view", [&] {
             auto* w = new QWidget(&owner);
             auto* v = new QTableView(w);
             v->setModel(titledModel(v));
             return w;
         }},
        {"list grid", [&] {
             auto* g = new VSFlexGrid(&owner);
             g->setCols(int(kTitles.size()));
             g->setFixedRows(1);
             for (int c = 0; c < kTitles.size(); ++c)
                 g->setTextMatrix(0, c, kTitles.at(c) + QStringLiteral("   "));
             return g;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchBox box;
        ASSERT_TRUE(box.Binding()->Bind(c.make()));
        EXPECT_EQ(captionsOf(*box.Binding()), kTitles);
        EXPECT_EQ(box.Binding()->Field(4)->Column(), 3);
        EXPECT_TRUE(box.SearchFields().isEmpty());
    }
}

TEST(SearchBoxBinding, RefusesWhatIsNoGridAndKeepsItsFields)
{
    QWidget owner;
    SearchBox box;
    ASSERT_TRUE(box.Binding()->Bind(titledModel(&owner)));
    box.Binding()->Field(2)->setChecked(true);
    EXPECT_FALSE(box.Binding()->Bind(new QLabel(&owner)));
    EXPECT_FALSE(box.Binding()->Bind(nullptr));
    EXPECT_EQ(box.Binding()->FieldCount(), 4);
    EXPECT_EQ(checkedColumns(box), QList<int>{1});
    EXPECT_EQ(box.Binding()->Field(0), nullptr);
    EXPECT_EQ(box.Binding()->Field(5), nullptr);
}

// What a layout file keeps is the user's choice of fields; the next opening rebinds, ticks the
// form's defaults and then hands the saved text back.
TEST(SearchBoxStatus, RestoresTheCheckedFieldsAndIgnoresWhatItCannotRead)
{
    QWidget owner;
    QStandardItemModel* model = titledModel(&owner);
    SearchBox saved;
    saved.Binding()->Bind(model);
    saved.Binding()->Field(1)->setChecked(true);
    saved.Binding()->Field(3)->setChecked(true);
    const QString status = saved.SaveStatus();

    struct Case
    {
        QString status;
        QList<int> columns;
    };
    const std::vector<Case> cases{
        {status, {0, 2}},
        {QStringLiteral("fields=4"), {3}},
        {QStringLiteral("Fields="), {}},
        {QStringLiteral("Fields=2,9,0"), {1}},  // numbers the grid does not have are dropped
        {QString(), {0, 1}},                    // nothing saved yet: the defaults stay
        {QStringLiteral("1,3"), {0, 1}},
        {QStringLiteral("Fields=1,x"), {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        SearchBox box;
        box.Binding()->Bind(model);
        box.Binding()->Field(1)->setChecked(true);
        box.Binding()->Field(2)->setChecked(true);
        box.GetStatus(c.status);
        EXPECT_EQ(checkedColumns(box), c.columns);
    }
}

TEST(SearchBoxFieldMenu, TicksTheFieldTheUserChooses)
{
    QWidget owner;
    SearchBox box;
    box.Binding()->Bind(titledModel(&owner));
    box.Binding()->Field(1)->setChecked(true);
    box.showFieldMenu();
    const QList<QAction*> actions = box.fieldMenu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions.at(1)->text(), kTitles.at(1));
    EXPECT_TRUE(actions.at(0)->isChecked());
    actions.at(2)->trigger();
    actions.at(0)->trigger();
    box.fieldMenu()->hide();
    EXPECT_EQ(checkedColumns(box), QList<int>{2});
}

class SearchBoxEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box.show();
        box.editor()->setFocus();
    }
    SearchBox box;
    QSignalSpy search{&box, &SearchBox::Search};
    QSignalSpy reset{&box, &SearchBox::Reset};
};

TEST_F(SearchBoxEvents, TypingSearchesOnceTheTypingPauses)
{
    ASSERT_TRUE(box.setSettings(1, QStringLiteral("50")));
    box.setFilter(true);
    QTest::keyClicks(box.editor(), QStringLiteral("ab"));
    EXPECT_EQ(search.count(), 0);
    ASSERT_TRUE(search.wait(2000));
    ASSERT_EQ(search.count(), 1);
    EXPECT_EQ(search.at(0).at(0).toString(), QStringLiteral("ab"));
    EXPECT_TRUE(search.at(0).at(1).toBool());
}

TEST_F(SearchBoxEvents, KeysSearchAndResetAtOnce)
{
    ASSERT_TRUE(box.setSettings(1, QStringLiteral("60000")));
    struct Case
    {
        const char* name;
        QString text;
        Qt::Key key;
        int searches;
        int resets;
        QString after;
    };
    const std::vector<Case> cases{
        {"enter searches", QStringLiteral("x'y"), Qt::Key_Return, 1, 0, QStringLiteral("x'y")},
        {"enter on nothing resets", QString(), Qt::Key_Enter, 0, 1, QString()},
        {"escape empties and resets", QStringLiteral("abc"), Qt::Key_Escape, 0, 1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.editor()->setText(c.text);
        search.clear();
        reset.clear();
        QTest::keyClick(box.editor(), c.key);
        EXPECT_EQ(search.count(), c.searches);
        EXPECT_EQ(reset.count(), c.resets);
        EXPECT_EQ(box.Text(), c.after);
    }
}

TEST_F(SearchBoxEvents, TextSetByTheProgramSearchesLikeTyping)
{
    ASSERT_TRUE(box.setSettings(1, QStringLiteral("0")));
    box.setText(QStringLiteral("维修"));
    box.setText(QString());
    ASSERT_EQ(search.count(), 1);
    EXPECT_EQ(search.at(0).at(0).toString(), QStringLiteral("维修"));
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(SearchBoxEvents, TheFormSeesKeysFirstAndMaySwallowThem)
{
    QList<int> seenUp;
    QObject::connect(&box, &SearchBox::KeyDown, &box, [](int* key, int) {
        if (*key == Qt::Key_Return || *key == Qt::Key_Down)
            *key = 0;
    });
    QObject::connect(&box, &SearchBox::KeyUp, &box, [&](int* key, int shift) {
        if (shift == int(Qt::ControlModifier))
            seenUp << *key;
    });
    box.editor()->setText(QStringLiteral("ab"));
    search.clear();
    QTest::keyClick(box.editor(), Qt::Key_Return);
    QTest::keyClick(box.editor(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(search.count(), 0);
    EXPECT_EQ(seenUp, QList<int>{Qt::Key_B});
}

TEST(SearchBoxSettings, TakesOnlyAPauseOfWholeMilliseconds)
{
    SearchBox box;
    EXPECT_EQ(box.Settings(1), QStringLiteral("500"));
    EXPECT_TRUE(box.setSettings(1, QStringLiteral(" 300 ")));
    for (const auto& [index, value] : std::vector<std::pair<int, QString>>{
             {1, QStringLiteral("-5")}, {1, QStringLiteral("abc")}, {1, QString()}, {2, QStringLiteral("1")}}) {
        EXPECT_FALSE(box.setSettings(index, value)) << index << " " << value.toStdString();
    }
    EXPECT_EQ(box.Settings(1), QStringLiteral("300"));
    EXPECT_EQ(box.Settings(2), QString());
}

// ---- the query condition, run on each backend -----------------------------------------------

namespace {

QStringList backends()
{
    QStringList list{QStringLiteral("sqlite")};
    if (!qEnvironmentVariableIsEmpty("GARAGEDESK_PG"))
        list << QStringLiteral("pgsql");
    return list;
}

const QStringList kNames{QStringLiteral("100%纯"), QStringLiteral("a_b"),   QStringLiteral("axb"),
                         QStringLiteral("it's"),  QStringLiteral("维修项目"), QStringLiteral("ABC"),
                         QStringLiteral("a\\b"),  QStringLiteral("plain")};

}  // namespace

class SearchBoxFilterOnDb : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        ConnectionSettings s;
        if (GetParam() == QLatin1String("sqlite")) {
            ASSERT_TRUE(dir.isValid());
            s.driver = QStringLiteral("sqlite");
            s.file = dir.filePath(QStringLiteral("search.db"));
            s.createIfMissing = true;
        } else {
            // Only reads: no table is made, so the server's own database serves.
            s = ConnectionSettings::fromPgEnv(qEnvironmentVariable("GARAGEDESK_PG"), QString());
        }
        ASSERT_TRUE(db.openWith(s)) << db.Errors().Description().toStdString();
    }

    // The names of kNames that the box's condition selects.
    QStringList matching(const SearchBox& box)
    {
        const SearchFilter filter = box.Filter(db.dialect(), {QStringLiteral("column1")});
        EXPECT_TRUE(filter.ok);
        QStringList rows;
        for (int i = 0; i < kNames.size(); ++i)
            rows << QStringLiteral("(?)");
        QString sql = QStringLiteral("SELECT column1 FROM (VALUES %1) AS t").arg(rows.join(QLatin1Char(',')));
        if (!filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + filter.sql;
        SqlCommand cmd = db.Command(sql);
        for (const QString& name : kNames)
            cmd.addValue(name);
        for (const QVariant& v : filter.values)
            cmd.addValue(v);
        Recordset rs = cmd.Recordset();
        EXPECT_TRUE(rs.isValid()) << db.Errors().Description().toStdString();
        QStringList found;
        for (; rs.isValid() && !rs.Eof(); rs.MoveNext())
            found << rs.Fields(0).toString();
        found.sort();
        return found;
    }

    QTemporaryDir dir;
    Database db;
};

TEST_P(SearchBoxFilterOnDb, TypedTextIsMatchedLiterallyIgnoringCase)
{
    struct Case
    {
        QString typed;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {QStringLiteral("%"), {QStringLiteral("100%纯")}},
        {QStringLiteral("_"), {QStringLiteral("a_b")}},
        {QStringLiteral("a_b"), {QStringLiteral("a_b")}},
        {QStringLiteral("'"), {QStringLiteral("it's")}},
        {QStringLiteral("\\"), {QStringLiteral("a\\b")}},
        {QStringLiteral("修项"), {QStringLiteral("维修项目")}},
        {QStringLiteral("abc"), {QStringLiteral("ABC")}},
        {QStringLiteral("x' OR '1'='1"), {}},
        {QString(), [] { QStringList all = kNames; all.sort(); return all; }()},
    };
    SearchBox box;
    box.setSettings(1, QStringLiteral("60000"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        box.setText(c.typed);
        EXPECT_EQ(matching(box), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Db, SearchBoxFilterOnDb, ::testing::ValuesIn(backends()),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(SearchBoxFilter, RefusesColumnsThatAreNoPlainNames)
{
    Database db;
    QTemporaryDir dir;
    ConnectionSettings s;
    s.driver = QStringLiteral("sqlite");
    s.file = dir.filePath(QStringLiteral("f.db"));
    s.createIfMissing = true;
    ASSERT_TRUE(db.openWith(s));
    SearchBox box;
    box.setText(QStringLiteral("x"));
    for (const QStringList& columns : std::vector<QStringList>{
             {}, {QString()}, {QStringLiteral("a b")}, {QStringLiteral("name; DROP TABLE t")},
             {QStringLiteral("a.b.c")}, {QStringLiteral("物品编码"), QStringLiteral("1x")}}) {
        SCOPED_TRACE(columns.join(QLatin1Char('|')).toStdString());
        const SearchFilter f = box.Filter(db.dialect(), columns);
        EXPECT_FALSE(f.ok);
        EXPECT_TRUE(f.sql.isEmpty());
    }
    const SearchFilter f = box.Filter(db.dialect(), {QStringLiteral("A.物品编码"), QStringLiteral("物品名称")});
    EXPECT_TRUE(f.ok);
    EXPECT_EQ(f.values.size(), 2);
    EXPECT_EQ(f.sql.count(QLatin1Char('?')), 2);
}
