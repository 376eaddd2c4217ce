/*
 * Tests a search box that binds to a grid, offers its columns as fields to tick, and raises Search
 * or Reset from typing, keys or text set by code. Field numbers count from 1 while columns count
 * from 0, so the status and menu tests tick by number and read back columns. The event tests share
 * a fixture that shows the box and spies on both signals. Setting 1 is the typing pause in
 * milliseconds, and the tests pick it either to let the pause end or to keep it out of the way.
 */
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "VSFlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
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

// SearchFields holds just the ticked fields, so with fields 1 and 3 ticked this gives {0, 2}.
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
        // Called inside the loop, so each grid is made just before it is bound. The parent given
        // to it, owner, deletes it at the end of the test.
        std::function<QObject*()> make;
    };
    const std::vector<Case> cases{
        {"model", [&] { return titledModel(&owner); }},
        {"view", [&] { auto* v = new QTableView(&owner); v->setModel(titledModel(v)); return v; }},
        {"wrapped view", [&] {
             // Bind gets only the outer widget and has to find the view inside it.
             auto* w = new QWidget(&owner);
             auto* v = new QTableView(w);
             v->setModel(titledModel(v));
             return w;
         }},
        {"list grid", [&] {
             // The titles of this grid are cells of its fixed row 0. They are padded with trailing
             // spaces, which the field captions must not keep.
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
        // The fourth field stands for column 3, and binding alone ticks nothing.
        EXPECT_EQ(box.Binding()->Field(4)->Column(), 3);
        EXPECT_TRUE(box.SearchFields().isEmpty());
    }
}

TEST(SearchBoxBinding, RefusesWhatIsNoGridAndKeepsItsFields)
{
    QWidget owner;
    SearchBox box;
    ASSERT_TRUE(box.Binding()->Bind(titledModel(&owner)));
    // Ticked before the refused binds, to show that a refusal keeps the ticks as well as the
    // fields.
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
    // Fields 1 and 3 are saved here and must come back as columns 0 and 2 in another box bound to
    // the same model.
    const QString status = saved.SaveStatus();

    struct Case
    {
        QString status;
        QList<int> columns;
    };
    // The defaults ticked in the loop are columns 0 and 1, so {0, 1} means the text was ignored as
    // a whole: it was empty, lacked the prefix or held something that is no number. An empty list
    // after the prefix is readable and clears the ticks. The prefix is matched without regard to
    // case.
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
        // Comes after the defaults are ticked, because a readable text must replace them rather
        // than add to them: field 4 alone gives {3}, not {0, 1, 3}.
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
    // Triggering an entry toggles it: field 3 goes on and field 1 goes off, which leaves column 2
    // alone.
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
    // The spies are declared after box because members are built in order of declaration and each
    // spy connects to box as it is built.
    QSignalSpy search{&box, &SearchBox::Search};
    QSignalSpy reset{&box, &SearchBox::Reset};
};

TEST_F(SearchBoxEvents, TypingSearchesOnceTheTypingPauses)
{
    // A pause of 50 ms keeps the test short. Right after the keys the count must still be 0; then
    // one Search carries the whole text and the filter flag, not one Search for each letter.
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
    // A pause of a minute cannot end during the test, so the signals counted come from the key
    // itself.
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
        // Cleared after the text is set, so that only what the key raises is counted.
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
    // With a pause of 0 the search must come from within setText, as no events are processed
    // before the counts are read. Emptying the text then raises Reset instead of a second Search.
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
    // The handler gets the key by pointer, and setting it to 0 swallows it. Return therefore must
    // not start a search.
    QObject::connect(&box, &SearchBox::KeyDown, &box, [](int* key, int) {
        if (*key == Qt::Key_Return || *key == Qt::Key_Down)
            *key = 0;
    });
    // Keeping only keys released with Control held leaves out the Return above and records B.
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
    // 500 is the pause of a box that was never set. The spaces around 300 are accepted, and the
    // value reads back without them.
    EXPECT_EQ(box.Settings(1), QStringLiteral("500"));
    EXPECT_TRUE(box.setSettings(1, QStringLiteral(" 300 ")));
    // A negative, non-numeric or empty pause is refused, and so is index 2. The last good value,
    // 300, must survive all four attempts.
    for (const auto& [index, value] : std::vector<std::pair<int, QString>>{
             {1, QStringLiteral("-5")}, {1, QStringLiteral("abc")}, {1, QString()}, {2, QStringLiteral("1")}}) {
        EXPECT_FALSE(box.setSettings(index, value)) << index << " " << value.toStdString();
    }
    EXPECT_EQ(box.Settings(1), QStringLiteral("300"));
    EXPECT_EQ(box.Settings(2), QString());
}
