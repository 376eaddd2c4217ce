/*
 * Prints a quotation through the shared document writer by describing the quotation's tables in a
 * print layout. Joins, fields and line tables come from the RepairPrint helpers, given qxbj and
 * qxbjmx as table names, so a change in those helpers reaches this page too.
 */
#include "BjPrint.h"

#include "QxLines.h"
#include "QxPrint.h"

namespace {

const DocumentPrintLayout& quotation()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The values are matched by position and must follow the member order of
    // DocumentPrintLayout.
    static const DocumentPrintLayout layout{
        QStringLiteral("qxbj"),
        RepairPrint::headerJoins(QStringLiteral("qxbj")),
        QStringLiteral("qxbjmx"),
        RepairPrint::lineJoins(QStringLiteral("qxbjmx")),
        RepairPrint::documentFields(QStringLiteral("qxbj")),
        RepairPrint::lineTables(),
        RepairPrint::summedColumns(),
        QStringLiteral("预约报价单"),
        // The templates know the fields by the repair order's names; the page says what they are
        // on a quotation.
        RepairPrint::shownFields({{QStringLiteral("维修单号"), QStringLiteral("预约单号")},
                                  {QStringLiteral("送修日期"), QStringLiteral("预约日期")},
                                  {QStringLiteral("送修人"), QStringLiteral("预约人")}}),
        {QStringLiteral("合计=费用合计")},
        RepairPrint::signatures(),
        QStringLiteral("维修单号=预约单号"),
        RepairPrint::lineOrder(QxLines::Quotation)};
    return layout;
}

} // namespace

bool sfSetToPrintFileBj(SystemObject* pcSystem, int plID, const QString& psFileName)
{
    return writeDocumentPrintFile(pcSystem, quotation(), plID, psFileName);
}
