#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The open and save file dialogs of the control libraries, shown through the dialog service.
// Filters are lists of "description|pattern" pairs separated by "|" (":" separates as well), as the
// forms have always written them; patterns inside a pair are separated by ";".

// Open dialog. On success FileName gets the chosen path (with MultiSelect every chosen path,
// separated by NUL characters), FileTitle its name, FilterIndex the chosen filter (from 1), Filter
// that filter's pair, Flags the switches in force, and ReadOnly stays as given; true. On cancel
// FileName and FileTitle are emptied, Flags 0, FilterIndex -1, Filter empty; false.
bool ShowOpenFileDialog(QString& FileName, QString& FileTitle, bool FileMustExist, bool MultiSelect, bool& ReadOnly,
                        bool HideReadOnly, QString& Filter, int& FilterIndex, const QString& InitDir,
                        const QString& DlgTitle, const QString& DefaultExt, QWidget* Owner, int& Flags);

// Save dialog, as the open dialog; on cancel FilterIndex becomes 0.
bool ShowSaveFileDialog(QString& FileName, QString& FileTitle, bool OverWritePrompt, QString& Filter, int& FilterIndex,
                        const QString& InitDir, const QString& DlgTitle, const QString& DefaultExt, QWidget* Owner,
                        int& Flags);

// The index-th pair (from 1) of a list whose items each end in NUL: description, NUL, pattern, NUL;
// empty for an empty list or an index beyond it.
QString FilterPair(const QString& list, int index);
// The NUL-terminated items of the text up to the first empty one, into items (from 0); the index of
// the last item, -1 when there is none.
int SplitNulList(const QString& text, QStringList& items);
// The text before its first NUL (the whole text when it holds none).
QString CutAtNul(const QString& text);
// A "description|pattern|…" filter as the dialog's name filters, one per pair.
QStringList DialogNameFilters(const QString& filter);
