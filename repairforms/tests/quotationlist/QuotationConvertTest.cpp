#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "BJ_S.h"
#include "ClassRegistry.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "OpenMode.h"
#include "ParameterCollection.h"
#include "Qx_Add.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "oedit.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <memory>

namespace {

// The demonstration account set with the quotation list and the repair-order entry served by the
// real forms, each in an editor as the program hosts them.
class QuotationConvertTest : public AccountSetFixture
{
protected:
    bool startsWithDemoData() const override { return true; }
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(QDate(2025, 3, 10));
        system().AppInfo()->setAppPath(programFolder().path());
        ClassRegistry::instance().add(QStringLiteral("bjconvert.BJ_S"), [](QObject* parent) -> QObject* {
            return new BJ_S(qobject_cast<QWidget*>(parent));
        });
        ClassRegistry::instance().add(QStringLiteral("bjconvert.Qx_Add"), [](QObject* parent) -> QObject* {
            return new Qx_Add(qobject_cast<QWidget*>(parent));
        });
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progClsID = 'bjconvert.BJ_S' WHERE ProgID = 500051")));
        // The entry opens without the history panel beside it: the panel's library is not this test's.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progClsID = 'bjconvert.Qx_Add', progCommandLine = ''"
                                        " WHERE ProgID = 500005")));
    }

    void TearDown() override
    {
        entry.reset();
        list.reset();
        ClassRegistry::instance().unregister(QStringLiteral("bjconvert.BJ_S"));
        ClassRegistry::instance().unregister(QStringLiteral("bjconvert.Qx_Add"));
        AccountSetFixture::TearDown();
    }

    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
    QString text(const QString& sql) { return scalar(sql).toString(); }

    std::unique_ptr<oedit> list;
    std::unique_ptr<oedit> entry;
};

// 转为委托单 on the audited demonstration quotation: the repair order opens filled from it, its save
// writes the order and its lines and marks the quotation converted, which the list shows after a
// refresh.
TEST_P(QuotationConvertTest, AConvertedQuotationBecomesARepairOrder)
{
    list = std::make_unique<oedit>();
    list->resize(1100, 700);
    list->show();
    QObject::connect(list.get(), &EditorBase::filenew, list.get(), [this](int program, ParameterCollection* parameters) {
        entry = std::make_unique<oedit>();
        EXPECT_TRUE(entry->Ux_Init(&system(), program, 0, OpenModeNew, parameters));
    });
    ASSERT_TRUE(list->Ux_Init(&system(), 500051, 0, OpenModePlain, nullptr));
    auto* form = list->findChild<BJ_S*>();
    ASSERT_TRUE(form);
    VSFlexGrid* grid = form->grid();
    auto rowOf = [grid](const QString& id) {
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            if (grid->TextMatrix(row, BJ_S::ColId) == id)
                return row;
        }
        return -1;
    };
    const int row = rowOf(QStringLiteral("2"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->TextMatrix(row, BJ_S::ColState), QStringLiteral("已审核"));
    grid->setRow(row);

    ScriptedDialogs dialogs;
    QTest::mouseClick(form->toolbar()->Button(QStringLiteral("zqx")), Qt::LeftButton);
    ASSERT_TRUE(entry) << "no repair order opened";
    auto* order = entry->findChild<Qx_Add*>();
    ASSERT_TRUE(order);
    ASSERT_TRUE(entry->runCommand(QStringLiteral("save"))) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = order->GetID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT 前置单据ID FROM qxdj WHERE 单据ID = %1").arg(id)).toLongLong(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT 车牌ID FROM qxdj WHERE 单据ID = %1").arg(id)).toLongLong(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID = %1").arg(id)).toLongLong(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sign FROM qxbj WHERE 单据ID = 2")).toLongLong(), 8);
    EXPECT_EQ(text(QStringLiteral("SELECT status FROM qxbj WHERE 单据ID = 2")), QStringLiteral("转委托单"));

    ASSERT_TRUE(list->runCommand(QStringLiteral("refresh")));
    EXPECT_EQ(grid->TextMatrix(rowOf(QStringLiteral("2")), BJ_S::ColStatus), QStringLiteral("转委托单"));
}

// The demonstration quotations in the list the editor shows, with the legend of their colours
// beside the count. A picture of it is written for a person to look at when
// GARAGEDESK_SCREENSHOT_DIR names a folder (run under a real display server such as Xvfb).
TEST_P(QuotationConvertTest, TheDemonstrationQuotationsShowWithTheirLegend)
{
    list = std::make_unique<oedit>();
    list->resize(1300, 720);
    list->show();
    ASSERT_TRUE(list->Ux_Init(&system(), 500051, 0, OpenModePlain, nullptr));
    QApplication::processEvents();
    auto* form = list->findChild<BJ_S*>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->grid()->Rows() - form->grid()->FixedRows(), 3);
    auto* label = list->findChild<QWidget*>(QStringLiteral("lblSign(2)"));
    ASSERT_TRUE(label) << "no legend";
    EXPECT_TRUE(label->isVisible());
    EXPECT_GT(label->width(), 0) << "no room for the legend";

    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(list->grab().save(folder + QStringLiteral("/quotation-list.png")));
}

GD_INSTANTIATE_DB_TEST(QuotationConvertTest);

} // namespace
