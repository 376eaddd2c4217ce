#pragma once

#include <QString>

class QDateTime;
class QFileDialog;

// Qt's own file dialog, as every open and save dialog of the program shows it: the dialog drawn by
// Qt (the desktop's would follow the machine's language, not the program's) in the program's
// language. Qt's translations leave the type of a folder ("Folder") and the dates (the system's
// locale, often C on a shop's machine) in English; those columns are told here. The dialog tells a
// file's type by its name and never opens a file it lists: the program's file database may lie in
// the folder shown.
namespace FileDialogText {

void apply(QFileDialog& dialog);

// The text the dialog's type column shows for a folder, and its dates as the program writes them.
QString folderType();
QString dateText(const QDateTime& when);

}  // namespace FileDialogText
