/*
 * Checks how the requested kind narrows the picker over pdmbm and names its window. SetUp writes
 * two departments and two warehouses, and kind() turns each case's value into parameters. One test
 * compares the listed names and two typed lookups for every kind; the other reads the window's
 * title. All cases share one service, so it is cleared between uses.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "PickerFixture.h"
#include "ScriptedDialogs.h"
#include "PickerService.h"
#include "SystemObject.h"

namespace {

// Departments and warehouses share pdmbm; the kind a caller asks for ("pdmbmzzlx": 1 departments,
// 2 warehouses, anything else both) narrows what the picker lists and what typed text finds.
class SelBmKindTest : public PickerFixture
{
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The first row leaves out 组织类型, and the cases below expect it among the departments all
        // the same.
        execAll({
            "INSERT INTO pdmbm (部门ID, 部门名称) VALUES (1, '机修车间')",
            "INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (2, '配件仓库', 2)",
            "INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (3, '客服部', 1)",
            "INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (4, '油料库', 2)",
        });
    }

    // An invalid QVariant leaves the key out altogether, which is how a caller that asks for no
    // kind is played.
    QVariantMap kind(const QVariant& value) const
    {
        QVariantMap parameters{{QStringLiteral("pdmbmsfmx"), 1}};
        if (value.isValid())
            parameters.insert(QStringLiteral("pdmbmzzlx"), value);
        return parameters;
    }
};

TEST_P(SelBmKindTest, TheKindAskedForNarrowsTheListAndTheLookUp)
{
    const QStringList all{QStringLiteral("机修车间"), QStringLiteral("配件仓库"), QStringLiteral("客服部"),
                          QStringLiteral("油料库")};
    const QStringList departments{QStringLiteral("机修车间"), QStringLiteral("客服部")};
    const QStringList warehouses{QStringLiteral("配件仓库"), QStringLiteral("油料库")};
    struct Case
    {
        QVariant kind;
        QStringList listed;
        const char* warehouseTyped;   // the code 配件仓库 resolves to
        const char* departmentTyped;  // the code 客服部 resolves to
    };
    // With kind 2 the list holds rows 2 and 4, 配件仓库 resolves to "2", and 客服部 to "0", the code for
    // text not found. A string counts by its leading number, so "1" acts as 1, while "x" has none
    // and gives both kinds.
    const Case cases[] = {
        {1, departments, "0", "3"},
        {QStringLiteral("1"), departments, "0", "3"},
        {2, warehouses, "2", "0"},
        {0, all, "2", "3"},
        {3, all, "2", "3"},
        {QVariant(), all, "2", "3"},
        {QStringLiteral("2' or '1'='1"), warehouses, "2", "0"},  // its leading number, bound
        {QStringLiteral("x"), all, "2", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toString().toStdString());
        // The comparison includes the order, so the rows must also come by rising ID.
        EXPECT_EQ(listed(QStringLiteral("pdmbm"), kind(c.kind)), c.listed);
        // validated() does not clear the service itself, unlike listed(), so the state of the
        // previous call is dropped here.
        system().Picker(QStringLiteral("pdmbm"))->Clear();
        EXPECT_EQ(validated(QStringLiteral("pdmbm"), kind(c.kind), QStringLiteral("配件仓库")).value(0),
                  QString::fromLatin1(c.warehouseTyped));
        system().Picker(QStringLiteral("pdmbm"))->Clear();
        EXPECT_EQ(validated(QStringLiteral("pdmbm"), kind(c.kind), QStringLiteral("客服部")).value(0),
                  QString::fromLatin1(c.departmentTyped));
    }
}

// The window says what it offers: "仓库" when only warehouses are asked for, "部门" otherwise.
TEST_P(SelBmKindTest, TheWindowIsTitledByTheKindAskedFor)
{
    const struct {
        QVariant kind;
        const char* title;
    } cases[] = {{2, "仓库"}, {1, "部门"}, {QVariant(), "部门"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        system().Picker(QStringLiteral("pdmbm"))->Clear();
        PickerService* service = prepared(QStringLiteral("pdmbm"), kind(c.kind));
        QString title;
        ScriptedDialogs dialogs;
        dialogs.onModal([&](QWidget* window) {
            // Taken while the window is open, since the click on the next line closes it.
            title = window->windowTitle();
            window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        QString text;
        QVariant value;
        service->Show(QVariant(), QVariant(), text, value);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
    }
}

// Tests written with TEST_P run only once their suite is instantiated.
GD_INSTANTIATE_DB_TEST(SelBmKindTest);

} // namespace
