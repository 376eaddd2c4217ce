/*
 * Writes the three line sections of a slip one below the other and sums them. Each section runs
 * its own query, and its return value is the row where the next one starts, with 0 kept for
 * failure. The grand total grows with each section, so it is complete only after write has
 * succeeded, and one object serves one write.
 */
#include "SlipSections.h"

#include "Database.h"
#include "DialogService.h"
#include "Recordset.h"
#include "SlipFormats.h"
#include "SlipSheet.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

namespace {

enum SlipColumn { ColA = 1, ColB, ColC, ColD, ColE, ColF, ColG, ColH };
constexpr double SlipRowHeight = 21;
constexpr double SlipSpacerHeight = 15;

// These values index slipSectionTexts and also go into the query as the line type, so neither
// their numbers nor the order of the table may change alone.
enum SlipKind { RepairItems = 0, Parts = 1, OtherServices = 2 };

struct SlipSectionText
{
    const char* title;
    const char* code;
    const char* name;
    const char* quantity;
};

const SlipSectionText slipSectionTexts[] = {
    {"维  修  项  目", "项目编号", "维修项目", "工时"},
    {"材  料  清  单", "配件编码", "配件名称", "数量"},
    {"其  他  服  务  清  单", "服务项目", "服务描述", "数量"},
};

double slipNumber(const QVariant& value)
{
    return Money::fromVariant(value).toDouble();
}

} // namespace

int SlipSections::write(SlipSheet& sheet, int row)
{
    for (int kind : {RepairItems, Parts, OtherServices}) {
        row = writeSection(sheet, kind, row);
        // Sheet rows count from 1, so 0 can't be a real row. The sections already written stay on
        // the sheet.
        if (row == 0)
            return 0;
    }
    return row;
}

int SlipSections::writeSection(SlipSheet& sheet, int kind, int row)
{
    using namespace SlipFormats;
    const SlipSectionText& text = slipSectionTexts[kind];
    const bool parts = kind == Parts;
    // Repair items take SlipFont whatever fonts the slip passes in; only the other two sections
    // follow m_fonts.
    const QString titleFont = kind == Parts ? m_fonts.partsTitle : kind == OtherServices ? m_fonts.others : SlipFont;
    const QString bodyFont = kind == Parts ? m_fonts.partsBody : kind == OtherServices ? m_fonts.others : SlipFont;

    sheet.setRowHeight(row, SlipRowHeight);
    sheet.write(ColA, row, QString::fromUtf8(text.title), gridTitle(titleFont));
    sheet.merge(ColA, row, ColH, row);
    ++row;

    sheet.setRowHeight(row, SlipRowHeight);
    const SlipFormat header = gridTitle(bodyFont);
    sheet.write(ColA, row, QStringLiteral("序号"), header);
    sheet.write(ColB, row, QString::fromUtf8(text.code), header);
    sheet.write(ColC, row, QString::fromUtf8(text.name), header);
    sheet.merge(ColC, row, ColD, row);
    sheet.write(ColE, row, QString::fromUtf8(text.quantity), header);
    if (parts) {
        sheet.write(ColF, row, QStringLiteral("单位"), header);
    } else {
        // Only parts have a unit, so elsewhere the quantity takes over the unit's column F.
        sheet.merge(ColE, row, ColF, row);
    }
    if (kind == OtherServices) {
        sheet.write(ColD, row, QString(), header);
        sheet.write(ColF, row, QString(), header);
    }
    sheet.write(ColG, row, QStringLiteral("单价"), header);
    sheet.write(ColH, row, QStringLiteral("金额"), header);
    ++row;

    ::Recordset lines = m_db.Command(m_linesSql.arg(kind)).bind(QStringLiteral(":id"), m_id).Recordset();
    if (!m_db.Errors().Description().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("数据库错误:") + m_db.Errors().Description(), DialogService::Exclamation,
                              QStringLiteral("错误："));
        return 0;
    }
    const SlipFormat cell = line(bodyFont);
    Money sectionTotal;
    int number = 0;
    // The row moves on with the record, so after the loop it is the first free one. Without lines
    // it stays below the header, and the section still prints a total of zero.
    for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext(), ++row) {
        auto field = [&lines](const char* name) { return lines.Fields(QString::fromUtf8(name)); };
        sheet.setRowHeight(row, SlipRowHeight);
        sheet.write(ColA, row, ++number, cell);
        sheet.write(ColB, row, ValueConverter::ToText(field("物品编码")).trimmed(), cell);
        sheet.write(ColC, row, ValueConverter::ToText(field("物品名称")).trimmed(), cell);
        sheet.merge(ColC, row, ColD, row);
        sheet.write(ColE, row, slipNumber(field("数量")), cell);
        if (parts)
            sheet.write(ColF, row, ValueConverter::ToText(field("库存单位")).trimmed(), cell);
        else
            sheet.merge(ColE, row, ColF, row);
        sheet.write(ColG, row, slipNumber(field("单价")), cell);
        // The stored amount is summed, not quantity times price: 3 at 33.33 stored as 100.00 adds
        // 100.00. The sum is kept as Money, and double serves only the cell.
        const Money lineAmount = Money::fromVariant(field("金额"));
        sheet.write(ColH, row, lineAmount.toDouble(), amount(bodyFont));
        sectionTotal += lineAmount;
    }

    sheet.setRowHeight(row, SlipRowHeight);
    sheet.write(ColA, row, QStringLiteral("合计"), amount(bodyFont));
    sheet.merge(ColA, row, ColG, row);
    if (kind == OtherServices) {
        for (int col = ColB; col <= ColG; ++col)
            sheet.write(col, row, QString(), lineText(bodyFont));
    }
    sheet.write(ColH, row, sectionTotal.toDouble(), amount(bodyFont));
    ++row;
    m_total += sectionTotal;

    sheet.setRowHeight(row, SlipSpacerHeight);
    // A section takes its lines plus four rows: from row 9 with two lines, the total is in 13, the
    // spacer in 14, and 15 is returned.
    return row + 1;
}
