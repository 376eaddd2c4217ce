#include "FileDialogText.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>

namespace {

enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, DateColumn = 3 };

class ChineseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case TypeColumn:
            if (files->isDir(source))
                return FileDialogText::folderType();
            break;
        case DateColumn:
            return FileDialogText::dateText(files->lastModified(source));
        case SizeColumn:
            if (!files->isDir(source))
                return QLocale(QLocale::Chinese, QLocale::China).formattedDataSize(files->size(source));
            break;
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// A file's type and icon told by its name alone. Qt's own provider reads the first bytes of a file
// whose name leaves its type open (a database file, its journal) and closes it again; closing any
// handle of a file ends every lock this process holds on it, and a file database open in the
// program would then be written over by another workstation as if nobody had it open.
class TypesByName : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(Folder);
        const QMimeType type = typeOf(info);
        QIcon shown = QIcon::fromTheme(type.iconName());
        if (shown.isNull())
            shown = QIcon::fromTheme(type.genericIconName());
        return shown.isNull() ? QFileIconProvider::icon(File) : shown;
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return FileDialogText::folderType();
        const QMimeType type = typeOf(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QMimeType typeOf(const QFileInfo& info) const
    {
        return m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase m_types;
};

}  // namespace

QString FileDialogText::folderType()
{
    return QStringLiteral("文件夹");
}

QString FileDialogText::dateText(const QDateTime& when)
{
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

void FileDialogText::apply(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
    // Asked from the dialog's own thread that gathers what it shows of the files, to the end of
    // every dialog: one for the program, never freed.
    static TypesByName* const types = new TypesByName;
    dialog.setIconProvider(types);
}
