#include "FileDialogText.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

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
}
