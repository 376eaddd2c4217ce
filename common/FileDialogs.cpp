/*
 * Shows QFileDialog behind an interface of in-out parameters and NUL-separated filter lists. Both
 * dialogs set up their own mode, hand the common part to run, and then write the outcome back to
 * the caller's variables. A filter is split twice: once to become Qt name filters and once to pick
 * the chosen pair. The filter index counts from 1 over the same pairs each time, so both passes
 * have to split the text alike.
 */
#include "FileDialogs.h"

#include "DialogService.h"
#include "FileDialogText.h"
#include "PathParts.h"

#include <QFileDialog>

namespace {

// Bits passed in and reported back through Flags. The dialog is set up from the bool arguments and
// does not consult them.
enum DialogFlags {
    ReadOnlyFlag = 1,
    OverwritePromptFlag = 2,
    HideReadOnlyFlag = 4,
    HookFlags = 32 | 64,
    MultiSelectFlag = 512,
    FileMustExistFlag = 4096,
};

QString nulList(const QString& filter)
{
    QString list = filter;
    list.replace(u'|', QChar(0)).replace(u':', QChar(0));
    // The first NUL ends the last item and the second forms the empty item that ends the list;
    // without the first, SplitNulList would drop the last pattern.
    return list + QChar(0) + QChar(0);
}

struct Outcome
{
    bool accepted = false;
    QStringList files;
    int filterIndex = 0;
};

Outcome run(QFileDialog& dialog, const QString& filter, int filterIndex, const QString& initDir,
            const QString& defaultExt, QWidget* owner)
{
    FileDialogText::apply(dialog);
    const QStringList filters = DialogNameFilters(filter);
    dialog.setNameFilters(filters);
    // The filters have to be set before one can be selected; an index outside the list leaves the
    // dialog's own choice.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    if (!initDir.isEmpty())
        dialog.setDirectory(initDir);
    if (!defaultExt.isEmpty())
        dialog.setDefaultSuffix(defaultExt);
    Outcome outcome;
    if (DialogService::showModal(&dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return outcome;
    outcome.accepted = true;
    outcome.files = dialog.selectedFiles();
    outcome.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    // A filter that is not in the list gives -1 + 1 = 0, which is raised to 1.
    if (outcome.filterIndex < 1)
        outcome.filterIndex = 1;
    return outcome;
}

} // namespace

QStringList DialogNameFilters(const QString& filter)
{
    QStringList items;
    SplitNulList(nulList(filter), items);
    QStringList filters;
    // "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log)" and "All (*.*)". A last description
    // without a pattern is dropped.
    for (int i = 0; i + 1 < items.size(); i += 2) {
        QString patterns = items.at(i + 1);
        patterns.replace(u';', u' ');
        filters << items.at(i) + QStringLiteral(" (") + patterns + u')';
    }
    return filters;
}

bool ShowOpenFileDialog(QString& FileName, QString& FileTitle, bool FileMustExist, bool MultiSelect, bool& ReadOnly,
                        bool HideReadOnly, QString& Filter, int& FilterIndex, const QString& InitDir,
                        const QString& DlgTitle, const QString& DefaultExt, QWidget* Owner, int& Flags)
{
    int flags = Flags & ~HookFlags;
    if (FileMustExist)
        flags |= FileMustExistFlag;
    if (MultiSelect)
        flags |= MultiSelectFlag;
    if (ReadOnly)
        flags |= ReadOnlyFlag;
    if (HideReadOnly)
        flags |= HideReadOnlyFlag;

    QFileDialog dialog(Owner, DlgTitle);
    dialog.setObjectName(QStringLiteral("dlgOpenFile"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // MultiSelect takes precedence, and ExistingFiles asks for existing files whatever
    // FileMustExist says.
    dialog.setFileMode(MultiSelect ? QFileDialog::ExistingFiles
                                   : FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    const Outcome outcome = run(dialog, Filter, FilterIndex, InitDir, DefaultExt, Owner);
    if (!outcome.accepted) {
        FileName.clear();
        FileTitle.clear();
        Flags = 0;
        FilterIndex = -1;
        Filter.clear();
        return false;
    }
    FileName = outcome.files.join(QChar(0));
    FileTitle = FileNameFromPath(outcome.files.constFirst());
    Flags = flags;
    // Filter is both source and target: afterwards it holds one pair, so a caller that reuses the
    // variable must fill in the whole list again.
    Filter = FilterPair(nulList(Filter), outcome.filterIndex);
    FilterIndex = outcome.filterIndex;
    return true;
}

bool ShowSaveFileDialog(QString& FileName, QString& FileTitle, bool OverWritePrompt, QString& Filter, int& FilterIndex,
                        const QString& InitDir, const QString& DlgTitle, const QString& DefaultExt, QWidget* Owner,
                        int& Flags)
{
    int flags = (Flags & ~HookFlags) | HideReadOnlyFlag;
    if (OverWritePrompt)
        flags |= OverwritePromptFlag;

    QFileDialog dialog(Owner, DlgTitle);
    dialog.setObjectName(QStringLiteral("dlgSaveFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so the option is needed just to turn that off.
    if (!OverWritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A name left by a multi-select open dialog may hold several paths; the first one is proposed.
    if (!FileName.isEmpty())
        dialog.selectFile(CutAtNul(FileName));
    const Outcome outcome = run(dialog, Filter, FilterIndex, InitDir, DefaultExt, Owner);
    if (!outcome.accepted) {
        FileName.clear();
        FileTitle.clear();
        Flags = 0;
        FilterIndex = 0;
        Filter.clear();
        return false;
    }
    FileName = CutAtNul(outcome.files.constFirst());
    FileTitle = FileNameFromPath(FileName);
    Flags = flags;
    Filter = FilterPair(nulList(Filter), outcome.filterIndex);
    FilterIndex = outcome.filterIndex;
    return true;
}

QString FilterPair(const QString& list, int index)
{
    QStringList items;
    SplitNulList(list, items);
    // Pair 2 takes items 2 and 3, so it needs a list of at least four items.
    const int first = (index - 1) * 2;
    if (index < 1 || first + 1 >= items.size())
        return QString();
    return items.at(first) + QChar(0) + items.at(first + 1);
}

int SplitNulList(const QString& text, QStringList& items)
{
    items.clear();
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf(QChar(0), start);
        // Stops at an empty item, and also at text with no closing NUL, which is not taken as an
        // item.
        if (end < 0 || end == start)
            break;
        items << text.mid(start, end - start);
        start = end + 1;
    }
    return int(items.size()) - 1;
}

QString CutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}
