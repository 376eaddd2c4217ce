#pragma once

#include "AuditRun.h"
#include "EntryFormFixture.h"
#include "SP_Add.h"
#include "clsSP.h"

// The demonstration account set with three settlement lines of the kind 索赔 (15: two parts FD001
// on WX002 浙A67890; 16: the repair item JX001 on WX001 浙A12345; 17: a line of kind 3), the
// supplier picker served by TestPicker, the claim auditor, the work date 2025-03-10 in the current
// period 202503 (closed up to 202502, closing day 31), and a claim form opened as the claim list
// opens it.
class ClaimFormFixture : public EntryFormFixture<SP_Add>
{
protected:
    static constexpr int Program = 500058;
    static constexpr int ListProgram = 500057;
    static constexpr qint64 Supplier = 11;
    static QString supplierName() { return QStringLiteral("华南汽配有限公司"); }

    ClaimFormFixture() : EntryFormFixture({Program, {QStringLiteral("pdmwldw")}}) {}

    void SetUp() override
    {
        EntryFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The demonstration claim and its number stay out of what these tests count.
        for (const char* sql : {"DELETE FROM qxspmx", "DELETE FROM qxsp", "DELETE FROM xt_numbercounter WHERE progid=500058"})
            ASSERT_TRUE(exec(QString::fromLatin1(sql))) << sql;
        ClassRegistry::instance().add(QStringLiteral("repairaudit.clsSP"),
                                      [](QObject* parent) -> QObject* { return new clsSP(parent); });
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
        ClassRegistry::instance().unregister(QStringLiteral("repairaudit.clsSP"));
        EntryFormFixture::TearDown();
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
        Parameters parameters{{QStringLiteral("lProgID"), ListProgram}};
        if (!lineIds.isNull())
            parameters.append({QStringLiteral("sMxID"), lineIds});
        return openForm(id, parameters, Program, !lineIds.isNull());
    }

    void show() { showAt(1100, 640); }

    jqGrid* grid() const { return form->lineGrid(); }
    QString cell(int row, int col) const { return grid()->CellValue(row, col).toString(); }
    // A cell typed into and its editor closed with Enter.
    void typeCell(int row, int col, const QString& text) { typeInto(grid(), row, col, text); }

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
};
