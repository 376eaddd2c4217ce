/*
 * Runs the editor's find and filter commands with scripted answers to their modal dialogs, then
 * checks what criteria reach the test form and which rows a search with them finds. An answer has
 * to be registered before the command that opens its dialog, because the command runs the dialog
 * to its end before it returns. From there the criteria go to the form as one array, read back
 * through `form()->received()`, while the calls made and the ids found collect in the shared
 * `TestJournal`. The tests at the end need no database and feed such arrays straight to
 * `FindCriteria::read`.
 */
#include "OeditFixture.h"
#include "TestForms.h"

#include "FindCriteria.h"
#include "OpenMode.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// One criterion of the array as a form reads it: { value, "field op" }.
QVariantList entry(const QVariant& criteria, int kind, int row)
{
    // `value()` yields an empty variant for an index out of range, so a missing kind or row comes
    // back as an empty list and fails the comparison instead of stopping the test program.
    return criteria.toList().value(kind).toList().value(row).toList();
}

// An absent kind and an empty one both count as 0, also when the form received no array at all.
int rowsOf(const QVariant& criteria, int kind) { return int(criteria.toList().value(kind).toList().size()); }

// Two usable fields and one whose name is a condition rather than a column. The third is there to
// be dropped, so dialogs built from this list should offer two captions.
QVariantList declaredFields()
{
    return {QVariantMap{{"field", "plate"}, {"caption", "车牌号"}},
            QVariantMap{{"field", "price"}, {"caption", "金额"}, {"type", "number"}},
            QVariantMap{{"field", "plate or 1=1"}, {"caption", "不是列名"}}};
}

QStringList captionsOf(QComboBox* box)
{
    // A combo box that was not found gives an empty list, which then fails the caller's
    // comparison.
    QStringList captions;
    for (int i = 0; box && i < box->count(); ++i)
        captions << box->itemText(i);
    return captions;
}

// Fixture that fills in the find and filter dialogs by the object names of their widgets. The
// helpers only queue an answer; nothing happens until a command opens a dialog.
class EditorFindTest : public OeditTest
{
protected:
    // Answers the next find dialog: the field and comparison by caption, the text, then find.
    void answerFind(const QString& field, const QString& op, const QString& text, QStringList* offered = nullptr)
    {
        // Captured by value because the lambda runs after this helper has returned. Only the
        // pointer `offered` is copied, so the list behind it must live until the command has run.
        dialogs.onModal([=](QWidget* window) {
            auto* fieldBox = window->findChild<QComboBox*>(QStringLiteral("cboField"));
            auto* opBox = window->findChild<QComboBox*>(QStringLiteral("cboOperator"));
            // A failed assertion here leaves only the lambda, not the test; the dialog is then
            // left without a click.
            ASSERT_TRUE(fieldBox && opBox);
            if (offered)
                *offered = captionsOf(fieldBox);
            fieldBox->setCurrentText(field);
            opBox->setCurrentText(op);
            window->findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(text);
            window->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
        });
    }

    // Answers the next filter dialog with one row (row 0), or clears it when `text` is empty.
    void answerFilter(const QString& field, const QString& op, const QString& text)
    {
        // An empty `text` selects clearing, whatever `field` and `op` hold. Both ways end in
        // cmdOK, since clearing the rows takes effect only once the dialog is confirmed.
        dialogs.onModal([=](QWidget* window) {
            if (text.isEmpty()) {
                window->findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
            } else {
                // The number in brackets is the dialog's row; row 0 is the first criterion in the
                // array the form receives.
                window->findChild<QComboBox*>(QStringLiteral("cboField(0)"))->setCurrentText(field);
                window->findChild<QComboBox*>(QStringLiteral("cboOperator(0)"))->setCurrentText(op);
                window->findChild<QLineEdit*>(QStringLiteral("txtValue(0)"))->setText(text);
            }
            window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
    }

    void cancelNextDialog()
    {
        // Rejecting the dialog directly stands for every way of leaving it without confirming, and
        // does not depend on a cancel button.
        dialogs.onModal([](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); });
    }

    // Counts whole entries, so "FindNext" or "found:1" does not add to "Find". The count runs from
    // the last time the journal was cleared.
    int calls(const QString& name) const { return int(TestJournal::calls().count(name)); }

    // edtest_plates, which the test form searches with the shared reader.
    void createPlates()
    {
        // `Execute` is checked for 0 or more here, as creating a table affects no rows, and for
        // exactly 1 at each insert below.
        ASSERT_GE(db().Command(QStringLiteral("CREATE TABLE edtest_plates (id integer, plate varchar(40), price numeric(18,4))"))
                      .Execute(),
                  0)
            << db().Errors().Description().toStdString();
        // Chosen so that a mistake in quoting shows in the ids. For the typed text '50%_ only rows
        // 1 and 3 hold it literally. Row 4 would match as well if % and _ worked as wildcards, and
        // row 2, which has no quote, if the quote were also lost on the way.
        const struct
        {
            int id;
            const char* plate;
            double price;
        } rows[] = {{1, "京A'50%_1", 80}, {2, "京A50x1", 120}, {3, "京B'50%_1", 1300}, {4, "京A'50ab1", 90}};
        for (const auto& row : rows) {
            ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO edtest_plates (id, plate, price) VALUES (:id, :plate, :price)"))
                          .bind(QStringLiteral("id"), row.id)
                          .bind(QStringLiteral("plate"), QString::fromUtf8(row.plate))
                          .bind(QStringLiteral("price"), row.price)
                          .Execute(),
                      1)
                << db().Errors().Description().toStdString();
        }
    }
};

// Follows one editor through several commands in a row, because find and filter criteria are kept
// side by side: each command replaces its own kind and hands the form both.
TEST_P(EditorFindTest, ToolbarFindAndFilterHandTheFormBothKindsOfCriteria)
{
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    // Set after the form is open, which is enough because the fields are looked up when a command
    // runs.
    form()->setProperty("findFields", declaredFields());

    QStringList offered;
    // Left open, the dialog closes as if cancelled: nothing reaches the form.
    dialogs.onModal([](QWidget* window) { keepPicture(window, "oedit-find"); });
    editor->action("find")->trigger();
    answerFind(QStringLiteral("金额"), QStringLiteral("大于等于"), QStringLiteral("1,200"), &offered);
    editor->action("find")->trigger();
    EXPECT_EQ(offered, (QStringList{"车牌号", "金额"})) << "a field that is no column name is not offered";
    // One call after two triggers: the dialog that was only pictured did not reach the form.
    ASSERT_EQ(calls("Find"), 1);
    QVariant got = form()->received();
    EXPECT_EQ(rowsOf(got, FindCriteria::FilterKind), 0);
    ASSERT_EQ(rowsOf(got, FindCriteria::FindKind), 1);
    // The typed "1,200" arrives as the number 1200.0, with its separator gone, and the comparison
    // follows the column name directly: "price>=". Index 1 is the find kind, index 0 the filter
    // kind.
    EXPECT_EQ(entry(got, 1, 0), (QVariantList{1200.0, QStringLiteral("price>=")}));

    answerFilter(QStringLiteral("车牌号"), QStringLiteral("包含"), QStringLiteral("京A"));
    editor->action("filter")->trigger();
    ASSERT_EQ(calls("Filter"), 1);
    got = form()->received();
    EXPECT_EQ(entry(got, 0, 0), (QVariantList{QStringLiteral("京A"), QStringLiteral("plate like")}));
    EXPECT_EQ(entry(got, 1, 0), (QVariantList{1200.0, QStringLiteral("price>=")})) << "the find is kept";

    // The next find starts from the last one and carries the filter in force.
    QString shownText;
    QString shownField;
    // Capturing by reference works here because the dialog is answered inside the `trigger()`
    // below, while both strings are still in scope. Only the comparison is changed, so field and
    // value in the result must come from what the dialog already showed.
    dialogs.onModal([&](QWidget* window) {
        shownText = window->findChild<QLineEdit*>(QStringLiteral("txtFind"))->text();
        shownField = window->findChild<QComboBox*>(QStringLiteral("cboField"))->currentText();
        window->findChild<QComboBox*>(QStringLiteral("cboOperator"))->setCurrentText(QStringLiteral("等于"));
        window->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
    });
    editor->action("find")->trigger();
    // Shown without the separator: the dialog is filled from the stored number 1200, not from the
    // text typed earlier.
    EXPECT_EQ(shownText, QStringLiteral("1200"));
    EXPECT_EQ(shownField, QStringLiteral("金额"));
    got = form()->received();
    EXPECT_EQ(entry(got, 1, 0), (QVariantList{1200.0, QStringLiteral("price=")}));
    EXPECT_EQ(entry(got, 0, 0), (QVariantList{QStringLiteral("京A"), QStringLiteral("plate like")}));

    // Confirming an empty filter lifts it; the find stays.
    answerFilter(QString(), QString(), QString());
    editor->action("filter")->trigger();
    got = form()->received();
    EXPECT_EQ(rowsOf(got, FindCriteria::FilterKind), 0);
    EXPECT_EQ(rowsOf(got, FindCriteria::FindKind), 1);
}

// Covers the ways a dialog can end without a usable criterion. `runCommand` reports false for
// them, and the counts at the end show that no call slipped through.
TEST_P(EditorFindTest, CancelOrAValueOfTheWrongTypeCallsNothing)
{
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    form()->setProperty("findFields", declaredFields());
    TestJournal::calls().clear();

    cancelNextDialog();
    EXPECT_FALSE(editor->runCommand("find"));
    cancelNextDialog();
    EXPECT_FALSE(editor->runCommand("filter"));
    // An empty find text is nothing to find.
    answerFind(QStringLiteral("车牌号"), QStringLiteral("包含"), QString());
    EXPECT_FALSE(editor->runCommand("find"));
    // Compared as a number, a number field refuses a word and keeps asking ("包含" looks at its
    // text and takes any); cancelling then still calls nothing.
    bool stayedOpen = false;
    dialogs.onModal([&](QWidget* window) {
        window->findChild<QComboBox*>(QStringLiteral("cboField"))->setCurrentText(QStringLiteral("金额"));
        window->findChild<QComboBox*>(QStringLiteral("cboOperator"))->setCurrentText(QStringLiteral("等于"));
        window->findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(QStringLiteral("五"));
        window->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
        // The result becomes Accepted only when the dialog accepts the input, so any other value
        // right after the click means it refused. The cancel that follows is what ends the dialog.
        stayedOpen = qobject_cast<QDialog*>(window)->result() != QDialog::Accepted;
        window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    EXPECT_FALSE(editor->runCommand("find"));
    EXPECT_TRUE(stayedOpen);
    // Exactly one message: the refusal comes from the find click, and cancelling does not check
    // the value again.
    EXPECT_EQ(dialogs.texts().filter(QStringLiteral("应填写数字")).size(), 1);

    EXPECT_EQ(calls("Find"), 0);
    EXPECT_EQ(calls("Filter"), 0);
    EXPECT_EQ(calls("FindNext"), 0);
}

// When the form declares no fields, they are taken from its grid: the column key is the field name
// and the title its caption. The commands are raised through the form's own `Command` signal
// instead of the toolbar.
TEST_P(EditorFindTest, ListCommandsOfferTheColumnsOfTheListGrid)
{
    ASSERT_TRUE(open(ListProgram, 0, OpenModePlain));
    // The form is the grid's parent, so it owns the grid and deletes it.
    auto* grid = new VSFlexGrid(form());
    grid->setRows(2);
    grid->setCols(8);
    // One column for each rule. The key "remark; drop table x" is no column name, "id" is hidden,
    // and "owner" has no title, so its key serves as the caption. The loop below runs to 8, so it
    // has to change together with this table and `setCols`.
    const struct
    {
        const char* caption;
        const char* key;
        int dataType;
        bool hidden;
    } columns[] = {
        {"", "", 8, false},  // the fixed column
        {"车牌号", "plate", 8, false},
        {"金额", "price", 5, false},
        {"备注", "remark; drop table x", 8, false},
        {"编号", "id", 3, true},
        {"", "owner", 8, false},
        {"车主电话", "", 8, false},   // a title that is a column name is the field
        {"单价(元)", "", 5, false},   // one that is not is offered only with a key
    };
    for (int col = 0; col < 8; ++col) {
        grid->setTextMatrix(0, col, QString::fromUtf8(columns[col].caption));
        grid->setColKey(col, QString::fromUtf8(columns[col].key));
        grid->setColDataType(col, columns[col].dataType);
        grid->setColHidden(col, columns[col].hidden);
    }
    grid->setFixedCols(1);

    bool cancel = false;
    QStringList offered;
    answerFind(QStringLiteral("owner"), QStringLiteral("等于"), QStringLiteral("张三"), &offered);
    emit form()->Command("find", QVariant(), ListProgram, &cancel);
    // Four of the eight columns remain, in grid order. The fixed column, the hidden one, the one
    // with the unusable key and 单价(元), whose title cannot serve as a name, are left out.
    EXPECT_EQ(offered, (QStringList{"车牌号", "金额", "owner", "车主电话"}));
    ASSERT_EQ(calls("Find"), 1);
    EXPECT_EQ(entry(form()->received(), 1, 0), (QVariantList{QStringLiteral("张三"), QStringLiteral("owner=")}));

    QStringList filterOffered;
    dialogs.onModal([&](QWidget* window) {
        filterOffered = captionsOf(window->findChild<QComboBox*>(QStringLiteral("cboField(0)")));
        window->findChild<QComboBox*>(QStringLiteral("cboField(0)"))->setCurrentText(QStringLiteral("金额"));
        window->findChild<QComboBox*>(QStringLiteral("cboOperator(0)"))->setCurrentText(QStringLiteral("小于"));
        window->findChild<QLineEdit*>(QStringLiteral("txtValue(0)"))->setText(QStringLiteral("50"));
        window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    emit form()->Command("filter", QVariant(), ListProgram, &cancel);
    EXPECT_EQ(filterOffered, offered);
    ASSERT_EQ(calls("Filter"), 1);
    // The 金额 column compares as a number, so "50" becomes 50.0, while the owner value in the find
    // kind stays text.
    EXPECT_EQ(entry(form()->received(), 0, 0), (QVariantList{50.0, QStringLiteral("price<")}));
    EXPECT_EQ(entry(form()->received(), 1, 0), (QVariantList{QStringLiteral("张三"), QStringLiteral("owner=")}));

    // Fields the form names win over its grid.
    form()->setProperty("findFields", declaredFields());
    // `offered` is overwritten with the new list; owner and 车主电话 vanish from it although the grid
    // is still there.
    answerFind(QStringLiteral("车牌号"), QStringLiteral("包含"), QStringLiteral("京"), &offered);
    emit form()->Command("find", QVariant(), ListProgram, &cancel);
    EXPECT_EQ(offered, (QStringList{"车牌号", "金额"}));
}

// Separates two cases that look alike: a form that says nothing about its fields is called and
// searches by itself, whereas one that declares an empty list gets a message and no call.
TEST_P(EditorFindTest, WithoutFieldsTheFormSearchesItselfUnlessItNamedNone)
{
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    auto* grid = new VSFlexGrid(form());  // a grid without keys or titles names no field
    grid->setCols(3);
    TestJournal::calls().clear();

    // No answer is queued, as no dialog should open.
    editor->runCommand("find");
    editor->runCommand("filter");
    EXPECT_EQ(calls("Find"), 1);
    EXPECT_EQ(calls("Filter"), 1);
    EXPECT_FALSE(form()->received().isValid()) << "called without criteria";

    // An empty list is a declaration too, and differs from leaving the property unset.
    form()->setProperty("findFields", QVariantList{});
    EXPECT_FALSE(editor->runCommand("find"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("当前窗体没有可以查找的字段！"));
    EXPECT_FALSE(editor->runCommand("filter"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("当前窗体没有可以过滤的字段！"));
    // Still 1 from the calls made before the empty list was set.
    EXPECT_EQ(calls("Find"), 1);
    EXPECT_EQ(calls("Filter"), 1);
    for (const ShownDialog& shown : dialogs.shown())
        EXPECT_NE(shown.kind, ShownDialog::ModalWindow) << "no dialog without fields";
}

TEST_P(EditorFindTest, FindNextGoesOnFromTheLastFindOrAsksForOne)
{
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    form()->setProperty("findFields", declaredFields());
    TestJournal::calls().clear();

    // With no find to continue from, findnext opens the find dialog; cancelling that must call
    // neither Find nor FindNext.
    cancelNextDialog();
    EXPECT_FALSE(editor->runCommand("findnext"));
    EXPECT_EQ(calls("FindNext"), 0);
    EXPECT_EQ(calls("Find"), 0);

    answerFind(QStringLiteral("车牌号"), QStringLiteral("包含"), QStringLiteral("京"));
    EXPECT_TRUE(editor->runCommand("find"));
    bool cancel = false;
    emit form()->Command("FindNext", QVariant(), EntryProgram, &cancel);
    // Only the last two entries are compared, which shows that FindNext went straight on after the
    // find without a second Find between them.
    EXPECT_EQ(TestJournal::calls().mid(TestJournal::calls().size() - 2), (QStringList{"Find", "FindNext"}));
}

// What the user typed reaches the form as typed, and a form that reads the array with the shared
// reader finds exactly those rows on either database: quotes, % and _ are plain characters.
TEST_P(EditorFindTest, TypedQuotesAndWildcardsReachTheFormUnchangedAndMatchThemselves)
{
    // An assertion that fails inside a helper only leaves the helper; this wrapper stops the test
    // as well, so it does not go on without its rows.
    ASSERT_NO_FATAL_FAILURE(createPlates());
    // Makes the form search edtest_plates with the criteria it receives and note the matching ids
    // in the journal as "found:" plus a list.
    TestForm::script().searchPlates = true;
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    form()->setProperty("findFields", declaredFields());

    const QString typed = QStringLiteral("'50%_");
    answerFind(QStringLiteral("车牌号"), QStringLiteral("包含"), typed);
    ASSERT_TRUE(editor->runCommand("find"));
    // The value carries no escaping. Making the characters literal is left to the reader's side,
    // so a form that reads the array itself sees what the user typed.
    EXPECT_EQ(entry(form()->received(), 1, 0).value(0), QVariant(typed));
    EXPECT_EQ(TestJournal::calls().last(), QStringLiteral("found:1,3"));

    answerFilter(QStringLiteral("车牌号"), QStringLiteral("等于"), QStringLiteral("京A'50%_1"));
    ASSERT_TRUE(editor->runCommand("filter"));
    EXPECT_EQ(TestJournal::calls().last(), QStringLiteral("found:1"));

    answerFilter(QStringLiteral("金额"), QStringLiteral("大于"), QStringLiteral("100"));
    ASSERT_TRUE(editor->runCommand("filter"));
    // Row 2 costs 120 but does not contain '50%_, so finding it shows that a filter search applies
    // the filter kind alone, not the find still held in the array. The plate filter is gone as
    // well, since the new one replaced it.
    EXPECT_EQ(TestJournal::calls().last(), QStringLiteral("found:2,3"));
}

// A number column is searched only with a number of its kind: what either database could not
// read as one is refused in the dialog, in the same words on both, and never reaches the form.
TEST_P(EditorFindTest, NumberColumnsAreSearchedOnlyWithNumbersOfTheirKind)
{
    ASSERT_NO_FATAL_FAILURE(createPlates());
    TestForm::script().searchPlates = true;
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    // The two types differ in what they accept: "integer" refuses 1.5, and its message asks for a
    // whole number.
    form()->setProperty("findFields", QVariantList{QVariantMap{{"field", "id"}, {"caption", "编号"}, {"type", "integer"}},
                                                   QVariantMap{{"field", "price"}, {"caption", "金额"}, {"type", "number"}}});
    // "nan" and "inf" are listed because common text-to-double conversions accept them, so a check
    // that relied on conversion alone would let them through. With 包含 the column is compared as
    // text, so "abc" is accepted and simply finds nothing: "found:" with no ids.
    const struct {
        const char* field;
        const char* op;
        const char* typed;
        const char* outcome;  // what the form found, or the refusal
    } cases[] = {
        {"编号", "等于", "abc", "“编号”应填写整数！"},
        {"编号", "等于", "1.5", "“编号”应填写整数！"},
        {"编号", "大于", "nan", "“编号”应填写整数！"},
        {"金额", "等于", "nan", "“金额”应填写数字！"},
        {"金额", "小于", "inf", "“金额”应填写数字！"},
        {"编号", "等于", "2", "found:2"},
        {"金额", "大于", "1,000", "found:3"},
        {"编号", "包含", "abc", "found:"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of Find and the last entry belong to this case
        // alone.
        TestJournal::calls().clear();
        QString refusal;
        dialogs.onModal([&](QWidget* window) {
            window->findChild<QComboBox*>(QStringLiteral("cboField"))->setCurrentText(QString::fromUtf8(c.field));
            window->findChild<QComboBox*>(QStringLiteral("cboOperator"))->setCurrentText(QString::fromUtf8(c.op));
            window->findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(QString::fromUtf8(c.typed));
            // A refusal appears as one more dialog on top of this one. Comparing the count before
            // and after the click keeps an earlier message from being taken for it.
            const int before = int(dialogs.shown().size());
            window->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
            if (int(dialogs.shown().size()) > before)
                refusal = dialogs.last().text;
            // A refused dialog stays open and has to be cancelled, or the command would not
            // return.
            if (qobject_cast<QDialog*>(window)->result() != QDialog::Accepted)
                window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        editor->runCommand("find");
        const QString outcome = QString::fromUtf8(c.outcome);
        if (outcome.startsWith(QLatin1String("found:"))) {
            EXPECT_TRUE(refusal.isEmpty()) << c.typed;
            // `value()` gives an empty string for index -1, so an empty journal fails the
            // comparison instead of reading out of range.
            EXPECT_EQ(TestJournal::calls().value(TestJournal::calls().size() - 1), outcome) << c.field << c.typed;
        } else {
            EXPECT_EQ(refusal, outcome) << c.field << c.typed;
            EXPECT_EQ(calls("Find"), 0) << c.field << c.typed;
        }
    }
}

// Runs the parameterised tests above once for each database. The tests below use plain `TEST` and
// take no part in it.
GD_INSTANTIATE_DB_TEST(EditorFindTest);

// The shared reader takes only a plain column name followed by a known comparison; anything else
// refuses the whole kind, so that nothing but a checked name reaches a statement.
TEST(FindCriteria, ReadsOnlyPlainColumnsWithKnownComparisons)
{
    // An empty `field` together with `ok` means that reading succeeds but yields no criterion.
    // `op` counts only where a criterion is expected.
    struct Case
    {
        const char* name;
        QVariant value;
        QVariant fieldText;
        bool ok;
        const char* field;
        FilterCriterion::Operator op;
    };
    // The row with an empty value carries a field text that would be refused otherwise, yet
    // reading succeeds: a criterion without a value is skipped before its field is checked.
    const Case cases[] = {
        {"equal", "京A", "车牌号=", true, "车牌号", FilterCriterion::Equal},
        {"like, any case", "京", "公司名称 LIKE", true, "公司名称", FilterCriterion::Contains},
        {"qualified", 5, "qxdj.金额>=", true, "qxdj.金额", FilterCriterion::GreaterOrEqual},
        {"not equal", "x", "a!=", true, "a", FilterCriterion::NotEqual},
        {"widened condition", "1", "1=1 or 往来ID=", false, "", FilterCriterion::Equal},
        {"quote in field", "x", "a='' or ''=", false, "", FilterCriterion::Equal},
        {"statement in field", "x", "a; drop table t; --=", false, "", FilterCriterion::Equal},
        {"subquery", "x", "(select 1) like", false, "", FilterCriterion::Equal},
        {"no comparison", "x", "车牌号", false, "", FilterCriterion::Equal},
        {"unknown comparison", "x", "车牌号 ~", false, "", FilterCriterion::Equal},
        {"no field text", "x", QVariant(), false, "", FilterCriterion::Equal},
        {"no value: left out", "", "1=1 or a=", true, "", FilterCriterion::Equal},
        {"null value: left out", QVariant(), "a=", true, "", FilterCriterion::Equal},
    };
    for (const Case& c : cases) {
        // The first, empty list is the filter kind; the row under test sits in the find kind. The
        // explicit `QVariant` keeps the row nested, as braces around a single list may be taken as
        // a copy of it, which would lose one level.
        const QVariant data = QVariantList{QVariantList{}, QVariantList{QVariant(QVariantList{c.value, c.fieldText})}};
        QList<FilterCriterion> read;
        QString error;
        EXPECT_EQ(FindCriteria::read(data, FindCriteria::FindKind, &read, &error), c.ok) << c.name;
        if (!c.ok) {
            // A refusal leaves no partial result behind and always gives a reason.
            EXPECT_TRUE(read.isEmpty()) << c.name;
            EXPECT_FALSE(error.isEmpty()) << c.name;
        } else if (*c.field) {
            ASSERT_EQ(read.size(), 1) << c.name;
            EXPECT_EQ(read[0].field, QString::fromUtf8(c.field)) << c.name;
            EXPECT_EQ(read[0].op, c.op) << c.name;
            // The value comes back as it was given, so the number 5 is not turned into text.
            EXPECT_EQ(read[0].value, c.value) << c.name;
        } else {
            EXPECT_TRUE(read.isEmpty()) << c.name;
        }
    }

    // Nothing to do, and a kind read on its own: a refused find does not stop the filter.
    QList<FilterCriterion> read;
    // Criteria that were never set count as success with nothing to search for. The error argument
    // may be left out.
    EXPECT_TRUE(FindCriteria::read(QVariant(), FindCriteria::FindKind, &read));
    EXPECT_TRUE(read.isEmpty());
    const QVariant mixed = QVariantList{QVariantList{QVariant(QVariantList{"x", "a="})},
                                        QVariantList{QVariant(QVariantList{"x", "a=1 or a="})}};
    EXPECT_TRUE(FindCriteria::read(mixed, FindCriteria::FilterKind, &read));
    EXPECT_EQ(read.size(), 1);
    EXPECT_FALSE(FindCriteria::read(mixed, FindCriteria::FindKind, &read));
}

// Checks that writing and reading the array agree, so a comparison added to the dialogs must be
// known to both `toVariant` and `read`.
TEST(FindCriteria, EveryComparisonTheDialogsOfferReadsBackAsBuilt)
{
    FindCriteria criteria;
    QList<FilterCriterion> built;
    // Relies on the operators being consecutive from `Contains` to `LessOrEqual`; one placed
    // outside that range would not be covered.
    for (int op = FilterCriterion::Contains; op <= FilterCriterion::LessOrEqual; ++op) {
        FilterCriterion c;
        c.field = QStringLiteral("车牌号");
        c.op = FilterCriterion::Operator(op);
        // Only %1 is replaced, the other % stays. Operator value 3, for instance, gives x'%_3, so
        // every criterion has its own value and a mix-up in order would show.
        c.value = QStringLiteral("x'%_%1").arg(op);
        built << c;
    }
    // Has a field but no value, so it must be missing after reading; the size check below compares
    // with `built`, which does not contain it.
    FilterCriterion empty;
    empty.field = QStringLiteral("ignored");
    criteria.setCriteria(FindCriteria::FilterKind, built + QList<FilterCriterion>{empty});
    criteria.setCriteria(FindCriteria::FindKind, built.mid(0, 1));

    QList<FilterCriterion> read;
    ASSERT_TRUE(FindCriteria::read(criteria.toVariant(), FindCriteria::FilterKind, &read));
    ASSERT_EQ(read.size(), built.size());
    for (int i = 0; i < built.size(); ++i) {
        EXPECT_EQ(read[i].field, built[i].field);
        EXPECT_EQ(read[i].op, built[i].op);
        EXPECT_EQ(read[i].value, built[i].value);
    }
    // `read` still holds the whole filter list at this point, so a size of 1 shows both that the
    // kinds stay apart and that reading replaces the earlier content.
    ASSERT_TRUE(FindCriteria::read(criteria.toVariant(), FindCriteria::FindKind, &read));
    EXPECT_EQ(read.size(), 1);
}

} // namespace
