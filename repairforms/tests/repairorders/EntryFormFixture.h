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
#include <utility>

#include "AccountSetFixture.h"
#include "AppInfo.h"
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

// What one entry form's fixture opens: its program and the stand-in pickers it is given.
struct EntryFormSetup
{
    int program = 0;
    // The pickers served by TestPicker, by their xt_pickers names.
    QStringList pickers{QStringLiteral("pdmcpml"), QStringLiteral("pdmcar"), QStringLiteral("pdmwldw")};
};

// The demonstration account set, the work date 2025-03-10, the stand-in pickers of the setup, and
// an entry form of the document skeleton opened as the editor opens it; then typing into its boxes
// and cells as a clerk does, and reading back rows and what the form raised.
template <class Form>
class EntryFormFixture : public AccountSetFixture
{
protected:
    bool startsWithDemoData() const override { return true; }
    using Parameters = QList<std::pair<QString, QVariant>>;

    explicit EntryFormFixture(EntryFormSetup setup) : m_setup(std::move(setup)) {}

    static QDate workDate() { return QDate(2025, 3, 10); }

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(workDate());
        system().AppInfo()->setAppPath(programFolder().path());
        for (const QString& name : std::as_const(m_setup.pickers))
            addPicker(name, pickerKind(name));
    }

    void TearDown() override
    {
        form.reset();
        for (const QString& classId : std::as_const(m_pickerClasses))
            ClassRegistry::instance().unregister(classId);
        AccountSetFixture::TearDown();
    }

    static TestPickerKind pickerKind(const QString& name)
    {
        if (name == QLatin1String("pdmcpml"))
            return TestPickers::products();
        if (name == QLatin1String("pdmcar"))
            return TestPickers::vehicles();
        return TestPickers::partners();
    }

    void addPicker(const QString& name, const TestPickerKind& kind)
    {
        const QString classId = QStringLiteral("entrytests.") + name;
        ClassRegistry::instance().add(classId, [kind](QObject*) -> QObject* { return new TestPicker(kind); });
        m_pickerClasses << classId;
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='%1' WHERE pickername='%2'").arg(classId, name)));
    }

    TestPicker* picker(const QString& name) { return dynamic_cast<TestPicker*>(system().Picker(name)->picker()); }

    // Created, given its start parameters and initialised under the program (0: the setup's), then
    // the editor's first Refresh, or a new document begun as a list's "新单" begins it.
    Form& openForm(qint64 id, const Parameters& parameters, int program = 0, bool begin = false)
    {
        form = std::make_unique<Form>();
        host.clear();
        host.watch(form.get());
        ParameterCollection collection;
        for (const auto& [key, value] : parameters)
            collection.Add(key, value);
        form->setDesignParameters(&collection);
        EXPECT_TRUE(form->Init(&system(), program > 0 ? program : m_setup.program, int(id)));
        if (begin)
            EXPECT_TRUE(form->FileNew());
        else
            form->Refresh();
        return *form;
    }

    void showAt(int width, int height)
    {
        form->resize(width, height);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form.get());
    }

    jqTxt_S* box(int index) const { return form->template findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index)); }
    jqGrid* grid(int kind) const { return form->lineGrid(kind); }
    QString label(const char* name) const { return form->template findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    bool markShown(const char* name) const { return !form->template findChild<QLabel*>(QString::fromLatin1(name))->isHidden(); }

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
        typeInto(grid(kind), row, col, text);
    }

    // A cell of the grid typed into and its editor closed with Enter.
    void typeInto(jqGrid* g, int row, int col, const QString& text)
    {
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

    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
    int count(const QString& sql) { return scalar(sql).toInt(); }
    qint64 number(const QString& sql) { return scalar(sql).toLongLong(); }
    QString text(const QString& sql) { return scalar(sql).toString(); }
    // The last serial the program's numbering gave under the work date.
    qint64 counter()
    {
        return scalar(QStringLiteral("SELECT lastserial FROM xt_numbercounter WHERE progid=%1 AND numberdate='20250310'")
                          .arg(m_setup.program))
            .toLongLong();
    }
    QString messages() const { return dialogs.texts().join(QLatin1Char('|')); }
    // The events of a name the form raised, their arguments joined.
    QStringList events(const QByteArray& name) const { return host.joined(name); }

    ScriptedDialogs dialogs;
    RecordingHost host;
    std::unique_ptr<Form> form;

private:
    EntryFormSetup m_setup;
    QStringList m_pickerClasses;
};
