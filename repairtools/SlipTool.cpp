#include "SlipTool.h"

#include "AccountSet.h"
#include "AppInfo.h"
#include "Database.h"
#include "DialogService.h"
#include "Shell.h"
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
    Shell::open(path);
}

QString SlipTool::slipPath(const QString& tempFolder, const QString& company, const QString& title)
{
    QString name = TempFiles::PlainFileName(company + title + QStringLiteral(".xlsx"));
    if (name.isEmpty())
        name = title + QStringLiteral(".xlsx");
    return QDir(tempFolder).filePath(name);
}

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

QString SlipText::field(const QVariant& value)
{
    return ValueConverter::ToText(value);
}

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
