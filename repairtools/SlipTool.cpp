/*
 * Exports the selected document as a spreadsheet and opens it on the desktop. Action checks the
 * print right and the selection, then exportSlip has the subclass fill a SlipSheet through build,
 * saves it under slipPath and hands the file to Shell::open. The writing helpers lay out parts
 * that a build can share, and SlipText turns field values into printable text.
 */
#include "SlipTool.h"

#include "AccountSet.h"
#include "AppInfo.h"
#include "Database.h"
#include "DialogService.h"
#include "Shell.h"
#include "SlipFormats.h"
#include "SlipSheet.h"
#include "SystemObject.h"
#include "TempFiles.h"
#include "UserRights.h"
#include "ValueConverter.h"

#include <QDateTime>
#include <QDir>

SlipTool::SlipTool(QObject* parent) : RepairTool(parent) {}

bool SlipTool::Action(const QString&)
{
    SystemObject* sys = system();
    Database* db = database();
    if (!sys || !db)
        return true;
    if (!sys->Rights(progId()).CanPrint()) {
        DialogService::MsgBox(QStringLiteral("对不起，你没有打印权限，不能导出数据"), DialogService::Critical,
                              QStringLiteral("错误："));
        return true;
    }
    if (documentId() <= 0) {
        DialogService::MsgBox(QStringLiteral("数据为空，不能导出"), DialogService::Critical, QStringLiteral("错误："));
        return true;
    }
    exportSlip(*db, documentId());
    return true;
}

// Relies on Action having found a system object, since system() is used here without a test. A
// false build leaves no file, and a failed save shows the writer's reason and opens nothing.
void SlipTool::exportSlip(Database& db, qint64 id)
{
    SlipSheet sheet(QStringLiteral("工作表"));
    if (!build(db, id, sheet))
        return;
    QString folder = system()->AppInfo() ? system()->AppInfo()->TempPath() : QString();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    TempFiles::MakeDirs(folder);
    const QString path = slipPath(folder, companyName(), slipTitle());
    QString error;
    if (!sheet.saveAs(path, &error)) {
        DialogService::MsgBox(error);
        return;
    }
    // Where no program opens it, the clerk learns where the slip is, to open or copy it from there.
    if (!Shell::open(path))
        DialogService::MsgBox(QStringLiteral("%1已经保存到文件：\n%2\n没有找到能打开电子表格的程序，请用电子表格程序打开这个文件。")
                                  .arg(slipTitle(), QDir::toNativeSeparators(path)),
                              DialogService::Information, QStringLiteral("提示："));
}

QString SlipTool::slipPath(const QString& tempFolder, const QString& company, const QString& title)
{
    QString name = TempFiles::PlainFileName(company + title + QStringLiteral(".xlsx"));
    // An empty name would make filePath point at the folder itself, so the title alone then names
    // the file.
    if (name.isEmpty())
        name = title + QStringLiteral(".xlsx");
    return QDir(tempFolder).filePath(name);
}

// Empty without a system object or account set, so the slip is still laid out with that text
// blank; address and phone follow the same rule.
QString SlipTool::companyName() const
{
    return system() && system()->AccountSet() ? system()->AccountSet()->CompanyName() : QString();
}

QString SlipTool::companyAddress() const
{
    return system() && system()->AccountSet() ? system()->AccountSet()->Address() : QString();
}

QString SlipTool::companyPhone() const
{
    return system() && system()->AccountSet() ? system()->AccountSet()->Phone() : QString();
}

void SlipTool::setColumnWidths(SlipSheet& sheet)
{
    // ColA is 1 and the list counts from 0, hence col - 1: ColH, 8, takes the last entry, 100. A
    // further column needs a width here too, or at() runs past the end.
    for (int col = ColA; col <= ColH; ++col)
        sheet.setColumnWidth(col, QList<int>{80, 100, 80, 100, 70, 70, 80, 100}.at(col - 1));
}

void SlipTool::writeHeading(SlipSheet& sheet) const
{
    sheet.setRowHeight(1, 26);
    sheet.write(ColA, 1, companyName(), SlipFormats::companyTitle());
    sheet.merge(ColA, 1, ColH, 1);
    sheet.setRowHeight(2, 26);
    sheet.write(ColA, 2, slipTitle(), SlipFormats::slipTitle());
    sheet.merge(ColA, 2, ColH, 2);
}

// The value goes into the column right of its caption, so a pair at column 7 fills 7 and 8. The
// rows from firstRow to lastRow get their height with or without a pair.
void SlipTool::writeCaptionPairs(SlipSheet& sheet, int firstRow, int lastRow, const QList<CaptionPair>& pairs)
{
    for (int row = firstRow; row <= lastRow; ++row)
        sheet.setRowHeight(row, 21);
    for (const CaptionPair& pair : pairs) {
        sheet.write(pair.col, pair.row, QString::fromUtf8(pair.caption), SlipFormats::label());
        sheet.write(pair.col + 1, pair.row, pair.text, SlipFormats::value());
    }
}

// Takes up two rows, signatureRow and the one after it.
void SlipTool::writeClosing(SlipSheet& sheet, int signatureRow, const QString& signature) const
{
    sheet.setRowHeight(signatureRow, 28);
    sheet.write(ColA, signatureRow, signature, SlipFormats::signature());
    sheet.merge(ColA, signatureRow, ColH, signatureRow);

    const int footerRow = signatureRow + 1;
    sheet.setRowHeight(footerRow, 21);
    sheet.write(ColA, footerRow,
                QStringLiteral("地址：") + companyAddress() + QString(23, u' ') + QStringLiteral("联系电话： ")
                    + companyPhone(),
                SlipFormats::footer());
    sheet.merge(ColA, footerRow, ColH, footerRow);
}

QString SlipText::field(const QVariant& value)
{
    return ValueConverter::ToText(value);
}

// A value that is no date prints as its plain text. Only the day is compared with 1900-01-01, so
// that placeholder prints empty whatever time it carries.
QString SlipText::date(const QVariant& value)
{
    const QDateTime at = ValueConverter::toDateTime(value);
    if (!at.isValid())
        return ValueConverter::ToText(value);
    if (at.date() == QDate(1900, 1, 1))
        return QString();
    return ValueConverter::ToText(at);
}

QString SlipText::printedAt()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

#include "moc_SlipTool.cpp"
