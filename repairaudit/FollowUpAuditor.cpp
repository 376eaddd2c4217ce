/*
 * Gives new follow-up visits their id and padded number, and runs writes whose failure is told in
 * a box.
 */
#include "FollowUpAuditor.h"

#include "Database.h"
#include "DialogService.h"
#include "RecordHelper.h"

#include <stdexcept>

namespace {

constexpr int NumberLength = 8;

} // namespace

QString FollowUpAuditor::followUpNumber(qint64 id)
{
    const QString digits = QString::number(id).trimmed();
    if (digits.size() > NumberLength)
        throw std::length_error(QStringLiteral("回访ID[%1]超过%2位，无法生成回访编号")
                                    .arg(digits)
                                    .arg(NumberLength)
                                    .toStdString());
    // Id 1234 becomes "00001234"; an id of exactly eight digits comes back unchanged.
    return digits.rightJustified(NumberLength, QLatin1Char('0'));
}

qint64 FollowUpAuditor::newFollowUpId()
{
    qint64 id = 0;
    recordHelper()->NewID(QStringLiteral("QxHF"), QStringLiteral("回访ID"), id);
    return id;
}

bool FollowUpAuditor::executeShowingError(SqlCommand statement)
{
    statement.Execute();
    // The error text alone decides: an empty description counts as success, whatever number of
    // rows the statement touched.
    const QString error = database()->Errors().Description();
    if (error.isEmpty())
        return true;
    DialogService::tellAfterTransactions(error);
    return false;
}

#include "moc_FollowUpAuditor.cpp"
