#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "IError.h"

// The error holder of the system objects (LastError). It keeps the entries added since the last
// Clear; Description and the other readers report the newest one when no index is given.
class ErrorInfo : public QObject, public IError
{
    Q_OBJECT
    Q_INTERFACES(IError)

public:
    explicit ErrorInfo(QObject* parent = nullptr);

    void Clear() override;
    bool IsError() override;
    void Add(int lNumber, const QString& sDescription, const QString& sSource, const QString& sHelpFile,
             const QString& sHelpContext) override;
    void Remove(int index = -1) override;
    int ErrNumber(int index = -1) override;
    QString Description(int index = -1) override;
    QString HelpContext(int index = -1) override;
    QString HelpFile(int index = -1) override;
    QString Source(int index = -1) override;
    int Count() override;

    // Replaces every entry with one description.
    void set(const QString& description, const QString& source = QString(), int number = 0);

private:
    struct Entry
    {
        int number = 0;
        QString description;
        QString source;
        QString helpFile;
        QString helpContext;
    };
    const Entry* entry(int index) const;

    QList<Entry> m_entries;
};
