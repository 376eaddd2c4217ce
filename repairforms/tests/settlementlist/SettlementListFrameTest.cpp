#include "SettlementListFixture.h"

#include "DocumentLinesPane.h"

namespace {

// The settlement list itself: 审核 only for a settlement of the list, and a double click on a
// receipt opening the current settlement.
using FramedSettlementList = Js_S;

class SettlementListFrameTest : public SettlementListFixture
{
protected:
    FramedSettlementList& framed()
    {
        m_framed = std::make_unique<FramedSettlementList>();
        m_framed->resize(1200, 700);
        m_framed->show();
        EXPECT_TRUE(m_framed->Init(&system(), ListProgram, 0));
        m_framed->Refresh();
        m_framed->DoGetFormStatus();
        m_raised.clear();
        QObject::connect(m_framed.get(), &DocumentListForm::Detaile, m_framed.get(),
                         [this](int program, int id, ParameterCollection*) {
                             m_raised << QStringLiteral("Detaile %1 %2").arg(program).arg(id);
                         });
        QObject::connect(m_framed.get(), &DocumentListForm::Command, m_framed.get(),
                         [this](const QString& name, const QVariant& parameter, int program, bool*) {
                             m_raised << QStringLiteral("Command %1 %2 %3").arg(name, parameter.toString()).arg(program);
                         });
        return *m_framed;
    }

    void TearDown() override
    {
        m_framed.reset();
        SettlementListFixture::TearDown();
    }

    void press(const char* key)
    {
        NavToolbarButton* button = m_framed->toolbar()->Button(QString::fromLatin1(key));
        ASSERT_TRUE(button && button->isVisible()) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<FramedSettlementList> m_framed;
    QStringList m_raised;
};

// 审核 with the title row current audits the first settlement, which becomes current; on an empty
// list it asks the editor for nothing.
TEST_P(SettlementListFrameTest, AuditTakesTheFirstSettlementAndNothingOnAnEmptyList)
{
    FramedSettlementList& list = framed();
    VSFlexGrid* g = list.grid();
    g->setRow(0);
    press("check");
    EXPECT_EQ(g->Row(), g->FixedRows());
    EXPECT_EQ(m_raised, QStringList{QStringLiteral("Command uncheck %1 500013").arg(g->FixedRows())})
        << "304, the newest, is audited";

    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjs")));
    framed();
    press("check");
    EXPECT_TRUE(m_raised.isEmpty());
}

// A double click on a receipt opens the settlement it was collected for.
TEST_P(SettlementListFrameTest, ADoubleClickOnAReceiptOpensItsSettlement)
{
    FramedSettlementList& list = framed();
    list.grid()->setRow([&] {
        for (int row = list.grid()->FixedRows(); row < list.grid()->Rows(); ++row) {
            if (list.grid()->TextMatrix(row, Js_S::ColId) == QLatin1String("303"))
                return row;
        }
        return -1;
    }());
    VSFlexGrid* receipts = list.lines()->grid(0);
    ASSERT_TRUE(receipts);
    ASSERT_EQ(receipts->Rows() - receipts->FixedRows(), 2);
    emit receipts->DblClick();
    EXPECT_EQ(m_raised, QStringList{QStringLiteral("Detaile 500013 303")});
}

GD_INSTANTIATE_DB_TEST(SettlementListFrameTest);

} // namespace
