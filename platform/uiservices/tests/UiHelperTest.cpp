/*
 * Exercises moving the focus, the find and filter dialogs, and the criteria that filtering works
 * with. The dialog tests queue handlers on a ScriptedDialogs before making the modal call, and
 * each handler fills in the fields by object name and clicks a button while that call is still
 * running. Results come back through the caller's variables, so they are checked after the call
 * returns. The remaining tests call the value reader, the text parser and the cell matcher
 * directly with tables of accepted and refused input.
 */
#include "FilterDialog.h"
#include "UiHelper.h"

#include "DialogService.h"
#include "FilterCriterion.h"
#include "ScriptedDialogs.h"
#include "jqTxt_S.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A card in tab order: a box, a disabled box, a hidden box, a label, a composite box, a last box.
class FocusForm : public QWidget
{
public:
    FocusForm()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : QList<QWidget*>{first, disabled, hidden, label, composite, last})
            layout->addWidget(w);
        first->setObjectName(QStringLiteral("first"));
        disabled->setEnabled(false);
        // An explicit hide() keeps this box hidden when the form is shown later; without it,
        // show() would make it visible along with the others.
        hidden->hide();
        composite->setObjectName(QStringLiteral("jqTxt(1)"));
        last->setObjectName(QStringLiteral("last"));
    }

    // These initialisers run before the constructor body, in the order of declaration, and Qt's
    // default tab order follows the order of creation. Moving one of these lines therefore changes
    // which control comes next.
    QLineEdit* first = new QLineEdit(this);
    QLineEdit* disabled = new QLineEdit(this);
    QLineEdit* hidden = new QLineEdit(this);
    QLabel* label = new QLabel(QStringLiteral("车牌号"), this);
    jqTxt_S* composite = new jqTxt_S(this);
    QLineEdit* last = new QLineEdit(this);
};

TEST(UiHelper, FocusNextFocusesTheControlOrTheNextOneThatTakesFocus)
{
    FocusForm form;
    // Child widgets count as visible only once their window is shown, so this has to come before
    // the focus calls.
    form.show();
    struct Case {
        QWidget* control;
        QWidget* focused;
    };
    // The composite box hands its focus to an inner widget, so that proxy is what ends up focused.
    // Starting at the disabled box, the search passes the hidden box and the label and stops at
    // the composite.
    const Case cases[] = {
        {form.first, form.first},
        {form.disabled, form.composite->focusProxy()},  // hidden and label skipped
        {form.hidden, form.composite->focusProxy()},
        {form.label, form.composite->focusProxy()},
        {form.composite, form.composite->focusProxy()},
        {form.last, form.last},
    };
    ASSERT_NE(form.composite->focusProxy(), nullptr);
    for (const Case& c : cases) {
        // Puts the focus back on the form itself, so that no case passes on focus left over from
        // the one before.
        form.setFocus();
        EXPECT_TRUE(UiHelper::FocusNext(c.control));
        // focusWidget() answers the focus remembered by the form, which does not depend on the
        // window being the active one.
        EXPECT_EQ(form.focusWidget(), c.focused) << c.control->metaObject()->className();
    }

    // With a label as the only child nothing can take the focus, and the answer is false, as it is
    // for a null control.
    QWidget empty;
    auto* only = new QLabel(QStringLiteral("无"), &empty);
    empty.show();
    EXPECT_FALSE(UiHelper::FocusNext(only));
    EXPECT_FALSE(UiHelper::FocusNext(nullptr));
}

// A value that does not suit its field is refused with a message and the dialog stays open; the
// corrected value comes back typed.
TEST(UiHelper, FilterDialogRefusesAValueOfTheWrongTypeAndKeepsAsking)
{
    ScriptedDialogs dialogs;
    // Starts false, so the test also fails if the handler never gets as far as setting it.
    bool stayedOpen = false;
    dialogs.onModal([&stayedOpen](QWidget* window) {
        auto* field = window->findChild<QComboBox*>(QStringLiteral("cboField(0)"));
        auto* op = window->findChild<QComboBox*>(QStringLiteral("cboOperator(0)"));
        auto* value = window->findChild<QLineEdit*>(QStringLiteral("txtValue(0)"));
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        // A failed ASSERT leaves only this handler, not the test around it; it keeps the lines
        // below from using a null pointer.
        ASSERT_TRUE(field && op && value && ok);
        field->setCurrentText(QStringLiteral("数量"));
        op->setCurrentText(QStringLiteral("大于等于"));
        value->setText(QStringLiteral("五"));
        ok->click();
        // Has to be read between the two clicks, because the second one accepts the dialog.
        stayedOpen = window->isVisible() && static_cast<QDialog*>(window)->result() != QDialog::Accepted;
        value->setText(QStringLiteral("5"));
        ok->click();
    });

    const QList<FilterField> fields{{QStringLiteral("名称"), QStringLiteral("名称"), FilterField::Text},
                                    {QStringLiteral("数量"), QStringLiteral("数量"), FilterField::Number}};
    QList<FilterCriterion> criteria;
    // Must succeed before criteria is looked at. Both clicks happen inside this one call.
    ASSERT_TRUE(UiHelper::ShowFilterDialog(nullptr, fields, criteria));
    EXPECT_TRUE(stayedOpen);
    int messages = 0;
    // The list also holds dialogs of other kinds, so only message boxes are counted. Exactly one
    // is expected: the first click raises it and the corrected value raises none.
    for (const ShownDialog& shown : dialogs.shown()) {
        if (shown.kind != ShownDialog::MessageBox)
            continue;
        ++messages;
        EXPECT_EQ(shown.text, QStringLiteral("“数量”应填写数字！"));
        EXPECT_EQ(shown.title, QStringLiteral("过滤"));
        EXPECT_EQ(shown.icon, int(DialogService::Exclamation));
    }
    EXPECT_EQ(messages, 1);
    ASSERT_EQ(criteria.size(), 1);
    EXPECT_EQ(criteria[0].field, QStringLiteral("数量"));
    // The index counts from 0 in the fields list, where this field is the second.
    EXPECT_EQ(criteria[0].fieldIndex, 1);
    EXPECT_EQ(criteria[0].op, FilterCriterion::GreaterOrEqual);
    EXPECT_EQ(criteria[0].value, QVariant(5.0));
}

// What a number field takes is what either database reads as a number of that column: plain
// decimals, and whole numbers for a whole-number column.
TEST(FilterDialog, NumberFieldsTakeOnlyPlainNumbersOfTheirKind)
{
    const FilterField amount{QStringLiteral("金额"), QStringLiteral("金额"), FilterField::Number};
    const FilterField count{QStringLiteral("编号"), QStringLiteral("编号"), FilterField::WholeNumber};
    const struct {
        const FilterField* field;
        const char* typed;
        QVariant value;  // invalid: refused
    } cases[] = {
        {&amount, "1,200.5", 1200.5},  {&amount, "-3", -3.0},         {&amount, ".5", 0.5},
        {&amount, "nan", QVariant()},  {&amount, "inf", QVariant()},  {&amount, "1e3", QVariant()},
        {&amount, "T4", QVariant()},   {&amount, "0x10", QVariant()}, {&count, "12", qlonglong(12)},
        {&count, "1.5", QVariant()},   {&count, "nan", QVariant()},   {&count, "abc", QVariant()},
        {&count, "99999999999999999999", QVariant()},
    };
    for (const auto& c : cases) {
        QVariant value;
        QString problem;
        const bool taken = FilterDialog::readValue(*c.field, FilterCriterion::Equal, QString::fromLatin1(c.typed), &value,
                                                   &problem);
        // The validity of the expected value doubles as the expected verdict, so a refused case
        // needs no flag of its own.
        EXPECT_EQ(taken, c.value.isValid()) << c.typed;
        if (taken) {
            EXPECT_EQ(value, c.value) << c.typed;
            EXPECT_TRUE(problem.isEmpty()) << c.typed;
        } else {
            // Comparing the address tells which of the two fields the case uses, and with it
            // whether the message asks for a whole number or any number.
            EXPECT_EQ(problem, c.field == &count ? QStringLiteral("“编号”应填写整数！") : QStringLiteral("“金额”应填写数字！"))
                << c.typed;
        }
        // "包含" looks at the field's text and takes anything.
        EXPECT_TRUE(FilterDialog::readValue(*c.field, FilterCriterion::Contains, QString::fromLatin1(c.typed), &value,
                                            &problem))
            << c.typed;
    }
}

TEST(UiHelper, FindDialogGivesTheTypedTextOrLeavesItOnCancel)
{
    // The handlers answer the modal calls in the order they were added: the first serves the
    // accepted dialog, the second the cancelled one.
    ScriptedDialogs dialogs;
    dialogs.onModal([](QWidget* window) {
        auto* text = window->findChild<QLineEdit*>(QStringLiteral("txtFind"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QStringLiteral("旧"));
        text->setText(QStringLiteral("螺栓"));
        window->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
    });
    dialogs.onModal([](QWidget* window) { window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });

    // The variable goes in as the initial text of the box and comes out as the result, which is
    // why the first handler expects to find it there.
    QString text = QStringLiteral("旧");
    EXPECT_TRUE(UiHelper::ShowFindDialog(nullptr, text));
    EXPECT_EQ(text, QStringLiteral("螺栓"));
    EXPECT_FALSE(UiHelper::ShowFindDialog(nullptr, text));
    EXPECT_EQ(text, QStringLiteral("螺栓"));
}

// The editor's find and filter dialogs hand over "column + operator" texts; only a plain column
// name and a known operator may pass towards a statement.
TEST(FilterCriterion, ReadsFieldAndOperatorTextsAndRefusesAnythingElse)
{
    struct Case {
        const char* text;
        bool ok;
        const char* field;
        FilterCriterion::Operator op;
    };
    // Two-character operators have to be recognised whole: "送修日期>=" gives the field 送修日期, not
    // 送修日期> followed by "=". The spelling of like ignores case and surrounding spaces, and a field
    // may carry a table prefix with a dot. Refused are texts with no operator, with no field, or
    // with spaces, quotes or brackets left in the field part.
    const Case cases[] = {
        {"车牌号=", true, "车牌号", FilterCriterion::Equal},
        {"公司名称 like", true, "公司名称", FilterCriterion::Contains},
        {"公司名称 LIKE ", true, "公司名称", FilterCriterion::Contains},
        {"送修日期>=", true, "送修日期", FilterCriterion::GreaterOrEqual},
        {"qxdj.金额 <>", true, "qxdj.金额", FilterCriterion::NotEqual},
        {"数量!=", true, "数量", FilterCriterion::NotEqual},
        {"数量<", true, "数量", FilterCriterion::Less},
        {"1=1 or 车牌号=", false, "", FilterCriterion::Equal},
        {"车牌号='' or ''=", false, "", FilterCriterion::Equal},
        {"a b=", false, "", FilterCriterion::Equal},
        {"车牌号", false, "", FilterCriterion::Equal},
        {"=", false, "", FilterCriterion::Equal},
        {"(select 1) like", false, "", FilterCriterion::Equal},
    };
    for (const Case& c : cases) {
        FilterCriterion criterion;
        QString error;
        const bool ok = FilterCriterion::fromFieldOperator(QStringLiteral("x"), QString::fromUtf8(c.text), &criterion,
                                                           &error);
        EXPECT_EQ(ok, c.ok) << c.text;
        // Field and operator are compared only for accepted texts; in the refused rows those two
        // columns are mere fillers, and a non-empty error is required instead.
        if (ok) {
            EXPECT_EQ(criterion.field, QString::fromUtf8(c.field)) << c.text;
            EXPECT_EQ(criterion.op, c.op) << c.text;
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.text;
        }
    }
}

TEST(FilterCriterion, MatchesCellsByNumberDateOrText)
{
    // Leaves the field name unset, since matches() is handed the cell's text directly.
    auto criterion = [](FilterCriterion::Operator op, const QVariant& value) {
        FilterCriterion c;
        c.op = op;
        c.value = value;
        return c;
    };
    struct Case {
        FilterCriterion criterion;
        const char* cell;
        bool matches;
    };
    // The kind of comparison depends on both sides. "1,200" is read as 1200 and so is not less
    // than 9.5, though as text it would sort before it. "12" equals "12.0" for the same reason. A
    // date without a time counts from midnight, so 08:00 on that day satisfies the
    // greater-or-equal test. Plain texts compare without regard to case.
    const Case cases[] = {
        {criterion(FilterCriterion::Contains, QStringLiteral("ab")), "xABy", true},
        {criterion(FilterCriterion::Greater, QStringLiteral("9")), "10", true},  // numbers, not texts
        {criterion(FilterCriterion::Less, 9.5), "1,200", false},
        {criterion(FilterCriterion::Equal, QStringLiteral("12")), "12.0", true},
        {criterion(FilterCriterion::GreaterOrEqual, QStringLiteral("2024-03-01")), "2024-03-01 08:00:00", true},
        {criterion(FilterCriterion::Less, QStringLiteral("2024-03-02")), "2024-03-10", false},
        {criterion(FilterCriterion::Equal, QStringLiteral("京a10")), "京A10", true},
        {criterion(FilterCriterion::NotEqual, QStringLiteral("已审核")), "填单", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.criterion.matches(QString::fromUtf8(c.cell)), c.matches) << c.cell;
}

}  // namespace
