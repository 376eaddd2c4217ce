#pragma once

#include <QString>

#include "UserRights.h"

class QObject;
class QWidget;
class VSFlexGrid;

// The list grid's menu and the commands that a list hands to its editor with the grid: copy the
// current cell, choose the shown columns, save the grid as a spreadsheet file.
class GridCommands
{
public:
    GridCommands(QWidget* owner, const UserRights& rights) : m_owner(owner), m_rights(rights) {}

    // What the list is called (its program's name): the save dialog proposes a file of that name,
    // with the day's date, in the user's documents folder.
    void setListName(const QString& name) { m_listName = name; }
    QString proposedFile() const;

    // name: "copycell", "showvslist" or "saveasxls" (lower case). False when nothing was done;
    // lastError() is set when the user should be told why.
    bool run(const QString& name, QObject* grid);
    QString lastError() const { return m_error; }

    // The grid menu of a list, shown at (x, y) twips in the grid: the command of the chosen item
    // ("copycell", "showvslist", "saveasxls", "Render"), empty when none was chosen. Saving as a
    // spreadsheet file is greyed without the print right.
    QString chooseFromMenu(QWidget* grid, int x, int y, bool officeLook);

    // Writes every visible column of the grid, fixed rows as they are, into an .xlsx file.
    static bool saveAsXlsx(const VSFlexGrid& grid, const QString& path, QString* error);

private:
    bool copyCell(VSFlexGrid& grid);
    bool chooseColumns(VSFlexGrid& grid);
    bool saveAs(VSFlexGrid& grid);

    QWidget* m_owner = nullptr;
    UserRights m_rights;
    QString m_error;
    QString m_listName;
};
