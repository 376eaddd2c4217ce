/*
 * Fills a table of texts by number from one user's rows; for a repeated number the row read last
 * wins, and a failed query returns false with the table already emptied.
 */
#include "MessageTexts.h"

#include "Database.h"

MessageTexts::MessageTexts(QObject* parent)
    : QObject(parent)
{
}

bool MessageTexts::load(Database& db, int userId)
{
    m_texts.clear();
    ::Recordset rs = db.Command(QStringLiteral("SELECT textno, textvalue FROM su_messagetexts WHERE id = :id"))
                         .bind(QStringLiteral(":id"), userId)
                         .Recordset();
    if (!rs.isValid())
        return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        m_texts.insert(rs.Fields(0).toInt(), rs.Fields(1).toString());
    return true;
}

#include "moc_MessageTexts.cpp"
