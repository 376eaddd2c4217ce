#include "PrintData.h"
#include "print/PrintRenderer.h"

#include <QImage>

#include <iterator>

#include <gtest/gtest.h>

namespace {

QStringList sheetTexts(const PrintData& data)
{
    QImage paper(794, 1123, QImage::Format_RGB32);
    paper.setDotsPerMeterX(3780);
    paper.setDotsPerMeterY(3780);
    PrintRenderer renderer(data);
    EXPECT_EQ(renderer.layout(&paper, QRectF(0, 0, 680, 1010)), 1);
    return renderer.sheetTexts(0);
}

// The page keeps the values as its writer stored them; the built-in layout shows an amount as money
// and a date that stands for "no date" as nothing, in the header, in the lines and in the totals.
TEST(PrintRendererTest, ADescribedPageShowsAmountsAsMoneyAndNoDateAsNothing)
{
    const struct {
        PrintValueKind kind;
        const char* stored;
        const char* shown;
    } cases[] = {
        {PrintValueKind::Amount, "12.5", "12.50"},           {PrintValueKind::Amount, "33.333", "33.33"},
        {PrintValueKind::Amount, "2.675", "2.68"},           {PrintValueKind::Amount, "-10", "-10.00"},
        {PrintValueKind::Amount, "0", "0.00"},               {PrintValueKind::Amount, "", ""},
        {PrintValueKind::Date, "1900-01-01", ""},            {PrintValueKind::Date, "1900-01-01 00:00:00", ""},
        {PrintValueKind::Date, "1899-12-30", ""},            {PrintValueKind::Date, "1900-01-02", "1900-01-02"},
        {PrintValueKind::Date, "2024-12-26 09:00:00", "2024-12-26 09:00:00"},
        {PrintValueKind::Date, "", ""},                      {PrintValueKind::Text, "1900-01-01", "1900-01-01"},
        {PrintValueKind::Text, "12.5", "12.5"},
    };
    PrintData data;
    PrintPage* page = data.Page(1);
    PrintDataLayout layout;
    layout.title = QStringLiteral("维修单");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        page->Field(QStringLiteral("f%1").arg(i), QString::fromUtf8(cases[i].stored));
        layout.fields << PrintLayoutItem{QStringLiteral("f%1").arg(i), QStringLiteral("c%1").arg(i), false, cases[i].kind};
    }
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid_1"), 3, 3);
    const QStringList cells{"数量", "单价", "备注", "0.5", "302.5", "7.5", "1", "", "无"};
    for (int i = 0; i < cells.size(); ++i)
        table->Cell(i % 3, i / 3, cells.at(i));
    page->Field(QStringLiteral("jqGrid_1数量小计"), QStringLiteral("1.5"));
    page->Field(QStringLiteral("jqGrid_1金额小计"), QStringLiteral("151.25"));
    layout.tables = {{QStringLiteral("jqGrid_1"), QStringLiteral("配件"), {0},
                      {{QStringLiteral("jqGrid_1数量小计"), QStringLiteral("数量")},
                       {QStringLiteral("jqGrid_1金额小计"), QStringLiteral("金额"), false, PrintValueKind::Amount}},
                      {1}}};
    page->Field(QStringLiteral("合计"), QStringLiteral("205.6"));
    layout.totals = {{QStringLiteral("合计"), QStringLiteral("费用合计"), false, PrintValueKind::Amount}};
    page->setLayout(layout);

    const QStringList texts = sheetTexts(data);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString shown = QStringLiteral("c%1：").arg(i) + QString::fromUtf8(cases[i].shown);
        EXPECT_TRUE(texts.contains(shown)) << shown.toStdString();
    }
    for (const char* shown : {"0.5", "302.50", "7.5", "无", "小计　　数量：1.5　　金额：151.25", "费用合计：205.60"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(texts.contains(QStringLiteral("0.00"))) << "an empty amount of a line stays empty";
    EXPECT_FALSE(texts.contains(QStringLiteral("7.50"))) << "only the amount columns";
    EXPECT_EQ(page->field(QStringLiteral("f0")), QStringLiteral("12.5")) << "the page itself keeps what was stored";
}

} // namespace
