#pragma once

#include "ISmsUI.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class ErrorInfo;

// A text-message channel that stands where the channel libraries stand: registered in this
// process under any class identifier, it records every call in one shared journal, opens a send
// window (a QDialog "frmSend" showing the numbers in "TelNum_Text") through the dialog service
// when the send is attended, and answers Send as the test tells it.
//
//   RecordingSmsChannel::registerAs(QStringLiteral("testsms.First"));
//   … run the tool …
//   RecordingSmsChannel::journal() == {"testsms.First Init 500004", "testsms.First Send 139…|||true", …}
class RecordingSmsChannel : public QObject, public ISmsUI
{
    Q_OBJECT
    Q_INTERFACES(ISmsUI)

public:
    RecordingSmsChannel(const QString& classId, QObject* parent = nullptr);
    ~RecordingSmsChannel() override;

    static void registerAs(const QString& classId);
    // "<class id> <member> <arguments>": Init with the program, Send with
    // "mobiles|content|sender|attended", Clear; cleared by reset().
    static QStringList& journal();
    // What Send answers per class identifier (true when not set) and the error text it then holds.
    static QHash<QString, bool>& sendAnswers();
    static QHash<QString, QString>& errorTexts();
    // The numbers each send window showed, in order.
    static QStringList& windowsShown();
    static void reset();

    bool Init(SystemObject* pcSystem, int plProgID) override;
    bool Send(const QString& mobiles, const QString& content, const QString& sender, bool attended,
              QObject* parameters) override;
    bool Receive(const QString&, bool, QObject*) override { return false; }
    bool Clear() override;
    bool Setting() override { return false; }
    ParameterCollection* parameters() override { return nullptr; }
    void setParameters(ParameterCollection*) override {}
    bool Help(const QString&) override { return true; }
    IError* Error() override;
    QString Description() override { return QStringLiteral("测试短信通道"); }
    QString FriendlyName() override { return m_classId; }

private:
    QString m_classId;
    ErrorInfo* m_error = nullptr;
};
