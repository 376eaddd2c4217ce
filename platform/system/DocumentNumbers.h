#pragma once

#include <QDate>
#include <QString>

class Database;

// Document numbers: the program's prefix, the document date in the program's date format and a
// serial per program and date, zero-padded ("WX202405170003"). The rule of a program is its
// xt_numberrule row (no row: no prefix, yyyyMMdd, four digits).
//
// Taking a number raises the counter row of the program and date (xt_numbercounter) in one
// statement, so two writers never get the same number. Giving a number back lowers the counter
// only when the number is the last one taken for that program and date; any other number stays
// used, so a number once given to a document is never handed to a second one while the first
// exists. Taken inside the save's transaction, the number goes back with a save that fails, so
// the numbers of a day follow one another without a gap; on the server the next save of the
// program that day waits for a workstation stopped inside its save (until the server ends its
// session), and past the wait is told so (DatabaseError::numberingWaitText).
class DocumentNumbers
{
public:
    struct Rule
    {
        QString prefix;
        QString dateFormat = QStringLiteral("yyyyMMdd");
        int serialWidth = 4;
    };

    explicit DocumentNumbers(Database* db) : m_db(db) {}

    // preview: the number the next document would get, nothing taken. False (reason in
    // lastError()) when the date is invalid or the database fails.
    bool next(int progId, const QDate& date, QString& number, bool preview);
    bool release(int progId, const QDate& date, const QString& number);
    QString lastError() const { return m_error; }

    Rule rule(int progId);
    static QString format(const Rule& rule, const QDate& date, qint64 serial);

private:
    bool fail(const QString& description);

    Database* m_db = nullptr;
    QString m_error;
};
