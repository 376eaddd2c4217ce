#pragma once

#include <QThread>

#include "ConnectionSettings.h"
#include "Database.h"
#include "SqlCommand.h"

// Ends the server session `pid` from the connection `admin`, as a restart or an administrator
// does, so that the session's next statement meets SQLSTATE 57P01 and a closed connection. Waits
// until the session has gone; false where it could not be ended.
inline bool endServerSession(Database& admin, const QVariant& pid)
{
    if (!admin.Command(QStringLiteral("SELECT pg_terminate_backend(:pid)")).bind(QStringLiteral("pid"), pid).Scalar().toBool())
        return false;
    // pg_terminate_backend only signals the session.
    for (int i = 0; i < 500; ++i) {
        if (admin.Command(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?")).addValue(pid).Scalar().toInt() == 0)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Ends the server session of a connection from a second connection.
inline bool endServerSession(Database& db, const ConnectionSettings& settings)
{
    Database admin;
    if (!admin.openWith(settings))
        return false;
    return endServerSession(admin, db.Command(QStringLiteral("SELECT pg_backend_pid()")).Scalar());
}
