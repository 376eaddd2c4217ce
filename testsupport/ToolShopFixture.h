#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include "AuditedLibraryFixture.h"
#include "Money.h"
#include "Recordset.h"
#include "ValueConverter.h"

// The tools of a shop on a fresh account set, shared by the tool documents' forms and their
// auditors: the current period 202601, 202509 the last closed one, closing day 31; two employees,
// the departments 工具库 (7), 机修车间 (8) and 备件库 (9), and two tools. The tool documents
// are audited through the audit run as their forms start it.
class ToolShopFixture : public AuditedLibraryFixture
{
protected:
    ToolShopFixture() : AuditedLibraryFixture("eqdj") {}

    static constexpr int Lending = 320020;
    static constexpr int Return = 320021;
    static constexpr int Scrap = 320022;
    static constexpr int Opening = 320024;
    static constexpr qint64 Wang = 1;
    static constexpr qint64 Li = 2;
    static constexpr qint64 Wrench = 41;
    static constexpr qint64 Jack = 42;

    void SetUp() override
    {
        AuditedLibraryFixture::SetUp();
        if (HasFatalFailure())
            return;
        setSetting("period", "202601");
        setSetting("jzperiod", "202509");
        setSetting("jzdate", "31");
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (1, 'G01', '王工'), (2, 'G02', '李工')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称) VALUES (7, '工具库'), (8, '机修车间'), (9, '备件库')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES "
                                        "(41, 'T001', '扳手', '12mm', '把'), (42, 'T002', '千斤顶', '2T', '台')")));
    }

    // The rows of a statement, each row's values as text joined by "|", numbers without trailing zeros.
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
};
