#pragma once

#include <QList>
#include <QString>

// The programs an administrator reaches from the menu of the demonstration account set, read from
// the menu table of a scratch account set, so that every program joins the suite as soon as its
// menu row exists.
struct MenuProgram
{
    QString menuCode;
    QString menuName;
    QString parentCode;
    int progId = 0;
    int progType = 0;
    // Kept out of the side bar and the menu bar: the program is reached from a list that names
    // it as its card (mxprogid).
    bool hidden = false;
};

class MenuPrograms
{
public:
    static const QList<MenuProgram>& all();
    static MenuProgram byCode(const QString& menuCode);

    // The test parameters: "<backend>/<menu code>" for every backend and program.
    static QList<QString> parameters();
    // The same for one program.
    static QList<QString> parameters(const QString& menuCode);
    static QString backendOf(const QString& parameter) { return parameter.section(QLatin1Char('/'), 0, 0); }
    static QString menuCodeOf(const QString& parameter) { return parameter.section(QLatin1Char('/'), 1, 1); }
};
