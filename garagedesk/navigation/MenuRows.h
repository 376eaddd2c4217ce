#pragma once

#include <QString>
#include <QStringList>

#include "Recordset.h"

class Database;

// The reads of the menu tables that the navigation makes, each with its values bound. The rows
// under the user's rights come from the server's procedures p_xt_menu and p_xt_childmenu on
// PostgreSQL and from the same statements written here on the file database; both give the same
// rows in the same order (codes byte-wise, the menu code breaking ties).
//
// Every read answers an invalid Recordset on failure, with the reason in Database::Errors().
class MenuRows
{
public:
    // userId: the signed-in user's number as text, passed whole.
    MenuRows(Database& db, const QString& userId) : m_db(db), m_userId(userId) {}

    // The menu groups of one side-bar group that lead to something the user may use: menucode,
    // menuname, systemcode, menuIsMajor, parent, menuorder; ordered by parent, then menuorder.
    Recordset navTreeRows(const QString& group);
    // menucode, menuname and parent of one row.
    Recordset menuRow(const QString& menuCode);
    // The major top-level rows of a side-bar group's modules, rights aside.
    Recordset groupButtonRows(const QString& group);
    // The top-level rows of the menu bar the user may reach, in menu-bar order. topLength is the
    // length of a level-1 code; module, when given, goes to the server's procedure only.
    Recordset topMenuRows(const QString& module, int topLength);
    // The menu-bar rows below level 1 with their program type, parents first.
    Recordset childMenuRows();
    // The active, major, visible report programs whose code begins with the given one.
    Recordset reportRows(const QString& menuCode);
    // filename, iscompress, contents, filesize of the stored file of a menu code and type (0 pilot
    // page, 1 menu icon).
    Recordset pilotRow(const QString& menuCode, int type);
    // The same for several menu codes at once, with menuCode in front; a code's rows in the same
    // order as pilotRow's. menuCodes must not be empty.
    Recordset pilotRows(const QStringList& menuCodes, int type);
    // The side-bar groups: menucode, systemcatalog, systemcode of the top-level menus that have
    // children and of the program rows without a parent, in menu order.
    Recordset moduleGroupRows(int topLength);

private:
    bool onServer() const;
    // The user id bound as a number when it is one, so that the integer column compares alike
    // on both backends.
    QVariant userValue() const;

    Database& m_db;
    QString m_userId;
};
