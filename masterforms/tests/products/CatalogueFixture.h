#pragma once

#include "AccountSetFixture.h"
#include "ScriptedDialogs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// An account set with the administrator signed in and a small catalogue under the scheme 2222:
//   1 01 配件 (5051, a parent)   2 0101 发动机   3 0102 制动   4 02 维修项目 (5001)
//   5 03 其他费用 (5301)          6 0401 火花塞类 (5051; no row of its own for 04)
// and the products 11 P001 机油滤芯 and 13 P003 旧滤芯 (out of use) in 0101, 12 P002 刹车片 in
// 0102, 14 X001 更换机油 in 02, 15 F001 拖车费 in 03, 16 P004 火花塞 in 0401.
class CatalogueFixture : public AccountSetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addCategory(qint64 id, const QString& code, const QString& name, const QString& kind, bool leaf = true,
                     qint64 supplier = 0);
    void addProduct(qint64 id, qint64 category, const QString& code, const QString& name, const QString& mnemonic,
                    const QString& barcode = QString(), bool inUse = true);
    qint64 number(const QString& sql);
    QString text(const QString& sql);
    // Makes every write of the statement kind (INSERT, UPDATE or DELETE) on the table fail.
    void refuseWrites(const QString& table, const QString& kind);
    void allowWrites(const QString& table);

    ScriptedDialogs& dialogs() { return *m_dialogs; }

private:
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// What a form raised through its ErrMessage event: "text|level|title", in order.
inline QString raised(const QString& text, int level, const QString& title)
{
    return QStringLiteral("%1|%2|%3").arg(text).arg(level).arg(title);
}
