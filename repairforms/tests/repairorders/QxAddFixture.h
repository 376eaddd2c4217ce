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
#include "ParameterCollection.h"
#include "PickerService.h"
#include "QxForm.h"
#include "Qx_Add.h"
#include "RecordingHost.h"
#include "SchemaBuilder.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "TestPickers.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"

// The demonstration account set (repair orders 1 filled, 2 audited, 3 settled, 4 voided, 5 audited; vehicles,
// customers, products of the three kinds), the vehicle, customer and product pickers served by
// TestPicker, the work date 2025-03-10, and a repair order form opened as the editor opens it.
class QxAddFixture : public AccountSetFixture
{
protected:
    static constexpr int Program = 500005;
    static QDate workDate() { return QDate(2025, 3, 10); }
    static QString firstNumber() { return QStringLiteral("WX202503100001"); }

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
        const QString classId = QStringLiteral("qxtests.") + name;
        ClassRegistry::instance().add(classId, [kind](QObject*) -> QObject* { return new TestPicker(kind); });
        m_pickerClasses << classId;
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='%1' WHERE pickername='%2'").arg(classId, name)));
    }

    TestPicker* picker(const QString& name)
    {
        return dynamic_cast<TestPicker*>(system().Picker(name)->picker());
    }

    // Created, given its start parameters and initialised, then the editor's first Refresh.
    Qx_Add& open(qint64 id = 0, const QVariantMap& parameters = {})
    {
        form = std::make_unique<Qx_Add>();
        host.clear();
        host.watch(form.get());
        ParameterCollection collection;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            collection.Add(it.key(), it.value());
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

    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
    int count(const QString& sql) { return scalar(sql).toInt(); }
    // The demonstration orders of the program: how many, and the last one (later steps add more).
    int demoOrders() { return count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE progid=500005")); }
    qint64 lastDemoOrder() { return scalar(QStringLiteral("SELECT MAX(单据ID) FROM qxdj WHERE progid=500005")).toLongLong(); }
    QString text(const QString& sql) { return scalar(sql).toString(); }
    qint64 counter() { return scalar(QStringLiteral("SELECT lastserial FROM xt_numbercounter WHERE progid=500005 AND numberdate='20250310'")).toLongLong(); }

    // The events of a name the form raised, their arguments joined.
    QStringList events(const QByteArray& name) const { return host.joined(name); }

    ScriptedDialogs dialogs;
    RecordingHost host;
    std::unique_ptr<Qx_Add> form;

private:
    QStringList m_pickerClasses;
};
