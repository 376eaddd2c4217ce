#include "ActionLog.h"

#include <QUuid>

#include "Database.h"

bool ActionLog::write(Database& db, int progId, const QString& title, const QString& text, int userId,
                      const QString& userName, QString* error)
{
    const qint64 written =
        db.Command(QStringLiteral("INSERT INTO SU_Action (actionID, progid, InnerID, acAction, acManipulation, acDate,"
                                  " acUserID, acUserName, acDescription, crc32, aclevel, acValid)"
                                  " VALUES (:id, :prog, 0, :action, :title, %1, :user, :userName, :text, '', :level, 1)")
                       .arg(db.dialect().serverNow()))
            .bind(QStringLiteral(":id"), QUuid::createUuid().toString(QUuid::WithoutBraces))
            .bind(QStringLiteral(":prog"), progId)
            .bind(QStringLiteral(":action"), ActionLevel)
            .bind(QStringLiteral(":title"), title)
            .bind(QStringLiteral(":user"), userId > 0 ? QVariant(userId) : QVariant(QMetaType::fromType<int>()))
            .bind(QStringLiteral(":userName"), userName)
            .bind(QStringLiteral(":text"), text)
            .bind(QStringLiteral(":level"), ActionLevel)
            .Execute();
    if (written < 0) {
        if (error)
            *error = db.Errors().Description();
        return false;
    }
    return true;
}
