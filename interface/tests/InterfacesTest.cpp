/*
 * Checks that interface lookup, interface casts and event lookup work on objects that implement
 * the program's interfaces. The fakes give fixed answers; FakeListForm also keeps state, storing
 * the program number given to Init and counting the messages sent to that number. Init therefore
 * has to run before PostMessage can count anything. The fakes also serve as data: their base
 * lists, signal names and invokables are what the lookups are tested against.
 */
#include "FormEvents.h"
#include "IDesignUI.h"
#include "IFormToolUI.h"
#include "IFormUI.h"
#include "IMessageUI.h"
#include "IPickerUI.h"
#include "ISmsUI.h"
#include "InterfaceIds.h"
#include "_IPlugUI.h"
#include "_IUserFuncUI.h"

#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A list form as the editor sees it: all four form interfaces on one widget.
class FakeListForm : public QWidget, public IFormUI, public IDesignUI, public IMessageUI, public IFormToolUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI IFormToolUI)

public:
    // The program number is kept because PostMessage compares its first argument with it.
    bool Init(SystemObject*, int plCzID, int) override { m_progId = plCzID; return true; }
    bool Clear() override { return false; }
    bool FileNew() override { return false; }
    bool FileNewNext() override { return false; }
    bool FileEdit() override { return false; }
    bool FileDelete() override { return false; }
    bool FileSave() override { return false; }
    bool FileCancel() override { return false; }
    bool Find(const QVariant&) override { return true; }
    bool FindNext() override { return true; }
    bool Filter(const QVariant&) override { return true; }
    bool Refresh() override { return true; }
    bool RecordTop() override { return false; }
    bool RecordPrevious() override { return false; }
    bool RecordNext() override { return false; }
    bool RecordBottom() override { return false; }
    bool Check(CheckParameters*) override { return true; }
    bool UnCheck(CheckParameters*) override { return true; }
    bool DoPrint(bool) override { return false; }
    bool PrintSetup() override { return false; }
    bool Help() override { return false; }
    bool DoSetStatus(const QString&, bool) override { return false; }
    int GetID() override { return 0; }
    bool CheckStatus(const QString&) override { return false; }
    QString ReturnPrintName() override { return {}; }
    bool IsDirty() override { return false; }
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    // Only the name "99" gets an answer that is not empty.
    QString Attributes(const QString& psName) override { return psName == "99" ? "nomenu" : ""; }

    QWidgetList Controls() override { return {}; }
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection*) override {}

    ParameterCollection* MessageParameters() override { return nullptr; }
    void setMessageParameters(ParameterCollection*) override {}
    int PostMessage(int hWnd, int wMsg, const QString&, const QVariant&) override
    {
        // The first argument is compared with a program number, not a window handle. After Init
        // with 500005, message 1025 to 500005 is counted and the same message to 500012 is not.
        // Both calls return 0, so the counter is the only sign of the difference.
        if (hWnd == m_progId && wMsg == 1025)
            ++m_messagesTaken;
        return 0;
    }

    ToolMenu* Tools() override { return nullptr; }
    bool Action(const QString&) override { return false; }

    int m_progId = 0;
    int m_messagesTaken = 0;

signals:
    void Message(const QString& psMsg);
    void UnLoad(bool* pbReturn);
    // Spelled in lower case, so that asking for "FileNew" finds it only when the lookup ignores
    // case.
    void filenew(int plCzID, ParameterCollection* cParameters);

public:
    // Gives the meta-object a method named Init that is not a signal; the three-argument Init
    // above is a plain virtual that moc does not register. It stands under its own public label
    // because functions declared under signals would become signals.
    Q_INVOKABLE void Init() {}
};

// A picker carries two different parameter properties side by side.
class FakePicker : public QWidget, public IPickerUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IPickerUI IDesignUI)

public:
    bool Init(SystemObject*, int, const QString&) override { return true; }
    void Clear() override {}
    bool Refresh() override { return true; }
    bool IsDirty() override { return false; }
    void setIsDirty(bool) override {}
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return {}; }
    PickerParameters* Parameters() override { return nullptr; }
    void setParameters(PickerParameters*) override {}
    QVariant Value() override { return {}; }
    void setValue(const QVariant&) override {}
    QString Text() override { return {}; }
    void setText(const QString&) override {}
    QObject* Objects() override { return nullptr; }
    bool Validate(const QString&, const QString&, const QString&, const QString& psText,
                  QString& sReturnField_Code, QString& sReturnField_Name) override
    {
        // Both references are written although the answer is false, which lets the test see that
        // they are handed back through the interface pointer. The text returns unchanged as the
        // name.
        sReturnField_Code = "0";
        sReturnField_Name = psText;
        return false;
    }

    QWidgetList Controls() override { return {}; }
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection*) override {}
};

// Derives from QObject directly, which shows that the lookup does not depend on an object being a
// widget.
class FakeChannel : public QObject, public ISmsUI
{
    Q_OBJECT
    Q_INTERFACES(ISmsUI)

public:
    bool Init(SystemObject*, int) override { return false; }
    bool Send(const QString&, const QString&, const QString&, bool, QObject*) override { return true; }
    bool Receive(const QString&, bool, QObject*) override { return false; }
    bool Clear() override { return false; }
    bool Setting() override { return false; }
    ParameterCollection* parameters() override { return nullptr; }
    void setParameters(ParameterCollection*) override {}
    bool Help(const QString&) override { return true; }
    IError* Error() override { return nullptr; }
    QString Description() override { return {}; }
    QString FriendlyName() override { return {}; }
};

// One plug-in class may serve as a run-point plug-in and as a custom function at once.
class FakePlugin : public QObject, public _IPlugUI, public _IUserFuncUI
{
    Q_OBJECT
    Q_INTERFACES(_IPlugUI _IUserFuncUI)

public:
    // Both interfaces declare Name, Clear and Description with the same signatures, so a single
    // override of each serves both bases. A change to one of these signatures in only one
    // interface would break that sharing.
    QString Name() override { return "plug"; }
    bool Run(const QString&) override { return true; }
    void setSystem(SystemObject*) override {}
    void Clear() override {}
    ParameterCollection* Parameters() override { return nullptr; }
    IError* Error() override { return nullptr; }
    PluginInfo* Info() override { return nullptr; }
    bool Configure() override { return false; }
    QString Description() override { return {}; }
    bool Init(SystemObject*, const QVariant&, const QVariant&) override { return true; }
    int Style() override { return 1001; }
};

// One row of the lookup table: make builds a fresh object when the row runs, and label names the
// row in a failure message. The expected names are compared as a list, so their order counts too.
struct ImplementedCase
{
    const char* label;
    std::function<QObject*()> make;
    QStringList expected;
};

// The picker row expects IDesignUI before IPickerUI although FakePicker lists them the other way
// round. The order of the result therefore belongs to the lookup, not to the class.
TEST(InterfaceIds, ImplementedInterfacesNamesWhatAnObjectImplements)
{
    const ImplementedCase cases[] = {
        {"list form", [] { return new FakeListForm; },
         {"IFormUI", "IDesignUI", "IMessageUI", "IFormToolUI"}},
        {"picker", [] { return new FakePicker; }, {"IDesignUI", "IPickerUI"}},
        // Channel scans look for the type-library name, not the C++ class name.
        {"channel", [] { return new FakeChannel; }, {"_ISmsUI"}},
        {"plug-in and function", [] { return new FakePlugin; }, {"_IPlugUI", "_IUserFuncUI"}},
        {"plain object", [] { return new QObject; }, {}},
    };
    for (const ImplementedCase& c : cases) {
        // The row gives up ownership here, and QObject's virtual destructor deletes the derived
        // fake. Two of the rows make widgets, which Qt allows only once a QApplication exists.
        std::unique_ptr<QObject> object(c.make());
        EXPECT_EQ(implementedInterfaces(object.get()), c.expected) << c.label;
    }
    // A null object gives an empty list.
    EXPECT_TRUE(implementedInterfaces(nullptr).isEmpty());
}

// qobject_cast tells interfaces apart by their id text, so two interfaces with one id could be
// cast into each other.
TEST(InterfaceIds, NamesAndIdsAreUnique)
{
    QSet<QByteArray> names;
    QSet<QByteArray> iids;
    for (const InterfaceId& id : interfaceIds()) {
        // Both tests come before the inserts; afterwards each set would already contain the entry
        // being tested.
        EXPECT_FALSE(names.contains(id.name)) << id.name;
        EXPECT_FALSE(iids.contains(id.iid)) << id.iid;
        names.insert(id.name);
        iids.insert(id.iid);
    }
}

TEST(InterfaceIds, CastsReachTheImplementingObject)
{
    FakeListForm form;
    // Init is called through the interface pointer, which proves that the cast reaches the form,
    // and it stores the number the messages below are matched with.
    ASSERT_TRUE(qobject_cast<IFormUI*>(&form)->Init(nullptr, 500005, 0));
    IMessageUI* receiver = qobject_cast<IMessageUI*>(&form);
    // Stops the test here, because the calls that follow go through this pointer.
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->PostMessage(500005, 1025, "7", 6), 0);
    EXPECT_EQ(receiver->PostMessage(500012, 1025, "7", 6), 0);
    EXPECT_EQ(form.m_messagesTaken, 1);
    // A cast to an interface the form does not implement must give null.
    EXPECT_EQ(qobject_cast<IPickerUI*>(&form), nullptr);

    FakePicker picker;
    // Both texts start empty, so the values found after Validate can only have come from the
    // picker.
    QString code;
    QString name;
    EXPECT_FALSE(qobject_cast<IPickerUI*>(&picker)->Validate({}, {}, {}, "粤A12345", code, name));
    EXPECT_EQ(code, "0");
    EXPECT_EQ(name, "粤A12345");
}

// asked is the name as a caller writes it; found is the spelling of the signal in FakeListForm.
struct EventLookupCase
{
    const char* asked;
    const char* found; // null: no such signal
};

TEST(FormEvents, FindsSignalsByNameIgnoringCase)
{
    // The rows cover an exact name, a name in another case, a method that is no signal and an
    // event that FakeListForm does not declare.
    const EventLookupCase cases[] = {
        {FormEvents::UnLoad, "UnLoad"},
        {"unload", "UnLoad"},
        {FormEvents::FileNew, "filenew"},
        {"FileNew", "filenew"},
        {FormEvents::Message, "Message"},
        {"Init", nullptr}, // an invokable, not a signal
        {FormEvents::Command, nullptr},
    };
    for (const EventLookupCase& c : cases) {
        const QMetaMethod method = findFormEvent(&FakeListForm::staticMetaObject, c.asked);
        if (c.found) {
            // An invalid method has no name or type worth comparing, so the test ends at the first
            // row that finds nothing.
            ASSERT_TRUE(method.isValid()) << c.asked;
            // The declared spelling must come back, not the one asked for: "FileNew" returns
            // "filenew".
            EXPECT_EQ(method.name(), QByteArray(c.found));
            EXPECT_EQ(method.methodType(), QMetaMethod::Signal);
        } else {
            EXPECT_FALSE(method.isValid()) << c.asked;
        }
    }
    // Without a meta-object the answer is an invalid method.
    EXPECT_FALSE(findFormEvent(nullptr, "Message").isValid());
}

} // namespace

#include "InterfacesTest.moc"
