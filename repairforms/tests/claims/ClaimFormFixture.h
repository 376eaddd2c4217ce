#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "AuditRun.h"
#include "ClassRegistry.h"
#include "ParameterCollection.h"
#include "RecordingHost.h"
#include "SP_Add.h"
#include "SchemaBuilder.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "TestPickers.h"
#include "clsSP.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

// The demonstration account set with three settlement lines of the kind 索赔 (15: two parts FD001
// on WX002 浙A67890; 16: the repair item JX001 on WX001 浙A12345; 17: a line of kind 3), the
// supplier picker served by TestPicker, the claim auditor, the work date 2025-03-10 in the current
// period 202503 (closed up to 202502, closing day 31), and a claim form opened as the claim list
// opens it.
class ClaimFormFixture : public AccountSetFixture
{
protected:
    static constexpr int Program = 500058;
    static constexpr int ListProgram = 500057;
    static constexpr qint64 Supplier = 11;
    static QString supplierName() { return QStringLiteral("华南汽配有限公司"); }
    static QDate workDate() { return QDate(2025, 3, 10); }

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(workDate());
        system().AppInfo()->setAppPath(programFolder().path());
        SchemaBuilder builder(db());
        ASSERT_TRUE(builder.applyDemo()) << builder.lastError().toStdString();
        // The demonstration claim and its number stay out of what these tests count.
        for (const char* sql : {"DELETE FROM qxspmx", "DELETE FROM qxsp", "DELETE FROM xt_numbercounter WHERE progid=500058"})
            ASSERT_TRUE(exec(QString::fromLatin1(sql))) << sql;
        const QString classId = QStringLiteral("claimtests.pdmwldw");
        const TestPickerKind partners = TestPickers::partners();
        ClassRegistry::instance().add(classId, [partners](QObject*) -> QObject* { return new TestPicker(partners); });
        ClassRegistry::instance().add(QStringLiteral("repairaudit.clsSP"),
                                      [](QObject* parent) -> QObject* { return new clsSP(parent); });
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='%1' WHERE pickername='pdmwldw'").arg(classId)));
        setSetting(QStringLiteral("period"), QStringLiteral("202503"));
        setSetting(QStringLiteral("jzperiod"), QStringLiteral("202502"));
        setSetting(QStringLiteral("jzdate"), QStringLiteral("31"));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, smark, sign, 结算单号, 维修单号, 车牌ID, 客户ID)"
                                        " VALUES (900, 500013, '02', 1, 'JS900', 'WX002', 2, 2)")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, smark, sign, 结算单号, 维修单号, 车牌ID, 客户ID)"
                                        " VALUES (901, 500013, '02', 1, 'JS901', 'WX001', 1, 1)")));
        settlementLine(15, 900, 1, 11, "2", "50", "100", "左前");
        settlementLine(16, 901, 0, 3, "1", "80", "80");
        settlementLine(17, 900, 3, 12, "1", "30", "30");
    }

    void TearDown() override
    {
        form.reset();
        ClassRegistry::instance().unregister(QStringLiteral("claimtests.pdmwldw"));
        ClassRegistry::instance().unregister(QStringLiteral("repairaudit.clsSP"));
        AccountSetFixture::TearDown();
    }

    void setSetting(const QString& key, const QString& value)
    {
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :v WHERE system_code = 'system'"
                                              " AND item_code = :k"))
                      .bind(QStringLiteral("v"), value)
                      .bind(QStringLiteral("k"), key)
                      .Execute(),
                  1);
    }

    void settlementLine(qint64 id, qint64 settlement, int kind, qint64 product, const char* quantity, const char* price,
                        const char* amount, const char* remark = "")
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjsmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 实际金额, 性质, 备注)"
                                        " VALUES (%1, %2, %3, %4, %5, %6, %7, %7, '索赔', '%8')")
                             .arg(id)
                             .arg(settlement)
                             .arg(kind)
                             .arg(product)
                             .arg(QLatin1String(quantity), QLatin1String(price), QLatin1String(amount),
                                  QString::fromUtf8(remark))));
    }

    // The form as the claim list opens it: "新单" hands the ticked settlement lines as sMxID.
    SP_Add& open(qint64 id = 0, const QString& lineIds = QString())
    {
        form = std::make_unique<SP_Add>();
        host.clear();
        host.watch(form.get());
        ParameterCollection collection;
        collection.Add(QStringLiteral("lProgID"), ListProgram);
        if (!lineIds.isNull())
            collection.Add(QStringLiteral("sMxID"), lineIds);
        form->setDesignParameters(&collection);
        EXPECT_TRUE(form->Init(&system(), Program, int(id)));
        if (!lineIds.isNull())
            EXPECT_TRUE(form->FileNew());
        else
            form->Refresh();
        return *form;
    }

    void show()
    {
        form->resize(1100, 640);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form.get());
    }

    jqTxt_S* box(int index) const { return form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index)); }
    jqGrid* grid() const { return form->lineGrid(); }
    QString cell(int row, int col) const { return grid()->CellValue(row, col).toString(); }

    // Typed into a box and judged, as when the user leaves it.
    void type(int index, const QString& text)
    {
        jqTxt_S* target = box(index);
        target->editor()->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(target->editor(), Qt::Key_Backspace);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(target->editor(), &commit);
        }
        target->IsValid();
    }

    // A cell typed into and its editor closed with Enter.
    void typeCell(int row, int col, const QString& text)
    {
        jqGrid* g = grid();
        g->setRow(row);
        g->setCol(col);
        g->Grid()->edit(g->Grid()->currentIndex());
        QLineEdit* line = nullptr;
        for (QLineEdit* candidate : g->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
            if (!candidate->isHidden())
                line = candidate;
        ASSERT_TRUE(line) << "no editor on " << row << "," << col;
        line->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(line, &commit);
        QTest::keyClick(line, Qt::Key_Return);
    }

    // A new claim of the lines 15 and 16 against the demo supplier, saved.
    qint64 saveNewClaim()
    {
        open(0, QStringLiteral("15,16"));
        show();
        type(SPBox::Supplier, supplierName());
        EXPECT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        return form->GetID();
    }

    // The audit run of the editor: the form's test first, then the auditors (0 audits, 1 cancels).
    bool audit(int action)
    {
        const bool allowed = action == 0 ? form->Check(nullptr) : form->UnCheck(nullptr);
        if (!allowed)
            return false;
        AuditRun run(&system());
        run.setHeader(QStringLiteral("qxsp"), QStringLiteral("单据ID"));
        return run.run(Program, form->GetID(), action);
    }

    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
    qint64 number(const QString& sql) { return scalar(sql).toLongLong(); }
    QString text(const QString& sql) { return scalar(sql).toString(); }
    qint64 counter()
    {
        return number(QStringLiteral("SELECT lastserial FROM xt_numbercounter WHERE progid=500058 AND numberdate='20250310'"));
    }

    ScriptedDialogs dialogs;
    RecordingHost host;
    std::unique_ptr<SP_Add> form;
};
