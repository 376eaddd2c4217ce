/*
 * Acts as a text message channel that sends nothing: calls are written to a journal, and Send()
 * answers from tables keyed by class id. Journal, answers, error texts and shown windows are
 * static and shared by all instances, so a test can prepare and read them without holding the
 * channel, and needs reset() to be rid of what an earlier test left.
 */
#include "RecordingSmsChannel.h"

#include "ClassRegistry.h"
#include "DialogService.h"
#include "ErrorInfo.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

RecordingSmsChannel::RecordingSmsChannel(const QString& classId, QObject* parent)
    : QObject(parent), m_classId(classId), m_error(new ErrorInfo(this))
{
}

RecordingSmsChannel::~RecordingSmsChannel() = default;

void RecordingSmsChannel::registerAs(const QString& classId)
{
    // The factory keeps its own copy of the class id, as it may run after this call has returned.
    ClassRegistry::instance().add(classId, [classId](QObject* parent) -> QObject* {
        return new RecordingSmsChannel(classId, parent);
    });
}

QStringList& RecordingSmsChannel::journal()
{
    static QStringList calls;
    return calls;
}

QHash<QString, bool>& RecordingSmsChannel::sendAnswers()
{
    static QHash<QString, bool> answers;
    return answers;
}

QHash<QString, QString>& RecordingSmsChannel::errorTexts()
{
    static QHash<QString, QString> texts;
    return texts;
}

QStringList& RecordingSmsChannel::windowsShown()
{
    static QStringList shown;
    return shown;
}

void RecordingSmsChannel::reset()
{
    journal().clear();
    sendAnswers().clear();
    errorTexts().clear();
    windowsShown().clear();
}

bool RecordingSmsChannel::Init(SystemObject*, int plProgID)
{
    journal() << QStringLiteral("%1 Init %2").arg(m_classId).arg(plProgID);
    return false;
}

bool RecordingSmsChannel::Send(const QString& mobiles, const QString& content, const QString& sender, bool attended,
                               QObject* parameters)
{
    // All texts go into one arg() call, so a "%1" inside the message is not taken for a
    // placeholder. Class A may give "A Send 123|hi|me|true|parameters".
    journal() << QStringLiteral("%1 Send %2|%3|%4|%5%6")
                     .arg(m_classId, mobiles, content, sender, attended ? QStringLiteral("true") : QStringLiteral("false"),
                          parameters ? QStringLiteral("|parameters") : QString());
    if (attended) {
        QDialog window;
        window.setObjectName(QStringLiteral("frmSend"));
        auto* numbers = new QPlainTextEdit(mobiles, &window);
        numbers->setObjectName(QStringLiteral("TelNum_Text"));
        (new QVBoxLayout(&window))->addWidget(numbers);
        // Noted before the window opens, so the entry is there while the dialog is still up.
        windowsShown() << mobiles;
        DialogService::showModal(&window);
    }
    // A class id without a prepared answer succeeds. The error is set only on failure, and a later
    // success leaves it standing.
    const bool answer = sendAnswers().value(m_classId, true);
    if (!answer)
        m_error->set(errorTexts().value(m_classId));
    return answer;
}

// Only journals the call: neither the error nor the shared lists are emptied.
bool RecordingSmsChannel::Clear()
{
    journal() << QStringLiteral("%1 Clear").arg(m_classId);
    return false;
}

IError* RecordingSmsChannel::Error()
{
    return m_error;
}

#include "moc_RecordingSmsChannel.cpp"
