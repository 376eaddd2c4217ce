/*
 * Drives a text box widget as a clerk would, with typed text, Enter, F3, pastes and drops, and
 * compares what it then shows, holds as its value, signals and says in message boxes. Each test
 * builds a Form, a window with two boxes where the first has the focus, and makes that box the
 * kind it needs through the object Setup() returns. Where messages matter, a ScriptedBoxes stands
 * on the stack ahead of the form and collects their texts until it is cleared. Wider rules are
 * tables of cases run through one loop, with SCOPED_TRACE naming the case that failed.
 */
#include "ClerkTextInput.h"
#include "ColumnText.h"
#include "EditTestSupport.h"
#include "TextBoxSetup.h"
#include "jqTxt_S.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A shown window with the box under test and a second one, there so that Enter has somewhere to
// move the focus. Both boxes are children of the window, whose destructor deletes them, so no test
// deletes them itself.
struct Form
{
    // Stays first: members are initialised in the order they are declared, and both boxes need a
    // constructed window as their parent.
    QWidget window;
    jqTxt_S* box = new jqTxt_S(&window);
    jqTxt_S* next = new jqTxt_S(&window);

    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(next);
        // The 3 in brackets is the index the box's signals carry in the tests below. The second
        // box gets no such name, and its Index() is -1.
        box->setObjectName(QStringLiteral("jqTxt(3)"));
        // The caption ends up in the box's messages: with its colon at the start of the default
        // error message, and without it in the messages about length.
        box->setCaption(QStringLiteral("数量:"));
        // Comes before setFocus() because Qt gives the keyboard focus only inside an active
        // window, and the tests compare QApplication::focusWidget().
        showActive(&window);
        box->setFocus();
    }

    // Replaces the box's text with the given one and presses Enter, which makes the box judge it.
    // An empty text therefore empties the box. The box must have the focus again first if an
    // earlier Enter moved it on.
    void typeAndEnter(const QString& text)
    {
        typeInto(box->editor(), text);
        QTest::keyClick(box->editor(), Qt::Key_Return);
    }
};

// Type 5 takes 12.5 and -5 in the rows below, while type 3 in the next setup refuses 1.5.
void numberBox(TextBoxSetup* s) { s->setDataType(5); }
void wholeNumberBox(TextBoxSetup* s) { s->setDataType(3); }
void nonNegativeNumberBox(TextBoxSetup* s)
{
    s->setDataType(5);
    s->setNonNegative(true);
}
// Takes 0 to 100 with at most two decimals: 95.5 and 100 pass, -10 and 100.01 do not.
void rateBox(TextBoxSetup* s)
{
    s->setDataType(5);
    s->setDomain(NumberDomains::Percent.withDecimals(2));
}
// Refuses what its two decimals can't hold instead of rounding it: 100.005 is refused, while
// 100.500 passes, since only a zero lies past the second decimal, and stays as typed.
void amountBox(TextBoxSetup* s)
{
    s->setDataType(5);
    s->setDomain(NumberDomains::NotNegative.withDecimals(2));
}
void roundedAmountBox(TextBoxSetup* s)
{
    s->setDataType(5);
    s->setDomain(NumberDomains::Any.rounding(2));
}
// The format changes the value as well as the shown text: a typed 3 gives 3.00 for both.
void formattedNumberBox(TextBoxSetup* s)
{
    s->setDataType(5);
    s->setFormat(QStringLiteral("##0.00"));
}
// Sets the help flags too, which typing a date does not need, because the picker test uses the
// same setup and opens the calendar with F3.
void dateBox(TextBoxSetup* s)
{
    s->setHelpFlag(true);
    s->setHelpMenuFlag(true);
    s->setHelpType(TextBoxSetup::DateHelp);
    s->setJudgeType(TextBoxSetup::JudgeByType);
    s->setDataType(7);
}
// Adds the time to an ordinary date box, and the text is filled up to seconds: 2024-3-5 8:30
// becomes 2024-03-05 08:30:00.
void dateTimeBox(TextBoxSetup* s)
{
    dateBox(s);
    s->setShowTime(true);
}
void listBox(TextBoxSetup* s)
{
    s->setHelpType(TextBoxSetup::ListHelp);
    // Entries are parted by "|", and each is a caption and its value parted by ";". Either may be
    // typed: both "3个月" and "6" find their entry, and the box then shows the caption and holds the
    // value.
    s->setListText(QStringLiteral("永久;0|3个月;3|6个月;6"));
}

TEST(jqTxtS, TypedTextIsJudgedByTheKindOfBox)
{
    // The number rows mark the edges. 99999999999.9999 is taken and 100000000000 is not. A comma
    // counts only as a thousands mark, so 1,000.50 is read as 1000.50 but 100,5 is refused. -0
    // passes where no negative is taken, because it is zero. 2.674999 must give 2.67: rounded
    // first to 2.675 and then again, it would give 2.68.
    const struct {
        const char* name;
        std::function<void(TextBoxSetup*)> setup;
        // Put in by code before typing. It has to suit the kind of box, because a refused row
        // returns to it and IsValid() must then accept it.
        QString before;
        QString typed;
        bool refused;
        QString text;  // what the box shows afterwards (when refused: the text before)
        // Left empty in refused rows, where it is not compared.
        QVariant value;
    } rows[] = {
        {"number", numberBox, "7", "12.5", false, "12.5", "12.5"},
        {"full-width number", numberBox, "7", "１２．５", false, "12.5", "12.5"},
        {"not a number", numberBox, "7", "12a", true, "7", {}},
        {"fraction in whole box", wholeNumberBox, "7", "1.5", true, "7", {}},
        {"letters after a number", numberBox, "7", "3o.5", true, "7", {}},
        {"letters only", numberBox, "7", "abc", true, "7", {}},
        {"largest amount kept exactly", numberBox, "7", "99999999999.9999", false, "99999999999.9999",
         "99999999999.9999"},
        {"amount beyond what is kept exactly", numberBox, "7", "100000000000", true, "7", {}},
        {"quantity that would wrap", numberBox, "7", "99999999999999", true, "7", {}},
        {"negative beyond the limit", numberBox, "7", "-100000000000", true, "7", {}},
        {"whole number beyond the limit", wholeNumberBox, "7", "1,000,000,000,000", true, "7", {}},
        {"negative where none is taken", nonNegativeNumberBox, "7", "-5", true, "7", {}},
        {"zero where no negative is taken", nonNegativeNumberBox, "7", "-0", false, "-0", "-0"},
        {"negative in a plain number box", numberBox, "7", "-5", false, "-5", "-5"},
        {"thousands", numberBox, "7", "1,000.50", false, "1000.50", "1000.50"},
        {"decimal comma", numberBox, "7", "100,5", true, "7", {}},
        {"full-width decimal comma", numberBox, "7", "１００，５", true, "7", {}},
        {"comma before the digits", numberBox, "7", ",5", true, "7", {}},
        {"rate", rateBox, "7", "95.5", false, "95.5", "95.5"},
        {"negative rate", rateBox, "7", "-10", true, "7", {}},
        {"rate above a hundred", rateBox, "7", "100.01", true, "7", {}},
        {"amount with a third decimal", amountBox, "7", "100.005", true, "7", {}},
        {"amount with zeros past its decimals", amountBox, "7", "100.500", false, "100.500", "100.500"},
        {"negative amount", amountBox, "7", "-100", true, "7", {}},
        {"amount rounded where it rounds", roundedAmountBox, "7", "100.005", false, "100.01", "100.01"},
        {"rounded once, not twice", roundedAmountBox, "7", "2.674999", false, "2.67", "2.67"},
        {"number through format", formattedNumberBox, "7", "3", false, "3.00", "3.00"},
        {"date", dateBox, "2024-01-01", "2024-3-5", false, "2024-03-05", "2024-03-05"},
        {"date without dashes", dateBox, "2024-01-01", "20240305", false, "2024-03-05", "2024-03-05"},
        {"no such day", dateBox, "2024-01-01", "2024-02-30", true, "2024-01-01", {}},
        {"no date at all", dateBox, "2024-01-01", "明天", true, "2024-01-01", {}},
        {"date and time", dateTimeBox, "", "2024-3-5 8:30", false, "2024-03-05 08:30:00", "2024-03-05 08:30:00"},
        {"list caption", listBox, "永久", "3个月", false, "3个月", "3"},
        {"list value", listBox, "永久", "6", false, "6个月", "6"},
        {"not in the list", listBox, "永久", "5个月", true, "永久", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Box and form are new for each row, so no message, text or focus carries over. The form
        // is declared second and so is destroyed first.
        ScriptedBoxes boxes;
        Form form;
        row.setup(form.box->Setup());
        // Its own wording, so that the rows don't depend on the default message, which begins with
        // the caption.
        form.box->Setup()->setErrorMessage(QStringLiteral("输入有误"));
        form.box->setText(row.before);
        int validations = 0;
        // Connected after the first text is in, so that only what the typing sets off is counted.
        QObject::connect(form.box, &jqTxt_S::ValidateText, [&] { ++validations; });

        form.typeAndEnter(row.typed);

        EXPECT_EQ(form.box->Text(), row.text);
        if (row.refused) {
            // Comparing the whole list also catches the same refusal being told twice.
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("输入有误")});
            EXPECT_EQ(validations, 0) << "a refused text reaches no handler";
            EXPECT_EQ(QApplication::focusWidget(), form.box->editor()) << "the focus stays to correct it";
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty());
            EXPECT_EQ(form.box->Value(), row.value);
            EXPECT_EQ(validations, 1);
            EXPECT_EQ(QApplication::focusWidget(), form.next->editor()) << "Enter moves on";
        }
        // Holds for refused rows too: the former text is back by then, so nothing wrong is left to
        // judge.
        EXPECT_TRUE(form.box->IsValid());
    }
}

// With JudgeByEvent the ValidateText handler decides. It can write the value and the text to show
// through its pointers, or fill the box itself; if it does neither, the entry is invalid. A
// refused text then stays in the box, whereas a box that judges by type goes back to the former
// text.
TEST(jqTxtS, LookupBoxTakesWhatItsHandlerFindsAndIsInvalidOtherwise)
{
    ScriptedBoxes boxes;
    Form form;
    TextBoxSetup* s = form.box->Setup();
    s->setHelpFlag(true);
    s->setHelpMenuFlag(true);
    s->setHelpType(TextBoxSetup::LookupHelp);
    s->setJudgeType(TextBoxSetup::JudgeByEvent);
    s->setErrorMessage(QStringLiteral("车牌号码:输入有误，请重新输入！"));
    s->setHelpKey(QStringLiteral("hp_car"));
    s->setHelpQuery(QStringLiteral("select 车牌号,ID from pdmcar where 车牌号='@'"));

    QStringList seen;
    // Each call adds four entries to seen, so the exact list compared below also proves that the
    // handler ran once. The help key arrives as text2 and the query as text3, just as HelpQuery()
    // returns it.
    QObject::connect(form.box, &jqTxt_S::ValidateText,
                     [&](int index, QString text, QString text2, QString text3, QVariant* value, QString* display) {
                         seen << QString::number(index) << text << text2 << text3;
                         if (text == QStringLiteral("京A1")) {
                             *value = 42;
                             *display = QStringLiteral("京A00001");
                         } else if (text == QStringLiteral("自填")) {
                             form.box->setValue(7);  // a handler may fill the box itself
                             form.box->setText(QStringLiteral("自填车"));
                         }
                     });

    // The handler answers through its pointers: the typed short form is replaced by the full
    // plate, and the value becomes 42.
    form.typeAndEnter(QStringLiteral("京A1"));
    EXPECT_EQ(seen, (QStringList{"3", "京A1", "hp_car", s->HelpQuery()}));
    EXPECT_EQ(form.box->Text(), QStringLiteral("京A00001"));
    EXPECT_EQ(form.box->Value(), QVariant(42));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // The accepted entry moved the focus to the second box, so it has to be brought back before
    // typing again.
    form.box->setFocus();
    form.typeAndEnter(QStringLiteral("自填"));
    EXPECT_EQ(form.box->Text(), QStringLiteral("自填车"));
    EXPECT_EQ(form.box->Value(), QVariant(7));
    EXPECT_TRUE(boxes.texts().isEmpty());

    form.box->setFocus();
    form.typeAndEnter(QStringLiteral("无此车"));
    EXPECT_EQ(form.box->Text(), QStringLiteral("无此车")) << "the typed text stays to be corrected";
    EXPECT_FALSE(form.box->Value().isValid());
    // One message so far, from Enter. The list is not cleared, so the IsValid() call below brings
    // it to two.
    EXPECT_EQ(boxes.texts(), QStringList{s->ErrorMessage()});
    EXPECT_TRUE(form.box->IsActive());
    EXPECT_FALSE(form.box->IsValid());
    EXPECT_EQ(boxes.texts().size(), 2) << "IsValid shows the box's own message";

    // IsActive() follows the lock and not the text: it was true above with a wrong text in the
    // box, and is false while the box is locked.
    form.box->setLocked(true);
    EXPECT_FALSE(form.box->IsActive());
    form.box->setLocked(false);

    // Emptying the box clears what it stood for without a lookup.
    seen.clear();
    form.box->setFocus();
    form.typeAndEnter(QString());
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(form.box->Value().isValid());
    // An empty box is valid here because it was not set as required; the next test shows the other
    // case.
    EXPECT_TRUE(form.box->IsValid());
}

TEST(jqTxtS, IsValidJudgesTextStillBeingTyped)
{
    ScriptedBoxes boxes;
    Form form;
    numberBox(form.box->Setup());
    form.box->setText(QStringLiteral("5"));
    typeInto(form.box->editor(), QStringLiteral("五"));  // no Enter, the focus never left

    // IsValid() judges the pending text as Enter would: it refuses it, shows the message and puts
    // back the 5.
    EXPECT_FALSE(form.box->IsValid());
    EXPECT_EQ(form.box->Text(), QStringLiteral("5"));
    // No error message was set, so this is the default one, with the caption in front.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("数量:输入有误，请重新输入！")});
    // The second call judges the restored 5, so it passes; a refusal is not remembered.
    EXPECT_TRUE(form.box->IsValid());

    form.box->Setup()->setRequired(true);
    form.box->setText(QString());
    EXPECT_FALSE(form.box->IsValid());
}

// A number a form or a copy put into the box was not typed: IsValid holds it to the box's least
// and most before the form saves it.
TEST(jqTxtS, IsValidRefusesANumberPutOutsideTheDomain)
{
    ScriptedBoxes boxes;
    Form form;
    rateBox(form.box->Setup());
    // setText() does not judge, so 120 gets into a box that goes up to 100, and only IsValid()
    // finds it.
    form.box->setText(QStringLiteral("120"));
    EXPECT_FALSE(form.box->IsValid());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("数量:输入有误，请重新输入！")});

    // The upper limit itself belongs to the range.
    form.box->setText(QStringLiteral("100"));
    EXPECT_TRUE(form.box->IsValid());
}

TEST(jqTxtS, HelpKeyAndButtonRaiseHelpRequestUnlessLocked)
{
    ScriptedBoxes boxes;
    Form form;
    TextBoxSetup* s = form.box->Setup();
    s->setHelpType(TextBoxSetup::LookupHelp);
    s->setHelpKey(QStringLiteral("hp_gy"));
    form.box->setText(QStringLiteral("张"));
    form.box->setValue(0);

    int requests = 0;
    // The text pointer arrives holding the box's text, and what the handler leaves in both
    // pointers becomes the box's text and value.
    QObject::connect(form.box, &jqTxt_S::HelpRequest,
                     [&](int index, QVariant a, QVariant, QString* text, QVariant* value) {
                         ++requests;
                         EXPECT_EQ(index, 3);
                         EXPECT_EQ(a.toString(), QStringLiteral("hp_gy"));
                         EXPECT_EQ(*text, QStringLiteral("张"));
                         *text = QStringLiteral("张三");
                         *value = 12;
                     });
    QTest::keyClick(form.box->editor(), Qt::Key_F3);
    EXPECT_EQ(requests, 0) << "F3 needs HelpMenuFlag";
    // Both no button and a hidden one are accepted, so the test does not settle when the box
    // creates it.
    const auto* none = form.box->findChild<QToolButton*>(QStringLiteral("helpButton"));
    EXPECT_TRUE(!none || none->isHidden()) << "the button needs HelpFlag";

    s->setHelpMenuFlag(true);
    s->setHelpButton(true);  // the same switch under its other name
    // Looked up again, because the earlier search may have found nothing.
    auto* button = form.box->findChild<QToolButton*>(QStringLiteral("helpButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden());
    QTest::keyClick(form.box->editor(), Qt::Key_F3);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(form.box->Text(), QStringLiteral("张三"));
    EXPECT_EQ(form.box->Value(), QVariant(12));

    // Puts back the text the handler expects; the first request left 张三 in the box.
    form.box->setText(QStringLiteral("张"));
    button->click();
    EXPECT_EQ(requests, 2);

    // Both help flags are still on, so the lock alone has to hold back the key and the button. The
    // count stays at 2.
    form.box->setLocked(true);
    QTest::keyClick(form.box->editor(), Qt::Key_F3);
    button->click();
    EXPECT_EQ(requests, 2);

    // A box locked before it offers help gets its button locked too.
    Form locked;
    // The lock comes first on purpose: a lock passed on only to a button that already exists would
    // fail here.
    locked.box->setLocked(true);
    locked.box->Setup()->setHelpButton(true);
    auto* lockedButton = locked.box->findChild<QToolButton*>(QStringLiteral("helpButton"));
    ASSERT_NE(lockedButton, nullptr);
    EXPECT_FALSE(lockedButton->isEnabled());
}

TEST(jqTxtS, ListAndDateBoxesOfferTheirOwnChoices)
{
    ScriptedBoxes boxes;
    Form form;
    listBox(form.box->Setup());
    form.box->Setup()->setHelpMenuFlag(true);
    QStringList validated;
    QObject::connect(form.box, &jqTxt_S::ValidateText,
                     [&](int, QString text, QString, QString, QVariant*, QString*) { validated << text; });

    // The picker opens as a child of the box, which is why it can be found there by its object
    // name.
    QTest::keyClick(form.box->editor(), Qt::Key_F3);
    auto* list = form.box->findChild<QListWidget*>(QStringLiteral("listPicker"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("永久"));
    // Emitting the signal stands in for the clerk's choice. Item 1 is the second entry, so its
    // caption is shown and its value 3 is held.
    emit list->itemActivated(list->item(1));
    EXPECT_EQ(form.box->Text(), QStringLiteral("3个月"));
    EXPECT_EQ(form.box->Value(), QVariant(QStringLiteral("3")));
    // A picked entry goes through ValidateText like a typed one, once and with the caption as its
    // text.
    EXPECT_EQ(validated, QStringList{QStringLiteral("3个月")});
    // The list is a child of the box and would otherwise live on while the same box is turned into
    // a date box.
    delete list;

    dateBox(form.box->Setup());
    form.box->setText(QStringLiteral("2024-01-31"));
    QTest::keyClick(form.box->editor(), Qt::Key_F3);
    auto* calendar = form.box->findChild<QCalendarWidget*>(QStringLiteral("datePicker"));
    ASSERT_NE(calendar, nullptr);
    // The calendar opens on the date in the box, not on today's.
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 1, 31));
    emit calendar->activated(QDate(2024, 5, 6));
    EXPECT_EQ(form.box->Text(), QStringLiteral("2024-05-06"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Typing stops at the column's length, or at the box's own when that is less; a box without
// either takes a text of any length (the line edit alone would stop at 32 767). Text put in by
// code is kept whole whatever the limit, for the save to refuse; the limit holds again for the
// next text.
TEST(jqTxtS, TypingStopsAtTheColumnsLengthAndTextFromCodeIsKeptWhole)
{
    ScriptedBoxes boxes;  // what code inserts past the limit is told
    // 0 means no limit, and of two limits the smaller one holds: own 500 with column 200 keeps 200
    // of 250, own 100 keeps 100.
    const struct
    {
        int own;     // the setup's MaxLength
        int column;  // the column's length
        int typed;
        int kept;
    } cases[] = {
        {0, 0, 80000, 80000}, {0, 200, 250, 200}, {500, 200, 250, 200}, {100, 200, 250, 100}, {100, 0, 120, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " " << c.column << " " << c.typed);
        Form form;
        form.box->Setup()->setMaxLength(c.own);
        form.box->setColumnLength(c.column);
        // A CJK character of one UTF-16 unit but three bytes in UTF-8, so a limit counted in bytes
        // would stop too soon.
        typeInto(form.box->editor(), QString(c.typed, QChar(0x5907)));
        EXPECT_EQ(form.box->Text().size(), c.kept);
    }

    // A longer text from code: typing may shorten it but adds nothing past the limit; replaced
    // whole, it starts again from nothing.
    Form form;
    form.box->setColumnLength(20);
    // 30 characters in a column of 20, so typing has to take out more than 10 before anything new
    // fits.
    const QString filled = QStringLiteral("0123456789abcdefghijklmnopqrst");
    form.box->setText(filled);
    EXPECT_EQ(form.box->Text(), filled);
    QLineEdit* edit = form.box->editor();
    edit->setCursorPosition(10);
    edit->insert(QStringLiteral("多"));
    EXPECT_EQ(form.box->Text(), filled) << "nothing is added to a text past the limit";
    // Taking out 5 leaves 25, still past 20, so the selection goes but 甲乙 is not put in.
    edit->setSelection(10, 5);
    edit->insert(QStringLiteral("甲乙"));
    EXPECT_EQ(form.box->Text(), QStringLiteral("0123456789fghijklmnopqrst")) << "shortened, still past the limit";
    // Taking out 7 of the 25 leaves 18, so two of the three characters fit and the cursor ends
    // behind them, at 10 + 2.
    edit->setSelection(10, 7);
    edit->insert(QStringLiteral("甲乙丙"));
    EXPECT_EQ(form.box->Text(), QStringLiteral("0123456789甲乙mnopqrst")) << "within the limit it takes what fits";
    EXPECT_EQ(edit->cursorPosition(), 12);
    typeInto(edit, QString(30, u'y'));
    EXPECT_EQ(form.box->Text(), QString(20, u'y'));
    // A text from code does not switch the limit off: the next typing stops at 20 again.
    form.box->setText(QStringLiteral("短"));
    typeInto(edit, QString(30, u'z'));
    EXPECT_EQ(form.box->Text(), QString(20, u'z'));
}

// A key at the box's length is simply not taken, nor is what typing adds past it: nothing was
// lost, and a box at each key said so. What a paste or a drop offers past the length is cut there,
// and the box says, once the edit is over, how much of it it kept. A choice the box makes itself
// is kept whole, as a text from code is.
TEST(jqTxtS, AKeyAtTheLengthIsNotTakenAndWhatAPasteOrADropLosesIsTold)
{
    ScriptedBoxes boxes;
    Form form;
    form.box->setColumnLength(20);
    QLineEdit* edit = form.box->editor();
    auto paste = [&](const QString& text) { ClerkTextInput::paste(edit, text); };
    auto drop = [&](const QString& text) { ClerkTextInput::drop(edit, text); };
    const QString full(20, u'a');
    const QString longer(30, u'x');  // from code, past the length
    // Each case puts shown in by code, runs edit on it, and compares the text left and the
    // messages told. The number in a message is what was taken, not the limit: 甲乙 leaves room for
    // 18 of 20.
    const struct
    {
        const char* name;
        QString shown;
        std::function<void()> edit;
        QString kept;
        QStringList texts;
    } cases[] = {
        {"a key at the length", full, [&] { QTest::keyClick(edit, Qt::Key_C); }, full, {}},
        {"typed past it", {}, [&] { typeInto(edit, QString(30, u'd')); }, QString(20, u'd'), {}},
        {"a key past a longer text from code", longer, [&] { QTest::keyClick(edit, Qt::Key_C); }, longer, {}},
        {"a paste that fits", QStringLiteral("甲乙"), [&] { paste(QStringLiteral("12345")); }, QStringLiteral("甲乙12345"), {}},
        {"a paste past it", QStringLiteral("甲乙"), [&] { paste(QString(80000, u'b')); },
         QStringLiteral("甲乙") + QString(18, u'b'), {QStringLiteral("数量最多20个字符，粘贴的内容只保留了前18个字符。")}},
        {"a paste over the selection", QStringLiteral("0123456789"),
         [&] {
             // Selected text counts as free room: 10 characters less the 4 selected leave 6, so 14
             // of the 40 fit.
             edit->setSelection(0, 4);
             paste(QString(40, u'b'));
         },
         QString(14, u'b') + QStringLiteral("456789"), {QStringLiteral("数量最多20个字符，粘贴的内容只保留了前14个字符。")}},
        {"a paste into a full box", full, [&] { paste(QStringLiteral("b")); }, full,
         {QStringLiteral("数量最多20个字符，已经满了，粘贴的内容没有放入。")}},
        {"a paste past a longer text from code", longer, [&] { paste(QStringLiteral("yy")); }, longer,
         {QStringLiteral("数量最多20个字符，已经满了，粘贴的内容没有放入。")}},
        {"a drop past it", {}, [&] { drop(QString(30, u'e')); }, QString(20, u'e'),
         {QStringLiteral("数量最多20个字符，拖入的内容只保留了前20个字符。")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.box->setText(c.shown);
        edit->setFocus();
        // Puts the cursor at the end with nothing selected, so that the edit adds to the text
        // instead of replacing it.
        edit->end(false);
        boxes.clear();
        c.edit();
        EXPECT_EQ(boxes.texts(), QStringList()) << "told once the edit is over";
        // The message comes from the event loop, after the edit has returned. Without this call
        // the list would still be empty.
        QCoreApplication::processEvents();
        EXPECT_EQ(form.box->Text(), c.kept);
        EXPECT_EQ(boxes.texts(), c.texts);
    }

    // Longer than its column, a choice of a list box is not cut to what would be no choice.
    boxes.clear();
    listBox(form.box->Setup());
    form.box->Setup()->setHelpMenuFlag(true);
    // Shorter than the three characters of the entry picked below, so a cut would show.
    form.box->setColumnLength(2);
    form.box->setText(QString());
    QTest::keyClick(edit, Qt::Key_F3);
    auto* list = form.box->findChild<QListWidget*>(QStringLiteral("listPicker"));
    ASSERT_NE(list, nullptr);
    emit list->itemActivated(list->item(1));
    // Gives a delayed message its chance to appear, or the check that there is none would prove
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.box->Text(), QStringLiteral("3个月"));
    EXPECT_EQ(form.box->Value(), QVariant(QStringLiteral("3")));
    EXPECT_EQ(boxes.texts(), QStringList());
}

// The cut message names the box as a clerk calls it: its caption without the colon after it, the
// blanks that line it up or the key that reaches it.
TEST(jqTxtS, TheCutMessageNamesTheBoxWithoutItsKey)
{
    ScriptedBoxes boxes;
    Form form;
    form.box->setColumnLength(2);
    QLineEdit* edit = form.box->editor();
    // One letter or digit in brackets, plain or full-width and with or without "&", is left out as
    // the key. 元 in 单价(元) is not such a key and stays. Blanks inside the caption go as well.
    const struct
    {
        const char* caption;
        const char* name;
    } cases[] = {
        {"类别编码(Q)", "类别编码"}, {"类型编码(&T)：", "类型编码"}, {"名称（N）:", "名称"},
        {"数 量:", "数量"},          {"单价(元)", "单价(元)"},        {"车型(2)", "车型"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        form.box->setCaption(QString::fromUtf8(c.caption));
        // Emptied for each caption, because a box still full from the last paste would give the
        // message for a full box instead.
        form.box->setText(QString());
        edit->setFocus();
        boxes.clear();
        ClerkTextInput::paste(edit, QStringLiteral("abc"));
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.name) + QStringLiteral("最多2个字符，粘贴的内容只保留了前2个字符。")});
    }
}

// A box takes whole characters only, counted as its column counts them (a character outside the
// basic plane is one), however they come: never half of a pair, a letter without its mark or part
// of an emoji that joins others. What a paste or a drop kept is told in the characters the clerk
// sees. A line break or a tab comes in as a space.
TEST(jqTxtS, WholeCharactersOnlyGoInAndALineComesInAsOne)
{
    // Four emoji of two UTF-16 units each and three joiners, 11 units in all. At seven column
    // characters it never fits a box of 6, so it must be left out whole.
    const QString family = QStringLiteral("👨\u200d👩\u200d👧\u200d👦");  // seven characters of a column, one seen
    // abcd leaves room for two column characters, so two emoji fit although they take four UTF-16
    // units. Of x and an accented e only the x goes in: one place is left, and the e needs two
    // with its mark. A carriage return with its line feed gives one space, so the last row reads
    // "a b c d e" and is cut after six characters.
    const struct
    {
        const char* name;
        QString before;  // in a box of 6, the cursor at its end or at "|"
        QString offered;
        QString added;
        // With %1 the words for what was offered go in at that place; without it they are put in
        // front.
        QString told;  // of a paste; a drop is told alike, typing not at all
    } values[] = {
        {"emoji", QStringLiteral("abcd"), QStringLiteral("😀😁😂"), QStringLiteral("😀😁"), QStringLiteral("只保留了前2个字符。")},
        {"emoji inside the text", QStringLiteral("abc|d"), QStringLiteral("😀😁😂"), QStringLiteral("😀😁"),
         QStringLiteral("只保留了前2个字符。")},
        {"CJK Extension B", QStringLiteral("abcd"), QStringLiteral("𠮷𠮷𠮷"), QStringLiteral("𠮷𠮷"),
         QStringLiteral("只保留了前2个字符。")},
        {"a letter and its mark", QStringLiteral("abcd"), QStringLiteral("xe\u0301"), QStringLiteral("x"),
         QStringLiteral("只保留了前1个字符。")},
        {"a letter before a family", QStringLiteral("abcd"), QStringLiteral("a") + family, QStringLiteral("a"),
         QStringLiteral("只保留了前1个字符。")},
        {"a family with no room for it", QStringLiteral("abcd"), family, QString(),
         QStringLiteral("只剩2个字符的位置，%1没有放入。")},
        {"a family longer than the box", QString(), family + family, QString(),
         QStringLiteral("只剩6个字符的位置，%1没有放入。")},
        {"a full box", QStringLiteral("abcd𠮷😀"), QStringLiteral("😀"), QString(), QStringLiteral("已经满了，%1没有放入。")},
        {"line breaks and a tab", QString(), QStringLiteral("a\r\nb\tc\nd\re"), QStringLiteral("a b c "),
         QStringLiteral("只保留了前6个字符。")},
    };
    ScriptedBoxes boxes;
    Form form;
    form.box->setColumnLength(6);
    QLineEdit* edit = form.box->editor();
    for (const ClerkTextInput::Way& way : ClerkTextInput::Ways) {
        for (const auto& value : values) {
            SCOPED_TRACE(testing::Message() << way.name << ": " << value.name);
            if (way.put == ClerkTextInput::keys && value.offered.contains(QLatin1Char('\t')))
                continue;  // a key gives no line break: Enter and Tab move on
            // Counted in UTF-16 units, as setCursorPosition() and insert() count, and not in
            // column characters.
            const qsizetype at = value.before.contains(QLatin1Char('|')) ? value.before.indexOf(QLatin1Char('|'))
                                                                          : value.before.size();
            // Works on a copy, since remove() changes the string it is called on and the table is
            // constant.
            const QString before = QString(value.before).remove(QLatin1Char('|'));
            form.box->setText(before);
            edit->setFocus();
            edit->setCursorPosition(int(at));
            boxes.clear();
            int changes = 0;
            // Connected after the text and the cursor are set, so that only the offered text is
            // counted.
            const QMetaObject::Connection counting =
                QObject::connect(form.box, &jqTxt_S::TextChanged, [&changes] { ++changes; });
            way.put(edit, value.offered);
            // The box outlives this round while the lambda refers to its local counter, so the
            // connection has to end here, before the next round's setText().
            QObject::disconnect(counting);
            QCoreApplication::processEvents();
            EXPECT_EQ(form.box->Text(), QString(before).insert(at, value.added));
            // Each key taken changes the text once, a paste, a drop or a commit once in all; what
            // is not taken changes nothing.
            const bool keys = way.put == ClerkTextInput::keys;
            EXPECT_EQ(changes, keys ? ColumnText::shownLength(value.added) : value.added.isEmpty() ? 0 : 1);
            QStringList told;
            // Each row loses at least part of what it offers, so a way that tells at all must give
            // exactly one message; one with no words of its own gives none.
            if (way.told) {
                const QString what = QString::fromUtf8(way.told);
                told << QStringLiteral("数量最多6个字符，")
                            + (value.told.contains(QLatin1String("%1")) ? value.told.arg(what) : what + value.told);
            }
            EXPECT_EQ(boxes.texts(), told);
        }
    }

    // Without a limit a line is all a box keeps; a text from code is kept as it is.
    form.box->setColumnLength(0);
    form.box->setText(QString());
    ClerkTextInput::paste(edit, QStringLiteral("第一行\r\n第二行\n\n第三行"));
    EXPECT_EQ(form.box->Text(), QStringLiteral("第一行 第二行  第三行"));
    form.box->setText(QStringLiteral("甲\n乙"));
    EXPECT_EQ(form.box->Text(), QStringLiteral("甲\n乙"));
}

TEST(jqTxtS, RaisesPopupTextChangedAndLostFocusWithItsIndex)
{
    Form form;
    // The value goes in before the text, and the popup below still reports 9, so setText() leaves
    // the value alone.
    form.box->setValue(9);
    form.box->setText(QStringLiteral("甲"));
    QList<QVariantList> popups;
    QList<int> changes;
    QList<int> lost;
    // Keeps the index and the second and last arguments, which carry the box's value and its text.
    QObject::connect(form.box, &jqTxt_S::PopupRequest, [&](int index, QVariant v, QVariant, QVariant, QVariant c) {
        popups << QVariantList{index, v, c};
    });
    QObject::connect(form.box, &jqTxt_S::TextChanged, [&](int index) { changes << index; });
    QObject::connect(form.box, &jqTxt_S::LostFocus, [&](int index) { lost << index; });

    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(2, 2), form.box->editor()->mapToGlobal(QPoint(2, 2)));
    // sendEvent() returns only after the event was handled, so the result can be checked at once
    // and the event can live on the stack.
    QApplication::sendEvent(form.box->editor(), &menu);
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups.at(0), (QVariantList{3, 9, QStringLiteral("甲")}));

    typeInto(form.box->editor(), QStringLiteral("乙"));
    form.box->setText(QStringLiteral("丙"));
    // One change for the typed text and one for the text from code: both raise the signal, and
    // replacing 甲 by typing counts once.
    EXPECT_EQ(changes, (QList<int>{3, 3}));

    form.next->setFocus();
    EXPECT_EQ(lost, QList<int>{3});
    EXPECT_EQ(form.box->typeName(), QStringLiteral("jqTxt_S"));
    EXPECT_EQ(form.next->Index(), -1);
}

}  // namespace
