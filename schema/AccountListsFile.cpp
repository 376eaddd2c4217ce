/*
 * Turns a list file into records and records back into a file. Reading takes the bytes, decodes
 * them as UTF-8, splits them into records and then strips each field; writing guards the cells,
 * builds the text and hands it over in one piece. A false result comes with a sentence for the
 * user in *error, except when the text cannot be split, where *openRow speaks instead.
 */
#include "AccountListsFile.h"

#include <QFileInfo>

#include "AtomicFile.h"
#include "CsvText.h"
#include "PlainFile.h"

namespace {

// One decimal is kept, so the limit of 16 * 1024 * 1024 bytes reads "16.0".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

bool readText(const QString& path, QString* text, QString* error, QString* detail)
{
    QByteArray bytes;
    qint64 size = 0;
    switch (PlainFile::read(path, AccountListsFile::LargestFile, &bytes, &size, detail)) {
    case PlainFile::Trouble::None:
        break;
    case PlainFile::Trouble::Missing:
        *error = QStringLiteral("找不到文件 %1").arg(path);
        return false;
    case PlainFile::Trouble::NotPlain:
        *error = QStringLiteral("%1 不是普通文件，无法导入").arg(path);
        return false;
    case PlainFile::Trouble::TooLarge:
        // A file that grew past the limit while it was read tells no size.
        *error = QStringLiteral("文件 %1 有 %2 MB，名单文件不会这么大（最多 %3 MB），没有导入：请看看是不是选错了文件")
                     .arg(path,
                          size < 0 ? QStringLiteral("超过 %1").arg(megabytes(AccountListsFile::LargestFile)) : megabytes(size),
                          megabytes(AccountListsFile::LargestFile));
        return false;
    case PlainFile::Trouble::CannotOpen:
        *error = QStringLiteral("无法读取文件 %1").arg(path);
        return false;
    case PlainFile::Trouble::ReadFailed:
        *error = QStringLiteral("读取文件 %1 时出错，没有导入").arg(path);
        return false;
    }
    if (!PlainFile::decodeUtf8(bytes, text)) {
        *error = QStringLiteral("文件 %1 不是 UTF-8 编码的文本：请在电子表格中另存为“CSV UTF-8（逗号分隔）”").arg(path);
        return false;
    }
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
    // Both results are reset first, so a row number left from an earlier call cannot pass for an
    // open quote in this file.
    records->clear();
    *openRow = 0;
    QString text;
    if (!readText(path, &text, error, detail))
        return false;
    if (!CsvText::parse(text, records, openRow))
        return false;
    text.clear();
    // Trimming comes before the guard is taken off, since blanks around a guarded cell would
    // otherwise hide the guard.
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
    // These are positions within a row, so the cells of each row must come in the order of the
    // Column enum.
    const QList<int> quoted{CodeColumn, PhoneColumn};
    QString text = CsvText::record(header());
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& value : row)
            cells.append(CsvText::guarded(value));
        text += CsvText::record(cells, quoted);
    }
    // The byte-order mark goes in front of the encoded bytes, where a spreadsheet looks for it to
    // recognise UTF-8.
    if (!AtomicFile::write(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), detail)) {
        *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    return true;
}
