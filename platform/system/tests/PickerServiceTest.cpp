/*
 * Tests the service that finds a picker class by name, creates it for a program and passes text,
 * parameters and choices to and from it. SetUp registers the fake under a class id and adds the
 * xt_pickers row that maps "testcar" to that id, so a lookup goes from name to row to registry.
 * Each test then gets a service from system().Picker() and calls Prepare() with a program number
 * before it uses the picker. Show() blocks on a modal window, so the handler that plays the user
 * is queued beforehand. The fake keeps a list of the calls it received, which the tests compare as
 * a whole.
 */
#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "ClassRegistry.h"
#include "FakePicker.h"
#include "PickerParameter.h"
#include "PickerService.h"
#include "ScriptedDialogs.h"

#include <QDialog>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// A control that keeps every key to itself, as a search box with text or an editing grid does.
class KeyEater : public QWidget
{
public:
    // A plain QWidget takes no focus by Tab or click; StrongFocus lets this one behave like a real
    // input control.
    explicit KeyEater(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    // An accepted key event is not passed on to the parent, so a dialog around this control never
    // sees Esc by the usual route.
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

} // namespace

class PickerServiceTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // about here before the database is used.
        if (HasFatalFailure())
            return;
        ClassRegistry::instance().add<FakePicker>(QStringLiteral("systemtests.FakePicker"));
        // The progClsID text must equal the id registered above; it is the only link between the
        // row and the fake.
        exec(QStringLiteral("INSERT INTO xt_pickers (pickername, progClsID) VALUES ('testcar', 'systemtests.FakePicker')"));
    }
    void TearDown() override
    {
        // The registry is a singleton and outlives the test, so the entry is taken out again
        // before the next SetUp adds it.
        ClassRegistry::instance().unregister(QStringLiteral("systemtests.FakePicker"));
        AccountSetFixture::TearDown();
    }
    // Null when the service holds no picker or one of another class. Ask again after every
    // Prepare(), since preparing for another program replaces the object.
    FakePicker* fake(PickerService* service) { return dynamic_cast<FakePicker*>(service->picker()); }
};

TEST_P(PickerServiceTest, NamesWithoutAPickerOfferNoLookup)
{
    for (const QString& name : {QStringLiteral("nosuchpicker"), QStringLiteral("pdmcar")}) {
        PickerService* service = system().Picker(name);
        // An unknown name still yields a service; the failure only shows when Prepare() is called.
        ASSERT_NE(service, nullptr);
        // pdmcar names a class that no library of this test program serves.
        EXPECT_FALSE(service->Prepare(500005)) << name.toStdString();
        EXPECT_EQ(service->Parameters(), nullptr);
        QString code;
        QString text;
        EXPECT_FALSE(service->ValidateText(QString(), QString(), QString(), QStringLiteral("x"), code, text));
    }
}

TEST_P(PickerServiceTest, ValidateTextAndParametersReachThePicker)
{
    PickerService* service = system().Picker(QStringLiteral("TestCar"));
    // Names are matched without regard to case, and both spellings share one service object.
    EXPECT_EQ(system().Picker(QStringLiteral("testcar")), service);
    ASSERT_TRUE(service->Prepare(500005)) << service->lastError().toStdString();
    // Preparing again for the same program keeps the picker: the call list checked below still
    // holds a single Init.
    ASSERT_TRUE(service->Prepare(500005));
    // Set through the service and read back through the fake, which shows that both reach the same
    // parameter values.
    service->Parameters()->Item(QStringLiteral("属性"))->setValue(2.0);
    EXPECT_EQ(fake(service)->Parameters()->Item(QStringLiteral("属性"))->Value(), QVariant(2.0));
    EXPECT_EQ(fake(service)->calls, QStringList{QStringLiteral("Init 500005")});

    QString code;
    QString name;
    // The code and the name come back through the last two arguments: the typed plate gives code
    // "7", and the matching object becomes the selection.
    service->ValidateText(QString(), QString(), QString(), QStringLiteral("浙A12345"), code, name);
    EXPECT_EQ(code, QStringLiteral("7"));
    EXPECT_EQ(name, QStringLiteral("浙A12345"));
    ASSERT_NE(service->Selection(), nullptr);
    EXPECT_EQ(service->Selection()->objectName(), QStringLiteral("car7"));

    // Another program gets a picker of its own (its layout is kept per program).
    ASSERT_TRUE(service->Prepare(500013));
    // A reused picker would list both Init calls; a single entry proves a new object.
    EXPECT_EQ(fake(service)->calls, QStringList{QStringLiteral("Init 500013")});
}

TEST_P(PickerServiceTest, ShowReturnsTheChoiceOrLeavesTheBoxAlone)
{
    PickerService* service = system().Picker(QStringLiteral("testcar"));
    ASSERT_TRUE(service->Prepare(500005));
    ScriptedDialogs dialogs;

    QString text = QStringLiteral("浙A");
    QVariant value = 0;
    // Must be queued before Show(), which returns only once the window has closed.
    dialogs.onModal([&](QWidget*) { fake(service)->cancel(); });
    EXPECT_FALSE(service->Show(0, 0, text, value));
    EXPECT_EQ(text, QStringLiteral("浙A"));
    EXPECT_EQ(value, QVariant(0));
    EXPECT_EQ(service->Selection(), nullptr);

    // The window has the picker's own size, not the least its layout needs.
    fake(service)->resize(700, 450);
    QSize shown;
    dialogs.onModal([&](QWidget* window) {
        shown = window->size();
        fake(service)->choose();
    });
    EXPECT_TRUE(service->Show(0, 0, text, value));
    // At least, not exactly: the window may add margins or a frame around the picker.
    EXPECT_GE(shown.width(), 700);
    EXPECT_GE(shown.height(), 450);
    EXPECT_EQ(text, QStringLiteral("浙A12345"));
    EXPECT_EQ(value, QVariant(7));
    ASSERT_NE(service->Selection(), nullptr);
    EXPECT_EQ(service->Selection()->objectName(), QStringLiteral("car7"));
    // Prepare() gives the one Init, and each Show() adds a Refresh and the text in the box. The
    // cancelled round left "浙A" untouched, so the second round passes the same text.
    EXPECT_EQ(fake(service)->calls,
              (QStringList{QStringLiteral("Init 500005"), QStringLiteral("Refresh"), QStringLiteral("Text 浙A"),
                           QStringLiteral("Refresh"), QStringLiteral("Text 浙A")}));
    // A request for a card reaches whoever listens to the service.
    QSignalSpy editForm(service, &PickerService::EditForm);
    fake(service)->askForCard();
    ASSERT_EQ(editForm.size(), 1);
    EXPECT_EQ(editForm.at(0).at(0).toInt(), 200021);
    EXPECT_EQ(editForm.at(0).at(3).toInt(), 2);
    // The picker outlives the window that showed it.
    EXPECT_EQ(fake(service)->parentWidget(), nullptr);
}

// Esc closes the picker as 取消 does, whichever control holds the focus; once closed, Esc in
// another window is none of its business.
TEST_P(PickerServiceTest, EscapeClosesThePickerWhereverTheFocusIs)
{
    PickerService* service = system().Picker(QStringLiteral("testcar"));
    ASSERT_TRUE(service->Prepare(500005));
    // Owned by the picker through the parent link, so it is not deleted here.
    auto* eater = new KeyEater(fake(service));
    ScriptedDialogs dialogs;
    bool openAfterEscape = true;
    dialogs.onModal([&](QWidget* window) {
        window->activateWindow();
        eater->setFocus();
        QTest::keyClick(eater, Qt::Key_Escape);
        // Read inside the handler, because after Show() the window is closed in any case. The flag
        // starts as true so that a handler that never ran fails the test.
        openAfterEscape = window->isVisible();
    });
    QString text;
    QVariant value;
    EXPECT_FALSE(service->Show(0, 0, text, value));
    EXPECT_FALSE(openAfterEscape);
    EXPECT_EQ(service->Selection(), nullptr);

    QDialog other;
    other.show();
    QWidget* inOther = new KeyEater(&other);
    // The control swallows the key, so this dialog would not close by itself; it could only close
    // if the picker were still listening for Esc.
    QTest::keyClick(inOther, Qt::Key_Escape);
    EXPECT_TRUE(other.isVisible());
}

GD_INSTANTIATE_DB_TEST(PickerServiceTest);
