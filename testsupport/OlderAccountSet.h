#pragma once

#include <QFile>
#include <QString>

#include "Database.h"
#include "SqlScript.h"

// A set as the builds before the stock document kept its employee (step 084) left it: no
// 业务员ID column in jxcdj, the view vtjxcdj as step 066 made it, and step 084 not recorded, so
// that the upgrade applies the step again. `extraColumns`, when given, is added to the end of
// the view's columns (an older view of the system with a column the step's view no longer
// gives). False with *error.
inline bool undoRequisitionEmployeeStep(Database& db, QString* error, const QString& extraColumns = QString())
{
    QFile file(QStringLiteral(":/schema/%1/066_document_row_versions.sql").arg(db.driver()));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QString view;
    for (const QString& statement : SqlScript::split(QString::fromUtf8(file.readAll()))) {
        if (statement.startsWith(QStringLiteral("CREATE VIEW vtjxcdj")))
            view = statement;
    }
    if (!extraColumns.isEmpty())
        view.replace(QStringLiteral("A.rowver,"), QStringLiteral("A.rowver, %1,").arg(extraColumns));
    for (const QString& sql : {QStringLiteral("DROP VIEW vtjxcdj"), QStringLiteral("ALTER TABLE jxcdj DROP COLUMN 业务员ID"), view,
                               QStringLiteral("DELETE FROM xt_upgrade WHERE version = '084'")}) {
        if (db.Command(sql).Execute() < 0) {
            *error = sql + QStringLiteral(": ") + db.Errors().detail();
            return false;
        }
    }
    return true;
}
