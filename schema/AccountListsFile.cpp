#include "AccountListsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "AtomicFile.h"
#include "CsvText.h"

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

bool readText(const QString& path, QString* text, QString* error, QString* detail)
{
    const QFileInfo info(path);
    // A FIFO or a device would be read until someone writes to it.
    if (!info.isFile()) {
        *error = info.exists() ? QStringLiteral("%1 不是普通文件，无法导入").arg(path) : QStringLiteral("找不到文件 %1").arg(path);
        return false;
    }
    const auto tooLarge = [&](const QString& size) {
        return QStringLiteral("文件 %1 有 %2 MB，名单文件不会这么大（最多 %3 MB），没有导入：请看看是不是选错了文件")
            .arg(path, size, megabytes(AccountListsFile::LargestFile));
    };
    if (info.size() > AccountListsFile::LargestFile) {
        *error = tooLarge(megabytes(info.size()));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件 %1").arg(path);
        *detail = file.errorString();
        return false;
    }
    // Read no further than the limit: a file may grow while it is read, or tell no size at all.
    const QByteArray bytes = file.read(AccountListsFile::LargestFile + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("读取文件 %1 时出错，没有导入").arg(path);
        *detail = file.errorString();
        return false;
    }
    if (bytes.size() > AccountListsFile::LargestFile) {
        *error = tooLarge(QStringLiteral("超过 %1").arg(megabytes(AccountListsFile::LargestFile)));
        return false;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    *text = utf8.decode(bytes);
    if (utf8.hasError()) {
        *error = QStringLiteral("文件 %1 不是 UTF-8 编码的文本：请在电子表格中另存为“CSV UTF-8（逗号分隔）”").arg(path);
        return false;
    }
    if (text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    return true;
}

} // namespace

const QStringList& AccountListsFile::header()
{
    static const QStringList names{QStringLiteral("类型"), QStringLiteral("名称"), QStringLiteral("编号"),
                                   QStringLiteral("部门"), QStringLiteral("电话"), QStringLiteral("停用")};
    return names;
}

bool AccountListsFile::read(const QString& path, QList<QStringList>* records, int* openRow, QString* error, QString* detail)
{
    records->clear();
    *openRow = 0;
    QString text;
    if (!readText(path, &text, error, detail))
        return false;
    if (!CsvText::parse(text, records, openRow))
        return false;
    text.clear();
    for (QStringList& record : *records) {
        for (QString& field : record)
            field = CsvText::unguarded(field.trimmed());
    }
    return true;
}

bool AccountListsFile::write(const QString& path, const QList<QStringList>& rows, QString* error, QString* detail)
{
    const QFileInfo info(path);
    // Written over, a FIFO or a device would be replaced by a file, and a folder refuses it only
    // after the whole file was made.
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1 不是普通文件（是文件夹、管道或设备），名单没有写到那里：请给一个文件的路径").arg(path);
        return false;
    }
    const QList<int> quoted{CodeColumn, PhoneColumn};
    QString text = CsvText::record(header());
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& value : row)
            cells.append(CsvText::guarded(value));
        text += CsvText::record(cells, quoted);
    }
    if (!AtomicFile::write(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), detail)) {
        *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    return true;
}
