#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

#include "BeforeStatement.h"
#include "CatalogueFixture.h"
#include "Database.h"
#include "DialogService.h"
#include "FrmCplb.h"
#include "ProductCategories.h"
#include "ProductCodeScheme.h"
#include "jqTxt_S.h"

// The category dialog: codes by the scheme, the checks before a save, and the save with every
// step in one transaction.
class CategoryWritesTest : public CatalogueFixture
{
protected:
    // Opens the dialog as the list's menu does and, while it is up, types the own part and the
    // name and presses save.
    bool run(const QString& selected, int mode, qint64 id, const QString& part, const QString& name)
    {
        FrmCplb dialog;
        QObject::connect(&dialog, &FrmCplb::ReturnData,
                         [this](qint64 i, const QString&, const QString& c, const QString&, int) { returned = {i, c}; });
        QObject::connect(&dialog, &FrmCplb::ErrMessage,
                         [this](const QString& text, int level, const QString& title) { errors << raised(text, level, title); });
        dialogs().onModal([&](QWidget* w) {
            auto* shown = qobject_cast<FrmCplb*>(w);
            ASSERT_NE(shown, nullptr);
            maxLength = shown->codeMaxLength();
            supplierShown = shown->box(FrmCplb::SupplierBox)->Value().toLongLong();
            kindEnabled = shown->option(1)->isEnabled();
            if (!part.isNull())
                shown->box(FrmCplb::CodeBox)->setText(part);
            if (!name.isNull())
                shown->box(FrmCplb::NameBox)->setText(name);
            saved = shown->SaveCategory();
        });
        saved = false;
        returned = {};
        errors.clear();
        return dialog.Ux_Init(&system(), 200019, selected, mode, id);
    }

    std::pair<qint64, QString> returned;
    QStringList errors;
    int maxLength = -1;
    qint64 supplierShown = -1;
    bool kindEnabled = true;
    bool saved = false;
};

// Below a leaf with products: asked first; then the new category holds them, its parent is no
// leaf, and it takes its parent's main supplier and kind.
TEST_P(CategoryWritesTest, ACategoryBelowALeafTakesItsProductsAndSupplier)
{
    exec(QStringLiteral("UPDATE pdmcplb SET 主供应商ID=7 WHERE 类别ID=2"));
    dialogs().answer(DialogService::Yes);
    ASSERT_TRUE(run(QStringLiteral("0101"), FrmCplb::AddBelow, 0, QStringLiteral("01"), QStringLiteral("滤清器")));
    ASSERT_TRUE(saved) << errors.join('\n').toStdString();
    EXPECT_EQ(maxLength, 2);
    EXPECT_EQ(returned.second, QStringLiteral("010101"));
    const qint64 id = returned.first;
    EXPECT_GT(id, 6);
    EXPECT_EQ(number(QStringLiteral("select 级次 from pdmcplb where 类别编码='010101'")), 3);
    EXPECT_EQ(text(QStringLiteral("select 对应科目编号 from pdmcplb where 类别编码='010101'")), QStringLiteral("5051"));
    EXPECT_EQ(number(QStringLiteral("select 主供应商ID from pdmcplb where 类别编码='010101'")), 7);
    EXPECT_EQ(number(QStringLiteral("select 是否明细 from pdmcplb where 类别ID=2")), 0);
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品类别ID=%1").arg(id)), 2);

    // Declining the question opens nothing and writes nothing.
    dialogs().answer(DialogService::No);
    FrmCplb declined;
    EXPECT_FALSE(declined.Ux_Init(&system(), 200019, QStringLiteral("0102"), FrmCplb::AddBelow, 0));
    EXPECT_EQ(dialogs().last().kind, ShownDialog::MessageBox);
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcplb where 类别编码='010201'")), 0);
}

// An edit shows the stored main supplier, so saving a changed name keeps it; a kind changed on
// a first-level category reaches every category below it.
TEST_P(CategoryWritesTest, AnEditKeepsTheSupplierAndSpreadsTheKind)
{
    exec(QStringLiteral("UPDATE pdmcplb SET 主供应商ID=7 WHERE 类别ID=2"));
    ASSERT_TRUE(run(QStringLiteral("0101"), FrmCplb::EditCategory, 2, QString(), QStringLiteral("发动机配件")));
    ASSERT_TRUE(saved) << errors.join('\n').toStdString();
    EXPECT_EQ(supplierShown, 7);
    EXPECT_FALSE(kindEnabled) << "a child keeps its parent's kind";
    EXPECT_EQ(text(QStringLiteral("select 类别名称 from pdmcplb where 类别ID=2")), QStringLiteral("发动机配件"));
    EXPECT_EQ(number(QStringLiteral("select 主供应商ID from pdmcplb where 类别ID=2")), 7);

    FrmCplb dialog;
    dialogs().onModal([](QWidget* w) {
        auto* shown = qobject_cast<FrmCplb*>(w);
        shown->option(0)->setChecked(true);
        EXPECT_TRUE(shown->SaveCategory());
    });
    ASSERT_TRUE(dialog.Ux_Init(&system(), 200019, QStringLiteral("01"), FrmCplb::EditCategory, 1));
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcplb where 对应科目编号='5001'")), 4);
    EXPECT_EQ(text(QStringLiteral("select 对应科目编号 from pdmcplb where 类别编码='0102'")), QStringLiteral("5001"));
}

TEST_P(CategoryWritesTest, EachRefusalKeepsTheDialogOpenAndWritesNothing)
{
    struct Case
    {
        const char* selected;
        int mode;
        qint64 id;
        const char* part;
        const char* name;
        const char* box;    // the message box shown, if any
        const char* event;  // the ErrMessage raised, if any
    };
    const Case cases[] = {
        {"02", FrmCplb::AddBeside, 0, "5", "短码", nullptr, "编码长度不对,请检查!|2|提示："},
        {"02", FrmCplb::AddBeside, 0, "05", "", "没有具体的类别名称,请录入!", nullptr},
        {"02", FrmCplb::AddBeside, 0, "03", "重复", "已经存在此编码,类别名称(其他费用),请检查!", nullptr},
        {"01", FrmCplb::EditCategory, 1, "05", "配件", "不能修改非明细级编码,请检查!", nullptr},
        {"0101", FrmCplb::EditCategory, 2, "02", "发动机", "已经存在此编码,类别名称(制动),请检查!", nullptr},
    };
    const qint64 before = number(QStringLiteral("select count(*) from pdmcplb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const int shownBefore = int(dialogs().shown().size());
        ASSERT_TRUE(run(QString::fromUtf8(c.selected), c.mode, c.id, QString::fromUtf8(c.part), QString::fromUtf8(c.name)));
        EXPECT_FALSE(saved);
        EXPECT_EQ(returned.first, 0);
        QStringList boxes;
        for (qsizetype i = shownBefore; i < dialogs().shown().size(); ++i) {
            if (dialogs().shown().at(i).kind == ShownDialog::MessageBox)
                boxes << dialogs().shown().at(i).text;
        }
        EXPECT_EQ(boxes, c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList());
        EXPECT_EQ(errors, c.event ? QStringList{QString::fromUtf8(c.event)} : QStringList());
    }
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcplb")), before);
    EXPECT_EQ(text(QStringLiteral("select 类别编码 from pdmcplb where 类别ID=1")), QStringLiteral("01"));

    // Names are unique only when cplbnameuniquely is 1.
    ASSERT_TRUE(run(QStringLiteral("02"), FrmCplb::AddBeside, 0, QStringLiteral("05"), QStringLiteral("制动")));
    EXPECT_TRUE(saved);
    const qint64 twin = returned.first;
    exec(QStringLiteral("UPDATE xt_accinformation SET item_value='1' WHERE system_code='pdm' AND item_code='cplbnameuniquely'"));
    ASSERT_TRUE(run(QStringLiteral("02"), FrmCplb::AddBeside, 0, QStringLiteral("06"), QStringLiteral("制动")));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(dialogs().texts().contains(QStringLiteral("类别名称重复,请检查!")));
    // A name stored before names were kept apart stops no edit that leaves it alone.
    ASSERT_TRUE(run(QStringLiteral("05"), FrmCplb::EditCategory, twin, QStringLiteral("07"), QString()));
    EXPECT_TRUE(saved) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select 类别编码 from pdmcplb where 类别ID=%1").arg(twin)), QStringLiteral("07"));
}

// Another workstation saves a category of the name after this dialog's check of the name: the name
// is asked again under its lock inside the save, refused in words that name it, nothing stored, and
// the dialog stays up.
TEST_P(CategoryWritesTest, ANameAnotherWorkstationSavedMeanwhileIsNamed)
{
    exec(QStringLiteral("UPDATE xt_accinformation SET item_value='1' WHERE system_code='pdm' AND item_code='cplbnameuniquely'"));
    const std::unique_ptr<Database> other = testDb().openAnother();
    {
        // The code is checked after the name, before the save's transaction.
        BeforeStatement meanwhile(db(), QStringLiteral("and 类别编码="), [&other] {
            EXPECT_EQ(other->Command(QStringLiteral("INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 是否明细, 级次)"
                                                    " VALUES (90, '09', '轮胎', 1, 1)"))
                          .Execute(),
                      1);
        });
        ASSERT_TRUE(run(QStringLiteral("02"), FrmCplb::AddBeside, 0, QStringLiteral("05"), QStringLiteral("轮胎")));
        EXPECT_TRUE(meanwhile.ran());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(dialogs().messageTexts(), QStringList{QStringLiteral("类别名称[轮胎]已经被其他用户使用：本次的修改没有保存，请修改后再试。")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcplb where 类别编码='05'")), 0);
}

// A step that fails after the insert takes the insert back with it.
TEST_P(CategoryWritesTest, AFailingProductMoveLeavesNothingWritten)
{
    refuseWrites(QStringLiteral("pdmcpml"), QStringLiteral("UPDATE"));
    dialogs().answer(DialogService::Yes);
    ASSERT_TRUE(run(QStringLiteral("0101"), FrmCplb::AddBelow, 0, QStringLiteral("01"), QStringLiteral("滤清器")));
    EXPECT_FALSE(saved);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("数据库操作错误，原因："))) << errors.first().toStdString();
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcplb where 类别编码='010101'")), 0);
    EXPECT_EQ(number(QStringLiteral("select 是否明细 from pdmcplb where 类别ID=2")), 1);
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品类别ID=2")), 2);
    EXPECT_FALSE(db().InTransaction());

    allowWrites(QStringLiteral("pdmcpml"));
    dialogs().answer(DialogService::Yes);
    ASSERT_TRUE(run(QStringLiteral("0101"), FrmCplb::AddBelow, 0, QStringLiteral("01"), QStringLiteral("滤清器")));
    EXPECT_TRUE(saved) << errors.join('\n').toStdString();
}

// A first-level category has no parent to take its products: with products it stays, however
// many categories there are (counting every category once let it through when one other
// category existed, and its products were filed under no category).
TEST_P(CategoryWritesTest, AFirstLevelCategoryWithProductsIsNotDeleted)
{
    const ProductCodeScheme scheme(QStringLiteral("2222"));
    QString error;
    EXPECT_EQ(ProductCategories::deleteCheck(db(), scheme, 4, QStringLiteral("02"), &error),
              ProductCategories::DeleteCheck::InUse);
    exec(QStringLiteral("DELETE FROM pdmcplb WHERE 类别ID NOT IN (4, 5)"));
    EXPECT_EQ(ProductCategories::deleteCheck(db(), scheme, 4, QStringLiteral("02"), &error),
              ProductCategories::DeleteCheck::InUse);
    exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品ID=14"));
    EXPECT_EQ(ProductCategories::deleteCheck(db(), scheme, 4, QStringLiteral("02"), &error),
              ProductCategories::DeleteCheck::Allowed);
}

GD_INSTANTIATE_DB_TEST(CategoryWritesTest);
