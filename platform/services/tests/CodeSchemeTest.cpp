#include "CodeScheme.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase
{
    const char* scheme;
    const char* code;
    int levelCount;
    const char* parent;
    int validLevel;
};

class CodeSchemeCodes : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(CodeSchemeCodes, LevelsParentsAndValidity)
{
    const CodeCase& c = GetParam();
    const QString scheme = QString::fromUtf8(c.scheme);
    const QString code = QString::fromUtf8(c.code);
    EXPECT_EQ(CodeScheme::LevelCount(code, scheme), c.levelCount);
    EXPECT_EQ(CodeScheme::ParentCode(code, scheme), QString::fromUtf8(c.parent));
    EXPECT_EQ(CodeScheme::ValidLevel(code, scheme), c.validLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CodeSchemeCodes,
    ::testing::Values(CodeCase{"2333", "", 0, "", 0},
                      CodeCase{"2333", "01", 1, "", 1},
                      CodeCase{"2333", "0", 1, "", 0},           // shorter than its level
                      CodeCase{"2333", "01002", 2, "01", 2},
                      CodeCase{"2333", "010", 2, "01", 0},       // ends between two levels
                      CodeCase{"2333", "01002003", 3, "01002", 3},
                      CodeCase{"2333", "01002003004", 4, "01002003", 4},
                      CodeCase{"2333", "010020030045", 5, "01002003004", 0},  // past the last level
                      CodeCase{"23333", "01ABC", 2, "01", 2},
                      CodeCase{"2-3-3", "01002", 2, "01", 2},   // separators in the scheme are passed over
                      CodeCase{"", "01", 1, "", 0},
                      // A character outside the basic plane is one character of its level, as its
                      // column counts it, and a parent is never cut between its halves.
                      CodeCase{"2333", "𠮷😀", 1, "", 1},
                      CodeCase{"2333", "𠮷😀A𠮷B", 2, "𠮷😀", 2},
                      CodeCase{"2333", "01😀", 2, "01", 0},
                      CodeCase{"23", "😀😀😀😀😀😀", 3, "😀😀😀😀😀", 0}));

TEST(CodeScheme, LevelLengthsAndOwnPartOfAChild)
{
    const QString scheme = QStringLiteral("2333");
    const int expected[] = {0, 2, 5, 8, 11, 11};
    for (int level = 0; level <= 5; ++level)
        EXPECT_EQ(CodeScheme::LevelLength(level, scheme), expected[level]) << level;
    EXPECT_EQ(CodeScheme::LevelLength(-1, scheme), 0);

    // The own part of a child of a level-n code is LevelLength(n + 1) - LevelLength(n); below the
    // last level there is no room left.
    auto childPart = [&](const QString& parent) {
        const int n = CodeScheme::LevelOf(parent, scheme);
        return CodeScheme::LengthToLevel(n + 1, scheme) - CodeScheme::LengthToLevel(n, scheme);
    };
    EXPECT_EQ(childPart(QString()), 2);
    EXPECT_EQ(childPart(QStringLiteral("01")), 3);
    EXPECT_EQ(childPart(QStringLiteral("01002003004")), 0);

    // Tree building takes each level's prefix as its ancestor's code.
    const QString code = QStringLiteral("01002003");
    QStringList ancestors;
    for (int j = 1; j <= CodeScheme::LevelCount(code, scheme); ++j)
        ancestors << CodeScheme::CodeToLevel(code, j, scheme);
    EXPECT_EQ(ancestors, (QStringList{"01", "01002", "01002003"}));
    ancestors.clear();
    const QString wide = QStringLiteral("𠮷😀A𠮷B");
    for (int j = 1; j <= CodeScheme::LevelCount(wide, scheme); ++j)
        ancestors << CodeScheme::CodeToLevel(wide, j, scheme);
    EXPECT_EQ(ancestors, (QStringList{"𠮷😀", "𠮷😀A𠮷B"}));
}

}  // namespace
