/*
 * Drives the member list's find, filter and refresh buttons inside the report editor that hosts
 * it, and checks which row becomes current and which rows stay visible. SetUp stores three
 * members, ties the program to a factory for HY_S and lets the editor build the list. Each dialog
 * is modal, so its reply is queued with answer() before the button is run. The current row carries
 * over from one find to the next, which makes the order of the steps matter.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "AccountSetFixture.h"
#include "ClassRegistry.h"
#include "HY_S.h"
#include "ScriptedDialogs.h"
#include "VSFlexGrid.h"
#include "oReport.h"

namespace {

constexpr int MemberListProgram = 200063;

// The member list in its report editor, as the program opens it, over three valid members.
class MemberListFindTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be checked here before signing in.
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        // Number, name, card and phone differ for each member, so a full value of one of these
        // fields matches a single row.
        for (const char* sql : {
                 "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称) VALUES (1, 2, 'C001', '张伟'), "
                 "(2, 2, 'C002', '李娜'), (3, 2, 'C003', '王芳')",
                 "INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称) VALUES (1, '01', '普通卡')",
                 "INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员名称, 会员级别ID, 会员卡号, 手机号码, inactive, 退会时间) VALUES "
                 "(1, 1, 'HY1', '张伟', 1, '8001', '13900000001', 1, '1900-01-01 00:00:00'), "
                 "(2, 2, 'HY2', '李娜', 1, '8002', '13900000002', 1, '1900-01-01 00:00:00'), "
                 "(3, 3, 'HY3', '王芳', 1, '8003', '13900000003', 1, '1900-01-01 00:00:00')"})
            ASSERT_TRUE(exec(QString::fromUtf8(sql)));
        // The factory has to be registered before Ux_Init, and under the same key that the UPDATE
        // below stores as the program's class id.
        ClassRegistry::instance().add(QStringLiteral("memberlist.HY_S"), [](QObject* parent) -> QObject* {
            return new HY_S(qobject_cast<QWidget*>(parent));
        });
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progClsID = 'memberlist.HY_S' WHERE ProgID = %1")
                             .arg(MemberListProgram)));
        editor = std::make_unique<oReport>();
        ASSERT_TRUE(editor->Ux_Init(&system(), MemberListProgram, QString(), nullptr));
        list = editor->findChild<HY_S*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(shownNumbers(), (QStringList{QStringLiteral("HY1"), QStringLiteral("HY2"), QStringLiteral("HY3")}));
    }

    void TearDown() override
    {
        // The editor goes first, while the system() it was given still exists. The registry is a
        // process-wide singleton, so the entry would otherwise outlive this test.
        editor.reset();
        ClassRegistry::instance().unregister(QStringLiteral("memberlist.HY_S"));
        AccountSetFixture::TearDown();
    }

    // Skips the title rows and hidden rows, so a filter may either hide rows or remove them.
    QStringList shownNumbers() const
    {
        QStringList numbers;
        const VSFlexGrid* grid = list->grid();
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            if (!grid->RowHidden(row))
                numbers << grid->TextMatrix(row, HY_S::ColNumber);
        }
        return numbers;
    }
    QString currentNumber() const { return list->grid()->TextMatrix(list->grid()->Row(), HY_S::ColNumber); }

    // Fills the find or filter dialog: the field by its caption, the value, then its confirming button.
    static void answer(ScriptedDialogs& dialogs, const char* dialog, const QString& field, const QString& value)
    {
        const bool find = QLatin1String(dialog) == QLatin1String("FindDialog");
        // The handler runs after answer() has returned, hence the capture by value; the dialog
        // pointer stays valid because callers pass string literals.
        dialogs.onModal([=](QWidget* window) {
            ASSERT_EQ(window->objectName(), QString::fromLatin1(dialog));
            auto* fields = window->findChild<QComboBox*>(find ? QStringLiteral("cboField") : QStringLiteral("cboField(0)"));
            // findText gives -1 for a caption the dialog does not offer.
            ASSERT_GE(fields->findText(field), 0) << field.toStdString();
            fields->setCurrentIndex(fields->findText(field));
            window->findChild<QLineEdit*>(find ? QStringLiteral("txtFind") : QStringLiteral("txtValue(0)"))->setText(value);
            window->findChild<QPushButton*>(find ? QStringLiteral("cmdFind") : QStringLiteral("cmdOK"))->click();
        });
    }

    std::unique_ptr<oReport> editor;
    // Owned by the editor as its child, so it dangles once the editor is reset.
    HY_S* list = nullptr;
};

// 查找 and 过滤 of the list's toolbar reach the editor, which answers them over the list's own grid
// with the dialogs it shows for every list: a field of the grid, a comparison and a value.
TEST_P(MemberListFindTest, FindAndFilterWorkOnTheListsGrid)
{
    ScriptedDialogs dialogs;
    const struct
    {
        const char* field;
        const char* value;
        const char* member;
    } finds[] = {{"会员名称", "王芳", "HY3"}, {"手机号码", "13900000002", "HY2"}, {"会员卡号", "8001", "HY1"}};
    // The matches run upwards, HY3, HY2, HY1, so a search that only looked below the current row
    // would fail. The last one leaves HY1 current for the failed search that follows.
    for (const auto& row : finds) {
        answer(dialogs, "FindDialog", QString::fromUtf8(row.field), QString::fromUtf8(row.value));
        list->runButton(QStringLiteral("find"));
        EXPECT_EQ(currentNumber(), QString::fromUtf8(row.member)) << row.field;
    }
    // A value no member holds moves nothing and says so.
    answer(dialogs, "FindDialog", QStringLiteral("会员名称"), QStringLiteral("赵"));
    list->runButton(QStringLiteral("find"));
    EXPECT_EQ(currentNumber(), QStringLiteral("HY1"));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("没有找到符合条件的记录！")});

    // 李 is only the start of 李娜, and answer() leaves the comparison untouched, so the dialog's
    // preset comparison must accept part of a value.
    answer(dialogs, "FilterDialog", QStringLiteral("会员名称"), QStringLiteral("李"));
    list->runButton(QStringLiteral("filter"));
    EXPECT_EQ(shownNumbers(), QStringList{QStringLiteral("HY2")});
    // 刷新 lists every member again.
    list->runButton(QStringLiteral("refresh"));
    EXPECT_EQ(shownNumbers(), (QStringList{QStringLiteral("HY1"), QStringLiteral("HY2"), QStringLiteral("HY3")}));
}

GD_INSTANTIATE_DB_TEST(MemberListFindTest);

} // namespace
