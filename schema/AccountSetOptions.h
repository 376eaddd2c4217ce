#pragma once

#include <QDate>
#include <QString>

// What a new account set is made with.
struct AccountSetOptions
{
    QString code = QStringLiteral("001");      // sysdatabase.zt_code
    QString name = QStringLiteral("默认帐套");  // sysdatabase.zt_name
    QString attribute;                         // the installation attribute the set belongs to
    // The set's own database (a PostgreSQL database / a SQLite file beside the system database);
    // empty: the set lives in the system database itself.
    QString databaseName;
    // The letterhead its documents print and the system database lists (Letterhead); with `demo`
    // and none of the three, the demonstration's shop.
    QString companyName;
    QString address;
    QString phone;
    QString adminName;                         // the first administrator; required
    QString adminPassword;                     // chosen by whoever creates the set; required
    QString adminFullName;
    bool demo = false;                         // add the demonstration data
    QDate startDate;                           // first accounting period; invalid: today
};
