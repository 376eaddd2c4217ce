/*
 * Checks how RecordingHost records the signals of a form and answers those that pass a bool
 * pointer. FakeList supplies signals with texts, numbers, variants and pointers. Each test watches
 * a list before it emits, since only signals raised after watch can be recorded. Replies are set
 * per event name and reach the emitter through the pointer before emit returns.
 */
#include "LogLevel.h"
#include "RecordingHost.h"

#include <QWidget>
#include <gtest/gtest.h>

// A declaration is enough, because the signal only carries a pointer to it.
class ParameterCollection;

namespace {

class FakeList : public QObject
{
    Q_OBJECT

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);
    void Detaile(int plCzID, int plID, ParameterCollection* cParameters);
    // The pointer lets a listener change the emitter's own flag.
    void UnLoad(bool* pbReturn);
    void Command(const QString& commandName, const QVariant& commandParam, int ProgID, bool* Cancel);
    void VsMouseDown(int Button, int Shift, float x, float Y, QWidget* VS);
};

TEST(RecordingHost, RecordsEveryEventInOrderWithItsArguments)
{
    FakeList list;
    RecordingHost host;
    host.watch(&list);

    emit list.Message("正在修改单据中...");
    emit list.ErrMessage("数据库错误", LogLevelError, "Qx_S");
    emit list.SendMessage(500005, 1025, "17", 6);
    // An empty text is still an argument: last gives a list holding one empty string, while
    // UnLoad, which was not raised, gives an empty list.
    emit list.Message(QString());

    EXPECT_EQ(host.names(), (QList<QByteArray>{"Message", "ErrMessage", "SendMessage", "Message"}));
    EXPECT_EQ(host.count("Message"), 2);
    EXPECT_EQ(host.last("Message"), QVariantList{QString()});
    EXPECT_EQ(host.last("ErrMessage"), (QVariantList{"数据库错误", 8, "Qx_S"}));
    // A QVariant argument is recorded as itself, not wrapped in another QVariant.
    EXPECT_EQ(host.last("SendMessage"), (QVariantList{500005, 1025, "17", 6}));
    EXPECT_TRUE(host.last("UnLoad").isEmpty());

    // Clearing drops the records but not the connections, so the next message is counted from 1
    // again.
    host.clear();
    EXPECT_TRUE(host.events().isEmpty());
    emit list.Message("x");
    EXPECT_EQ(host.count("Message"), 1);
}

struct ReplyCase
{
    const char* label;
    bool raised;           // the value the form passes
    QVariant reply;        // invalid: the host leaves it alone
    bool expectedAfter;
};

TEST(RecordingHost, AnswersThroughByPointerArguments)
{
    // The last row replies with the integer 1, which has to arrive as true.
    const ReplyCase cases[] = {
        {"no reply keeps the value", true, QVariant(), true},
        {"reply clears the flag", true, false, false},
        {"reply sets the flag", false, true, true},
        {"reply is converted", false, 1, true},
    };
    for (const ReplyCase& c : cases) {
        // A new list and host for each row keep replies and records from carrying over.
        FakeList list;
        RecordingHost host;
        host.watch(&list);
        host.setReply("Command", c.reply);

        bool cancel = c.raised;
        emit list.Command("tool", "x=150,y=600", 500005, &cancel);

        const QVariantList args = host.last("Command");
        ASSERT_EQ(args.size(), 4) << c.label;
        EXPECT_EQ(args.at(0).toString(), "tool") << c.label;
        // The record keeps the value from before the reply: with true passed and false replied,
        // the argument reads true while cancel ends up false.
        EXPECT_EQ(args.at(3), QVariant(c.raised)) << c.label; // what the form passed
        EXPECT_EQ(cancel, c.expectedAfter) << c.label;
    }
}

TEST(RecordingHost, ReplyGoesOnlyToItsOwnEvent)
{
    FakeList list;
    RecordingHost host;
    host.watch(&list);
    // Command has no reply set, so its flag must stay true.
    host.setReply("UnLoad", false);

    bool cancel = true;
    emit list.Command("print", QString(), 500005, &cancel);
    bool unload = true;
    emit list.UnLoad(&unload);

    EXPECT_TRUE(cancel);
    EXPECT_FALSE(unload);

    // An invalid QVariant withdraws the reply, and the flag keeps what the form passed.
    host.setReply("UnLoad", QVariant());
    unload = true;
    emit list.UnLoad(&unload);
    EXPECT_TRUE(unload);
}

TEST(RecordingHost, KeepsObjectArguments)
{
    FakeList list;
    RecordingHost host;
    host.watch(&list);

    QWidget grid;
    emit list.VsMouseDown(2, 0, 10.5f, 20.0f, &grid);
    const QVariantList mouse = host.last("VsMouseDown");
    ASSERT_EQ(mouse.size(), 5);
    EXPECT_EQ(mouse.at(2).toFloat(), 10.5f);
    // The signal declares a QWidget pointer, yet the recorded value can be read as a QObject
    // pointer.
    EXPECT_EQ(qvariant_cast<QObject*>(mouse.at(4)), &grid);

    // A type only forward-declared here still comes through as its address.
    auto* collection = reinterpret_cast<ParameterCollection*>(&grid);
    // The pointer serves only as an address to compare; nothing is read through it.
    emit list.Detaile(500005, 17, collection);
    const QVariantList detail = host.last("Detaile");
    ASSERT_EQ(detail.size(), 3);
    EXPECT_EQ(detail.at(1).toInt(), 17);
    EXPECT_EQ(detail.at(2).value<void*>(), static_cast<void*>(collection));
}

TEST(RecordingHost, LeavesOutQObjectsOwnSignals)
{
    // Made on the heap so that it can be deleted while the host still watches it.
    auto* list = new FakeList;
    RecordingHost host;
    host.watch(list);
    // This emits objectNameChanged, and the delete below emits destroyed; neither may be recorded.
    list->setObjectName("Qx_S");
    delete list;
    EXPECT_TRUE(host.events().isEmpty());
}

} // namespace

#include "RecordingHostTest.moc"
