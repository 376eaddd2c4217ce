#pragma once

#include <QThread>

#include "ConnectionSettings.h"
#include "Database.h"
#include "SqlCommand.h"

// Ends the server session of a connection as a restart or an administrator does: from a second
// connection, pg_terminate_backend, so that its next statement meets SQLSTATE 57P01 and a closed
// connection. Waits until the session has gone; false where it could not be ended.
inline bool endServerSession(Database& db, const ConnectionSettings& settings)
{
    Database admin;
    if (!admin.openWith(settings))
        return false;
    const QVariant pid = db.Command(QStringLiteral("SELECT pg_backend_pid()")).Scalar();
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
