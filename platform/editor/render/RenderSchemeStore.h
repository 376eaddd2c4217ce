#pragma once

#include <QPointer>
#include <QString>

class Database;

// Where the lists find a program's colour scheme: the xt_billattribute row of the program with
// the attribute 'render', its text in data_source.
class RenderSchemeStore
{
public:
    explicit RenderSchemeStore(Database* db);

    // The stored text; empty when the program has no scheme. False (lastError) when it could not
    // be read.
    bool read(int progId, QString* text);
    // Replaces the program's scheme, or adds its row, in one transaction.
    bool write(int progId, const QString& text);

    QString lastError() const { return m_error; }

private:
    bool failure(const QString& text);

    QPointer<Database> m_db;
    QString m_error;
};
