#include <gtest/gtest.h>

#include <QFont>
#include <QStringList>
#include <QTextLayout>

#include <utility>

#include "WrappedText.h"

namespace {

// The lines of `text` as a word-wrapping label of `width` pixels lays it out.
QStringList linesOf(const QString& text, int width)
{
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace

// A message naming a tool's option, wrapped at any width, keeps the option on one line, where a
// line ended after its "--" or inside it after a hyphen; it reads as it did, the joiners aside.
TEST(WrappedText, AnOptionIsNeverBrokenInsideItself)
{
    const QStringList messages{
        QStringLiteral("领用人输入有误，请重新输入！\n“赵建国”不在员工列表中：请从列表中选择，或请系统管理员用帐套工具导入（--import-lists）。"),
        QStringLiteral("员工都已停用：要再用的，请系统管理员用帐套工具导入（--import-lists）时把“停用”填为“否”。"),
        QStringLiteral("用 --set-database 让参数文件指向它，如 --code 002 --database shop-2。"),
    };
    const QStringList options{QStringLiteral("--import-lists"), QStringLiteral("--set-database"), QStringLiteral("shop-2")};
    bool brokeBefore = false;
    for (const QString& message : messages) {
        const QString shown = WrappedText::keepWordsWhole(message);
        EXPECT_EQ(QString(shown).remove(QChar(0x2060)), message);
        for (int width = 60; width <= 600; width += 3) {
            for (const auto& [text, kept] : {std::pair{message, false}, std::pair{shown, true}}) {
                const QStringList lines = linesOf(text, width);
                for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                    const QString seam = QString(lines.at(i).right(15) + QLatin1Char('|') + lines.at(i + 1).left(15)).remove(QChar(0x2060));
                    for (const QString& option : options) {
                        const bool broken = !seam.contains(option) && QString(seam).remove(QLatin1Char('|')).contains(option);
                        if (kept) {
                            EXPECT_FALSE(broken) << width << ": " << seam.toStdString();
                        }
                        brokeBefore = brokeBefore || broken;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(brokeBefore) << "the layout breaks inside an option unless told not to";
}
