#include "LanguageTexts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A language file whose texts sit `depth` elements below the root, plus one shallow text.
QByteArray nestedFile(int depth)
{
    QByteArray open;
    QByteArray close;
    for (int i = 0; i < depth; ++i) {
        open += "<n>";
        close.prepend("</n>");
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<language><information><name alias=\"深\">深</name>"
           "</information><main><prompt>提示</prompt></main>"
           + open + "底" + close + "</language>";
}

QString nestedKey(int depth)
{
    return QStringLiteral("/n").repeated(depth);
}

TEST(LanguageTexts, NestingIsReadUpToTheLimitAndRefusedBeyondIt)
{
    QTemporaryDir folder;
    const struct
    {
        int depth;
        bool loads;
    } rows[] = {
        {3, true},
        {LanguageTexts::maxDepth, true},
        {LanguageTexts::maxDepth + 1, false},
        {20000, false},  // once took the start-up half a minute
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.depth);
        QFile file(folder.filePath(QStringLiteral("deep.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(nestedFile(row.depth));
        file.close();

        LanguageTexts texts;
        QString error;
        // Found by its alias, which reads the file a second way.
        EXPECT_EQ(texts.load(folder.path(), QStringLiteral("深"), &error), row.loads);
        if (row.loads) {
            EXPECT_EQ(texts.text(nestedKey(row.depth), QString()), QStringLiteral("底"));
            EXPECT_EQ(texts.text(QStringLiteral("/main/prompt"), QString()), QStringLiteral("提示"));
            EXPECT_TRUE(error.isEmpty());
        } else {
            // Nothing of a refused file is used: every text keeps its default.
            EXPECT_FALSE(texts.contains(QStringLiteral("/main/prompt")));
            EXPECT_EQ(error, QStringLiteral("语言文件[deep.xml]的元素嵌套超过%1层，不能读取").arg(LanguageTexts::maxDepth));
        }
    }
}

} // namespace
