#pragma once

#include <QObject>

#include "IError.h"

// The auditors' error holder: it records nothing, so every query answers 0, an empty text or
// False. What went wrong reaches the user through ReportError's box or the log instead.
class clsError : public QObject, public IError
{
    Q_OBJECT
    Q_INTERFACES(IError)

public:
    explicit clsError(QObject* parent = nullptr) : QObject(parent) {}

    void Clear() override {}
    bool IsError() override { return false; }
    void Add(int, const QString&, const QString&, const QString&, const QString&) override {}
    void Remove(int = -1) override {}
    int ErrNumber(int = -1) override { return 0; }
    QString Description(int = -1) override { return {}; }
    QString HelpContext(int = -1) override { return {}; }
    QString HelpFile(int = -1) override { return {}; }
    QString Source(int = -1) override { return {}; }
    int Count() override { return 0; }
};
