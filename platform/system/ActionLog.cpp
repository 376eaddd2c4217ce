/*
 * Writes entries of the action log, one INSERT for each call. Both write overloads copy their
 * arguments into an ActionRow and pass it to insertActionRow, which runs the statement and turns a
 * database failure into false with a text. Only the overload for a document action sets a
 * checksum; the other leaves the document id at 0 and the checksum empty. Nothing is kept between
 * calls except the CRC table.
 */
#include "ActionLog.h"

#include <QUuid>

#include "Database.h"

#include <array>

namespace {

struct ActionRow
{
    int progId = 0;
    qint64 innerId = 0;
    int action = 0;
    QString manipulation;
    int userId = 0;
    QString userName;
    QString description;
    QString crc;
    int level = 0;
};

bool insertActionRow(Database& db, const ActionRow& row, QString* error)
{
    // The server's time is an SQL expression, so it goes into the text through arg; the other
    // values are bound. A user id of 0 or less is bound as a null of type int.
    const qint64 written =
        db.Command(QStringLiteral("INSERT INTO SU_Action (actionID, progid, InnerID, acAction, acManipulation, acDate,"
                                  " acUserID, acUserName, acDescription, crc32, aclevel, acValid)"
                                  " VALUES (:id, :prog, :inner, :action, :title, %1, :user, :userName, :text, :crc,"
                                  " :level, 1)")
                       .arg(db.dialect().serverNow()))
            .bind(QStringLiteral(":id"), QUuid::createUuid().toString(QUuid::WithoutBraces))
            .bind(QStringLiteral(":prog"), row.progId)
            .bind(QStringLiteral(":inner"), row.innerId)
            .bind(QStringLiteral(":action"), row.action)
            .bind(QStringLiteral(":title"), row.manipulation)
            .bind(QStringLiteral(":user"), row.userId > 0 ? QVariant(row.userId) : QVariant(QMetaType::fromType<int>()))
            .bind(QStringLiteral(":userName"), row.userName)
            .bind(QStringLiteral(":text"), row.description)
            .bind(QStringLiteral(":crc"), row.crc)
            .bind(QStringLiteral(":level"), row.level)
            .Execute();
    // Only a negative count means failure; on success *error stays as the caller left it.
    if (written < 0) {
        if (error)
            *error = db.Errors().Description();
        return false;
    }
    return true;
}

// The reflected CRC-32 of zip and PNG files (polynomial 0xEDB88320).
quint32 actionCrc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        // Each entry is the CRC step of one byte value worked out bit by bit: 128 shifts right
        // seven times to 1, and the eighth step makes it 0xEDB88320.
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace

bool ActionLog::write(Database& db, int progId, const QString& title, const QString& text, int userId,
                      const QString& userName, QString* error)
{
    ActionRow row;
    row.progId = progId;
    // The caller gives neither an action code nor a level here, so one constant fills both.
    row.action = ActionLevel;
    row.manipulation = title;
    row.userId = userId;
    row.userName = userName;
    row.description = text;
    row.level = ActionLevel;
    return insertActionRow(db, row, error);
}

bool ActionLog::write(Database& db, const DocumentAction& action, QString* error)
{
    ActionRow row;
    row.progId = action.progId;
    row.innerId = action.innerId;
    row.action = action.action;
    row.manipulation = action.manipulation;
    row.userId = action.userId;
    row.userName = action.userName;
    row.description = action.description;
    row.crc = checksum(action.userId, action.progId, action.innerId, action.action);
    row.level = action.level;
    return insertActionRow(db, row, error);
}

QString ActionLog::checksum(int userId, int progId, qint64 innerId, int action)
{
    // User 7, program 12, document 345 and action 3 give "7-12-345-3". The order and the dashes
    // must stay, or rows already stored no longer match; title, text, user name and level are not
    // covered.
    const QString facts = QStringLiteral("%1-%2-%3-%4").arg(userId).arg(progId).arg(innerId).arg(action);
    return QStringLiteral("%1").arg(actionCrc32(facts.toUtf8()), 8, 16, QLatin1Char('0')).toUpper();
}
