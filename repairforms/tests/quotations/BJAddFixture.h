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
#include "BJ_Add.h"
#include "ClassRegistry.h"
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

// The demonstration account set (vehicles, customers, products of the three kinds; no quotations),
// the vehicle, customer and product pickers served by TestPicker, the work date 2025-03-10, and a
// quotation form opened as the editor opens it from the quotation list (lProgID).
class BJAddFixture : public AccountSetFixture
{
protected:
    static constexpr int Program = 500052;
    static constexpr int ListProgram = 500051;
    static QDate workDate() { return QDate(2025, 3, 10); }
    static QString firstNumber() { return QStringLiteral("BJ202503100001"); }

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
        const QString classId = QStringLiteral("bjtests.") + name;
        ClassRegistry::instance().add(classId, [kind](QObject*) -> QObject* { return new TestPicker(kind); });
        m_pickerClasses << classId;
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='%1' WHERE pickername='%2'").arg(classId, name)));
    }

    TestPicker* picker(const QString& name) { return dynamic_cast<TestPicker*>(system().Picker(name)->picker()); }

    BJ_Add& open(qint64 id = 0)
    {
        form = std::make_unique<BJ_Add>();
        host.clear();
        host.watch(form.get());
        ParameterCollection collection;
        collection.Add(QStringLiteral("lProgID"), ListProgram);
        form->setDesignParameters(&collection);
        EXPECT_TRUE(form->Init(&system(), Program, int(id)));
        form->Refresh();
        return *form;
    }

    void show()
    {
        form->resize(1100, 720);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form.get());
    }

    jqTxt_S* box(int index) const { return form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index)); }
    jqGrid* grid(int kind) const { return form->lineGrid(kind); }
    QString label(const char* name) const { return form->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    bool markShown(const char* name) const { return !form->findChild<QLabel*>(QString::fromLatin1(name))->isHidden(); }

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
    void leave(int index) { emit box(index)->LostFocus(index); }

    // The tab of a kind clicked, then a cell typed into and its editor closed with Enter.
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

    // A quotation written as another program or an earlier session left it.
    void quotation(qint64 id, const char* mark, qint64 sign, qint64 customer = 2, qint64 vehicle = 2,
                   const char* number = nullptr)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbj (单据ID, progid, smark, sign, 维修单号, 车牌ID, 客户ID, 送修日期, 制单日期)"
                                        " VALUES (%1, %2, '%3', %4, '%5', %6, %7, '2025-03-12 00:00:00', '2025-03-10 00:00:00')")
                             .arg(id)
                             .arg(Program)
                             .arg(QLatin1String(mark))
                             .arg(sign)
                             .arg(number ? QString::fromLatin1(number) : QStringLiteral("BJT%1").arg(id))
                             .arg(vehicle)
                             .arg(customer)));
    }
    void line(qint64 lineId, qint64 id, int kind, qint64 product, const char* price, const char* remark = "")
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 备注)"
                                        " VALUES (%1, %2, %3, %4, 1, %5, %5, 100, %5, '%6')")
                             .arg(lineId)
                             .arg(id)
                             .arg(kind)
                             .arg(product)
                             .arg(QLatin1String(price))
                             .arg(QString::fromUtf8(remark))));
    }

    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
    int count(const QString& sql) { return scalar(sql).toInt(); }
    QString text(const QString& sql) { return scalar(sql).toString(); }
    qint64 counter()
    {
        return scalar(QStringLiteral("SELECT lastserial FROM xt_numbercounter WHERE progid=500052 AND numberdate='20250310'"))
            .toLongLong();
    }
    qint64 newest() { return scalar(QStringLiteral("SELECT MAX(单据ID) FROM qxbj")).toLongLong(); }

    QStringList events(const QByteArray& name) const { return host.joined(name); }

    ScriptedDialogs dialogs;
    RecordingHost host;
    std::unique_ptr<BJ_Add> form;

private:
    QStringList m_pickerClasses;
};
