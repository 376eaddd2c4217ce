#pragma once

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "CheckAction.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "GJBS_S.h"
#include "GJGH_S.h"
#include "GJJY_S.h"
#include "Init_S.h"
#include "Money.h"
#include "Quantity.h"
#include "Recordset.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

// The tool document forms on a fresh account set: the work date 2026-01-12 in the current period
// 202601 (closed up to 202509, closing day 31), two employees, a warehouse and a department, two
// tools, and the form of a program opened as the editor opens it.
class ToolFormFixture : public AccountSetFixture
{
protected:
    static constexpr int Lending = 320020;
    static constexpr int Return = 320021;
    static constexpr int Scrap = 320022;
    static constexpr int Opening = 320024;
    static QDate workDate() { return QDate(2026, 1, 12); }

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(workDate());
        system().AppInfo()->setAppPath(programFolder().path());
        setSetting("period", "202601");
        setSetting("jzperiod", "202509");
        setSetting("jzdate", "31");
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (1, 'G01', '王工'), (2, 'G02', '李工')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称) VALUES (7, '工具库'), (8, '机修车间'), (9, '备件库')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES "
                                        "(41, 'T001', '扳手', '12mm', '把'), (42, 'T002', '千斤顶', '2T', '台')")));
    }

    void TearDown() override
    {
        form.reset();
        AccountSetFixture::TearDown();
    }

    void setSetting(const char* key, const char* value)
    {
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value=:v WHERE system_code='system' AND item_code=:k"))
                      .bind(QStringLiteral(":v"), QString::fromLatin1(value))
                      .bind(QStringLiteral(":k"), QString::fromLatin1(key))
                      .Execute(),
                  1)
            << key;
    }

    ToolDocForm& open(int program, qint64 id = 0)
    {
        switch (program) {
        case Return:
            form = std::make_unique<GJGH_S>();
            break;
        case Scrap:
            form = std::make_unique<GJBS_S>();
            break;
        case Opening:
            form = std::make_unique<Init_S>();
            break;
        default:
            form = std::make_unique<GJJY_S>();
            break;
        }
        host.clear();
        host.watch(form.get());
        EXPECT_TRUE(form->Init(&system(), program, int(id)));
        form->Refresh();
        return *form;
    }

    jqTxt_S* box(int index) const { return form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index)); }
    jqGrid* grid() const { return form->grid(); }
    const ToolColumns& cols() const { return form->kind().columns; }

    void setBox(int index, const QVariant& value, const QString& text)
    {
        box(index)->setValue(value);
        box(index)->setText(text);
    }

    // A line as picked: employee, tool, and the numbers of the document's columns.
    void setLine(int row, qint64 employee, qint64 product, const QString& quantity, const QString& price = QString())
    {
        if (grid()->Rows() <= row)
            grid()->setRows(row + 1);
        const ToolColumns& c = cols();
        grid()->SetCell(row, c.employee, employee == 1 ? QStringLiteral("王工") : QStringLiteral("李工"), employee);
        grid()->SetCell(row, c.product, product == 41 ? QStringLiteral("T001") : QStringLiteral("T002"), product);
        grid()->SetCell(row, c.name, product == 41 ? QStringLiteral("扳手") : QStringLiteral("千斤顶"));
        grid()->SetCell(row, c.quantity, quantity);
        if (c.price >= 0 && !price.isEmpty()) {
            grid()->SetAmount(row, c.price, Money::parse(price).value());
            grid()->SetAmount(row, c.amount, Money::parse(price).value().times(Quantity::leadingNumber(quantity)).value());
        }
    }

    QStringList rows(const QString& sql)
    {
        const Recordset rs = db().Command(sql).Recordset();
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            QStringList values;
            for (int f = 0; f < rs.FieldCount(); ++f) {
                const QVariant v = rs.value(i, f);
                // Texts stay as they are ("01"); numbers of either backend lose their trailing zeros.
                const bool isNumber = v.typeId() != QMetaType::QString && !v.isNull();
                values << (isNumber ? Money::fromVariant(v).text() : ValueConverter::ToText(v));
            }
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    qint64 number(const QString& sql) { return db().Command(sql).Scalar().toLongLong(); }

    std::unique_ptr<ToolDocForm> form;
    RecordingHost host;
    ScriptedDialogs dialogs;
};
