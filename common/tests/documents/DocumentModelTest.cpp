/*
 * Checks the rules that refuse work on a document, and the reads that feed them. The refusal test
 * is plain data: a model with ordered state rules, a state and a kind of work go in, a text comes
 * out, empty when the work is allowed. The DocumentProgramTest cases run against an account set
 * database, where each test writes its own rows or settings first and then reads them back as a
 * program, a header state or a period.
 */
#include "DocumentModel.h"

#include "AccountSetFixture.h"
#include "SqlCommand.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// The states of a document that refuse work, as the repair order declares them: void first, then
// audited, then settled; each work asks for its own text.
DocumentModel withStates()
{
    DocumentModel model;
    // Each rule holds its kind, the mark it compares, the sign bits it looks for, and the texts
    // for edit, delete, check and uncheck in that order. The order of the rules matters, since a
    // document can meet several of them at once.
    model.stateRules = {
        {DocumentStateRule::MarkIs, QStringLiteral("20"), 0, QStringLiteral("void edit"), QStringLiteral("void delete"),
         QStringLiteral("void check"), QStringLiteral("void uncheck")},
        {DocumentStateRule::MarkIsNot, QStringLiteral("01"), 0, QStringLiteral("audited edit"),
         QStringLiteral("audited delete"), {}, {}},
        {DocumentStateRule::SignHas, {}, 16, QStringLiteral("settled edit"), QStringLiteral("settled delete"), {}, {}},
    };
    return model;
}

TEST(DocumentModelTest, TheFirstRuleTheStateMeetsGivesTheRefusalOfTheWork)
{
    const DocumentModel model = withStates();
    // The sign is tested by bit, not by equality: 16 + 128 still counts as settled, while 128
    // alone refuses nothing. Mark "02" with sign 18 (16 + 2) meets both the audited and the
    // settled rule and gets the audited text, because that rule stands earlier.
    const struct {
        const char* mark;
        qint64 sign;
        DocumentWork work;
        const char* refusal;
    } cases[] = {
        {"01", 0, DocumentWork::Edit, ""},
        {"01", 2, DocumentWork::Delete, ""},
        {"02", 2, DocumentWork::Edit, "audited edit"},
        {"02", 18, DocumentWork::Delete, "audited delete"},
        {"02", 2, DocumentWork::Check, ""},  // the audit test is the form's own
        {"20", 0, DocumentWork::Edit, "void edit"},
        {"20", 0, DocumentWork::Delete, "void delete"},
        {"20", 0, DocumentWork::Check, "void check"},
        {"20", 0, DocumentWork::UnCheck, "void uncheck"},
        {"01", 16, DocumentWork::Edit, "settled edit"},
        {"01", 16 + 128, DocumentWork::Delete, "settled delete"},
        {"01", 128, DocumentWork::Delete, ""},
        {"", 0, DocumentWork::Edit, "audited edit"},  // no mark is no filled document
    };
    for (const auto& c : cases) {
        DocumentState state;
        // The state is filled by hand here, so it must be flagged as found just as a successful
        // read would leave it.
        state.found = true;
        state.mark = QString::fromLatin1(c.mark);
        state.sign = c.sign;
        EXPECT_EQ(documentRefusal(model, state, c.work), QString::fromLatin1(c.refusal))
            << c.mark << " " << c.sign << " " << int(c.work);
    }
}

class DocumentProgramTest : public AccountSetFixture
{
};

// The own program row: its price-fetch mode and the sister programs its command line names, an
// option missing, 0 or no number giving the default.
TEST_P(DocumentProgramTest, TheProgramRowGivesThePriceModeAndTheSisterPrograms)
{
    // The command line mixes the forms the parser has to accept: pairs parted by a blank or a
    // semicolon, and blanks around the equals sign. It leaves out pgprogid, so that option shows
    // the default for a missing name.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progCommandLine, fetchPrice)"
                                    " VALUES (900101, 100, 'a', 'qxprogid=500099 jsprogid=0 llprogid=abc; mxprogid = 7', 3)")));
    // Each pair is an option name and the program used when the command line gives no usable
    // number for it.
    const QList<SisterProgram> sisters{{QStringLiteral("qxprogid"), 500005},
                                       {QStringLiteral("jsprogid"), 500013},
                                       {QStringLiteral("llprogid"), 500012},
                                       {QStringLiteral("pgprogid"), 500042},
                                       {QStringLiteral("mxprogid"), 500032}};
    DocumentProgram program;
    QString error;
    ASSERT_TRUE(readDocumentProgram(db(), 900101, sisters, &program, &error)) << error.toStdString();
    EXPECT_EQ(program.fetchPrice, 3);
    EXPECT_EQ(program.sisters.value(QStringLiteral("qxprogid")), 500099);
    EXPECT_EQ(program.sisters.value(QStringLiteral("jsprogid")), 500013);
    EXPECT_EQ(program.sisters.value(QStringLiteral("llprogid")), 500012);
    EXPECT_EQ(program.sisters.value(QStringLiteral("pgprogid")), 500042);
    EXPECT_EQ(program.sisters.value(QStringLiteral("mxprogid")), 7);

    // A program without a row of its own works with the defaults.
    ASSERT_TRUE(readDocumentProgram(db(), 900102, sisters, &program, &error)) << error.toStdString();
    // The same program object still held 3 and 500099 from the first read, so these values also
    // show that a read replaces what was there before.
    EXPECT_EQ(program.fetchPrice, 0);
    EXPECT_EQ(program.sisters.value(QStringLiteral("qxprogid")), 500005);
}

TEST_P(DocumentProgramTest, TheStateOfADocumentIsReadFromItsHeader)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, smark, sign) VALUES (31, 500005, '02', 18)")));
    // Reading a state needs no rules, just the header table and its key column.
    DocumentModel model;
    model.headerTable = QStringLiteral("qxdj");
    model.keyColumn = QStringLiteral("单据ID");
    DocumentState state;
    QString error;
    ASSERT_TRUE(readDocumentState(db(), model, 31, &state, &error)) << error.toStdString();
    EXPECT_TRUE(state.found);
    EXPECT_EQ(state.mark, QStringLiteral("02"));
    EXPECT_EQ(state.sign, 18);
    // A missing document is not an error: the read succeeds and clears the found flag that the
    // read of document 31 had set. A failing query, as with the unknown table below, returns false
    // and fills the error text.
    ASSERT_TRUE(readDocumentState(db(), model, 32, &state, &error));
    EXPECT_FALSE(state.found);
    model.headerTable = QStringLiteral("gd_no_such_table");
    EXPECT_FALSE(readDocumentState(db(), model, 31, &state, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(DocumentProgramTest, ThePeriodOfADocumentComesFromItsSource)
{
    // The stored current period, 202411, differs from the month of the dates asked for, so a
    // result shows which source it came from. With closing day 25, December 26 gives 202501 and
    // December 25 gives 202412, while CurrentPeriod gives 202411 whatever the date says.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value='25' WHERE system_code='system' AND item_code='jzdate'")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value='202411' WHERE system_code='system' AND item_code='period'")));
    EXPECT_EQ(documentPeriod(&system(), PeriodSource::None, QDate(2024, 12, 26)), 0);
    EXPECT_EQ(documentPeriod(&system(), PeriodSource::ClosingDay, QDate(2024, 12, 26)), 202501);
    EXPECT_EQ(documentPeriod(&system(), PeriodSource::ClosingDay, QDate(2024, 12, 25)), 202412);
    EXPECT_EQ(documentPeriod(&system(), PeriodSource::CurrentPeriod, QDate(2024, 12, 26)), 202411);
}

// TEST_P cases run only for a suite that is instantiated, so a fixture that uses them needs such a
// line.
GD_INSTANTIATE_DB_TEST(DocumentProgramTest);

} // namespace
