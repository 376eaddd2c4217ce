#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <memory>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "ClassRegistry.h"
#include "Js_Add.h"
#include "ParameterCollection.h"
#include "PickerService.h"
#include "RecordingHost.h"
#include "SchemaBuilder.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "TestPickers.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"

// The demonstration account set (its audited repair order 2, WX202503010002, 李娜's 浙A67890, is not
// settled), the product pickers served by TestPicker, the work date 2025-03-10, and the settlement
// form opened as the repair-order list opens it (lProgID, and QXID for 结算).
class JsAddFixture : public AccountSetFixture
{
protected:
    static constexpr int Program = 500013;
    static constexpr int ListProgram = 500004;
    static constexpr qint64 AuditedOrder = 2;
    static QDate workDate() { return QDate(2025, 3, 10); }
    static QString firstNumber() { return QStringLiteral("JS202503100001"); }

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
        addPicker(QStringLiteral("pdmcpml"), TestPickers::products());
        addPicker(QStringLiteral("pdmcar"), TestPickers::vehicles());
        addPicker(QStringLiteral("pdmwldw"), TestPickers::partners());
    }

    void TearDown() override
    {
        form.reset();
        for (const QString& classId : std::as_const(m_pickerClasses))
            ClassRegistry::instance().unregister(classId);
        AccountSetFixture::TearDown();
    }

    void addPicker(const QString& name, const TestPickerKind& kind)
    {
        const QString classId = QStringLiteral("jstests.") + name;
        ClassRegistry::instance().add(classId, [kind](QObject*) -> QObject* { return new TestPicker(kind); });
        m_pickerClasses << classId;
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='%1' WHERE pickername='%2'").arg(classId, name)));
    }

    Js_Add& open(qint64 id = 0, qint64 order = 0, int program = Program, bool into = false)
    {
        form = std::make_unique<Js_Add>();
        host.clear();
        host.watch(form.get());
        ParameterCollection collection;
        collection.Add(QStringLiteral("lProgID"), ListProgram);
        if (order > 0)
            collection.Add(QStringLiteral("QXID"), order);
        if (into)
            collection.Add(QStringLiteral("lInto"), 1);
        form->setDesignParameters(&collection);
        EXPECT_TRUE(form->Init(&system(), program, int(id)));
        form->Refresh();
        return *form;
    }

    void show()
    {
        form->resize(1200, 760);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form.get());
    }

    jqTxt_S* box(int index) const { return form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index)); }
    jqGrid* grid(int kind) const { return form->lineGrid(kind); }
    QString label(const char* name) const { return form->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

    void typeCell(int kind, int row, int col, const QString& text)
    {
        QTabBar* bar = form->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kind).center());
        jqGrid* g = grid(kind);
        if (g->Rows() <= row)
            g->setRows(row + 1);
        g->setRow(row);
        g->setCol(col);
        g->Grid()->edit(g->Grid()->currentIndex());
        QLineEdit* line = nullptr;
        for (QLineEdit* candidate : g->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
            if (!candidate->isHidden())
                line = candidate;
        ASSERT_TRUE(line) << "no editor on " << row << "," << col;
        line->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(line, Qt::Key_Backspace);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(line, &commit);
        }
        QTest::keyClick(line, Qt::Key_Return);
    }

    QString cell(int kind, int row, int col) const { return grid(kind)->CellValue(row, col).toString(); }
    QStringList column(int kind, int col) const
    {
        QStringList cells;
        for (int row = grid(kind)->FirstDataRow(); row < grid(kind)->Rows(); ++row)
            cells << cell(kind, row, col);
        return cells;
    }

    // A settlement written as another session left it.
    void settlement(qint64 id, const char* mark, qint64 sign, qint64 customer = 2, const char* number = nullptr)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, smark, sign, 结算单号, 结算日期, 汽修ID, 维修单号, 车牌ID, 客户ID,"
                                        " 制单日期) VALUES (%1, %2, '%3', %4, '%5', '2025-03-10 00:00:00', 2, 'WX202503010002', 2,"
                                        " %6, '2025-03-10 00:00:00')")
                             .arg(id)
                             .arg(Program)
                             .arg(QLatin1String(mark))
                             .arg(sign)
                             .arg(number ? QString::fromLatin1(number) : QStringLiteral("JST%1").arg(id))
                             .arg(customer)));
    }
    void line(qint64 lineId, qint64 id, int kind, qint64 product, const char* price)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjsmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额)"
                                        " VALUES (%1, %2, %3, %4, 1, %5, %5, 100, %5)")
                             .arg(lineId)
                             .arg(id)
                             .arg(kind)
                             .arg(product)
                             .arg(QLatin1String(price))));
    }

    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
    int count(const QString& sql) { return scalar(sql).toInt(); }
    QString text(const QString& sql) { return scalar(sql).toString(); }
    qint64 counter()
    {
        return scalar(QStringLiteral("SELECT lastserial FROM xt_numbercounter WHERE progid=500013 AND numberdate='20250310'"))
            .toLongLong();
    }
    QString messages() const { return dialogs.texts().join(QLatin1Char('|')); }
    QStringList events(const QByteArray& name) const { return host.joined(name); }

    ScriptedDialogs dialogs;
    RecordingHost host;
    std::unique_ptr<Js_Add> form;

private:
    QStringList m_pickerClasses;
};
