#include "ClickThroughFixture.h"

#include "AccountLists.h"
#include "SqlCommand.h"
#include "TextBoxSetup.h"
#include "frmEdit.h"
#include "jqGrid.h"
#include "TextBoxSetup.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString NextTryRequisitionMenu = QStringLiteral("020111");  // 领料单
const QString NextTryReturnMenu = QStringLiteral("020112");       // 退料单
const QString NextTryLendingMenu = QStringLiteral("040101");      // 工具借用单
const QString NextTryProductsMenu = QStringLiteral("010301");     // 产品目录
constexpr int NextTryProductCard = 200020;
constexpr int NextTryLendingProgram = 320020;
constexpr int NextTryWarehouseBox = 0;   // 借出仓库 / 仓库名称
constexpr int NextTryDepartmentBox = 3;  // 领用部门 / 退料部门
constexpr int NextTryPersonBox = 8;      // 领用人 of the requisition
constexpr int NextTryUnitBox = 4;        // 计量单位 of the product card
constexpr int NextTryEmployeeCol = 1;    // 员工 of the lending's lines

// A clerk of the demonstration set meets names the lists do not hold yet, or no longer offer: an
// entry the administrator imports after the clerk typed it, the departments of a requisition, a
// stopped employee.
class NextTryClickThroughTest : public ClickThroughFixture
{
protected:
    // One line of the account-set tool's list file, imported as the administrator does it.
    void imported(const QString& line)
    {
        const QString path = programFolder().path() + QStringLiteral("/lists.csv");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((QStringLiteral("类型,名称,编号,部门,电话,停用\r\n") + line + QStringLiteral("\r\n")).toUtf8());
        file.close();
        AccountLists::Counts counts;
        QString error;
        QString detail;
        ASSERT_TRUE(AccountLists::importFile(db(), path, &counts, &error, &detail)) << error.toStdString() << detail.toStdString();
    }

    bool run(const char* key)
    {
        auto* editor = qobject_cast<oedit*>(currentEditor());
        bool done = false;
        const Outcome outcome =
            click(QString::fromLatin1(key), [&] { done = editor && editor->runCommand(QString::fromLatin1(key)); });
        EXPECT_TRUE(done) << key << ": " << joined(outcome);
        return done;
    }

    QString value(const QString& sql) { return db().Command(sql).Scalar().toString().trimmed(); }

    static jqTxt_S* boxOf(QWidget* form, int index)
    {
        return form ? form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index)) : nullptr;
    }

    // The picker a box's F3 opens, as `look` sees it before 取消 closes it.
    void pickerOf(jqTxt_S* box, const std::function<void(QWidget*)>& look)
    {
        onModal([&](QWidget* picker) {
            look(picker);
            picker->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        click(box->Caption().trimmed() + QStringLiteral(" F3"), [&] {
            box->editor()->setFocus();
            QTest::keyClick(box->editor(), Qt::Key_F3);
        });
    }

    static QStringList listed(QWidget* picker)
    {
        QStringList names;
        auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("lstRows"));
        for (QTreeWidgetItemIterator it(list); list && *it; ++it)
            names << (*it)->text(list->columnCount() - 1);
        return names;
    }

    static QString emptyNotice(QWidget* picker)
    {
        auto* label = picker->findChild<QLabel*>(QStringLiteral("lblEmpty"));
        // Read as a clerk reads it: the joiners that keep an option on one line are invisible.
        return label && label->isVisibleTo(picker) ? label->text().remove(QChar(0x2060)) : QString();
    }

    // A new product under 发动机配件 in the product card that 产品目录's 新建 opens.
    QWidget* newProduct()
    {
        oedit* list = openByMenu(NextTryProductsMenu);
        if (!list)
            return nullptr;
        QTreeWidget* tree = nullptr;
        for (QTreeWidget* candidate : list->findChildren<QTreeWidget*>())
            if (candidate->isVisible())
                tree = candidate;
        if (!tree)
            return nullptr;
        tree->expandAll();
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
            if ((*it)->text(0).contains(QStringLiteral("发动机配件")))
                node = *it;
        if (!node)
            return nullptr;
        tree->scrollToItem(node);
        const QPoint at = tree->visualItemRect(node).center();
        click(QStringLiteral("树节点 发动机配件"), [&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at); });
        click(QStringLiteral("新建"), [&] { list->action(QStringLiteral("new"))->trigger(); });
        frmEdit* host = programWindow(NextTryProductCard);
        auto* card = host ? qobject_cast<oedit*>(host->moControl()) : nullptr;
        if (!card)
            return nullptr;
        if (!card->isEditing())
            click(QStringLiteral("卡片 新建"), [&] { card->action(QStringLiteral("new"))->trigger(); });
        return qobject_cast<QWidget*>(card->extendcontrol());
    }
};

// A name typed before the administrator imported it is refused with whom to ask; once imported it
// is taken at the box's next check, or else at 保存, where the box kept its first answer and the
// save was refused while the picker listed the name: a document's box, a line's cell, a card's box.
TEST_P(NextTryClickThroughTest, ANameImportedAfterItsRefusalIsTakenAtTheNextCheckOrAtTheSave)
{
    enum Kind { WarehouseBox, EmployeeCell, UnitBox };
    const struct
    {
        Kind kind;
        bool checkedAgain;  // false: the save is the next check
        const char* name;
        const char* line;  // of the list file
        const char* list;
        const char* stored;  // what the saved row holds for the name
    } cases[] = {
        {WarehouseBox, true, "三号库", "仓库,三号库,,,,", "仓库", nullptr},
        {WarehouseBox, false, "四号库", "仓库,四号库,,,,", "仓库",
         "SELECT 部门名称 FROM eqdj JOIN pdmbm ON eqdj.仓库ID = pdmbm.部门ID WHERE eqdj.单据ID = %1"},
        {EmployeeCell, true, "钱师傅", "员工,钱师傅,E31,机修车间,,", "员工", nullptr},
        {EmployeeCell, false, "孙师傅", "员工,孙师傅,E32,机修车间,,", "员工",
         "SELECT 姓名 FROM eqdjmx JOIN pdmgy ON eqdjmx.员工ID = pdmgy.雇员ID WHERE eqdjmx.单据ID = %1"},
        {UnitBox, true, "瓶", "计量单位,瓶,31,,,", "计量单位", nullptr},
        {UnitBox, false, "盒", "计量单位,盒,32,,,", "计量单位", "SELECT 库存单位 FROM pdmcpml WHERE 产品ID = %1"},
    };
    const QString whomToAsk = QStringLiteral("：请从列表中选择，或请系统管理员用帐套工具导入（--import-lists）。");
    int product = 0;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        QWidget* form = c.kind == UnitBox ? newProduct() : openForm(NextTryLendingMenu, "GJJY_S");
        ASSERT_TRUE(form);
        if (c.kind != UnitBox) {
            ASSERT_TRUE(run("new"));
        }
        jqTxt_S* box = boxOf(form, c.kind == UnitBox ? NextTryUnitBox : NextTryWarehouseBox);
        auto* lines = form->findChild<jqGrid*>(QStringLiteral("jqGrid"));
        ASSERT_TRUE(box && (lines || c.kind == UnitBox));
        auto typed = [&] {
            return c.kind == EmployeeCell ? typeInCell(lines, 1, NextTryEmployeeCol, name) : typeInBox(box, name);
        };
        const QString wrong = c.kind == EmployeeCell ? QStringLiteral("员工编码或姓名输入有误，请重新输入！") : box->Setup()->ErrorMessage();
        EXPECT_EQ(typed(), QStringList{wrong + QStringLiteral("\n“%1”不在%2列表中").arg(name, QString::fromUtf8(c.list)) + whomToAsk});

        imported(QString::fromUtf8(c.line));
        if (c.checkedAgain) {
            EXPECT_EQ(typed(), QStringList());
            if (c.kind == EmployeeCell) {
                EXPECT_GT(lines->CellValue(1, NextTryEmployeeCol, false).toLongLong(), 0);
            } else {
                EXPECT_FALSE(box->Value().toString().isEmpty());
            }
            const char* cancel = c.kind == UnitBox ? "取消" : "cancel";
            if (c.kind == UnitBox) {
                auto* card = qobject_cast<oedit*>(programWindow(NextTryProductCard)->moControl());
                click(QString::fromUtf8(cancel), [&] { card->action(QStringLiteral("cancel"))->trigger(); });
                programWindow(NextTryProductCard)->close();
            } else {
                run(cancel);
            }
            continue;
        }
        // The rest of what the save needs, typed after the refused name was left as it stood.
        qint64 id = 0;
        if (c.kind == UnitBox) {
            const QString code = QStringLiteral("NT%1").arg(++product);
            EXPECT_EQ(typeInBox(boxOf(form, 1), code), QStringList());
            EXPECT_EQ(typeInBox(boxOf(form, 2), QStringLiteral("新到货")), QStringList());
            auto* card = qobject_cast<oedit*>(programWindow(NextTryProductCard)->moControl());
            bool saved = false;
            const Outcome outcome = click(QStringLiteral("卡片 保存"), [&] { saved = card->runCommand(QStringLiteral("save")); });
            ASSERT_TRUE(saved) << joined(outcome);
            id = value(QStringLiteral("SELECT 产品ID FROM pdmcpml WHERE 物品编码 = '%1'").arg(code)).toLongLong();
            programWindow(NextTryProductCard)->close();
        } else {
            if (c.kind == EmployeeCell)
                EXPECT_EQ(typeInBox(box, QStringLiteral("配件仓库")), QStringList());
            else
                EXPECT_EQ(typeInCell(lines, 1, NextTryEmployeeCol, QStringLiteral("王晓明")), QStringList());
            EXPECT_EQ(typeInCell(lines, 1, 4, QStringLiteral("GJ003")), QStringList());
            EXPECT_EQ(typeInCell(lines, 1, 10, QStringLiteral("1")), QStringList());
            ASSERT_TRUE(run("save"));
            id = value(QStringLiteral("SELECT MAX(单据ID) FROM eqdj WHERE progID = %1").arg(NextTryLendingProgram)).toLongLong();
        }
        ASSERT_GT(id, 0);
        EXPECT_EQ(value(QString::fromUtf8(c.stored).arg(id)), name);
    }
}

// 领用部门 and 退料部门 offer the departments, as the tool documents' 借入部门 does, not the
// warehouses beside them; the warehouse picker heads its names 仓库名称.
TEST_P(NextTryClickThroughTest, TheRequisitionsDepartmentOffersDepartmentsOnly)
{
    for (const auto& [menu, name] : {std::pair{NextTryRequisitionMenu, "Ll_S"}, std::pair{NextTryReturnMenu, "LlT_S"}}) {
        SCOPED_TRACE(name);
        QWidget* form = openForm(menu, name);
        ASSERT_TRUE(form);
        ASSERT_TRUE(run("new"));
        QStringList departments;
        QString heading;
        pickerOf(boxOf(form, NextTryDepartmentBox), [&](QWidget* picker) { departments = listed(picker); });
        pickerOf(boxOf(form, NextTryWarehouseBox), [&](QWidget* picker) {
            auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("lstRows"));
            heading = list ? list->headerItem()->text(0) : QString();
        });
        EXPECT_EQ(departments, (QStringList{"机修车间", "钣喷车间", "客服部"}));
        EXPECT_EQ(heading, QStringLiteral("仓库名称"));
        jqTxt_S* department = boxOf(form, NextTryDepartmentBox);
        const QStringList refused = typeInBox(department, QStringLiteral("配件仓库"));
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused.first().startsWith(department->Setup()->ErrorMessage())) << refused.first().toStdString();
        run("cancel");
    }
}

// A stopped employee is no longer offered by the pickers, and typed by name into a box or a line's
// cell is refused as stopped, where the box took the name as typed and the cell said nothing of
// why; the requisition's person takes no name of nobody either. A picker whose employees are all stopped says so, not that the list is empty.
TEST_P(NextTryClickThroughTest, AStoppedEmployeeTypedByNameIsRefusedAsStopped)
{
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE pdmgy SET 是否停用 = 1 WHERE 姓名 = '赵建国'")).Execute(), 1);
    const QString stopped = QStringLiteral("\n员工“赵建国”已停用");

    QWidget* requisition = openForm(NextTryRequisitionMenu, "Ll_S");
    ASSERT_TRUE(requisition);
    ASSERT_TRUE(run("new"));
    jqTxt_S* person = boxOf(requisition, NextTryPersonBox);
    ASSERT_TRUE(person);
    EXPECT_EQ(typeInBox(person, QStringLiteral("赵建国")), QStringList{person->Setup()->ErrorMessage() + stopped});
    EXPECT_EQ(typeInBox(person, QStringLiteral("E002")), QStringList{person->Setup()->ErrorMessage() + stopped})
        << "by number as by name";
    EXPECT_EQ(typeInBox(person, QStringLiteral("王晓明")), QStringList());
    const QStringList nobody = typeInBox(person, QStringLiteral("外来师傅"));
    ASSERT_EQ(nobody.size(), 1) << "a name of no employee is refused";
    EXPECT_TRUE(nobody.first().startsWith(person->Setup()->ErrorMessage())) << nobody.first().toStdString();
    run("cancel");

    QWidget* lending = openForm(NextTryLendingMenu, "GJJY_S");
    ASSERT_TRUE(lending);
    ASSERT_TRUE(run("new"));
    auto* lines = lending->findChild<jqGrid*>(QStringLiteral("jqGrid"));
    ASSERT_TRUE(lines);
    EXPECT_EQ(typeInCell(lines, 1, NextTryEmployeeCol, QStringLiteral("赵建国")),
              QStringList{QStringLiteral("员工编码或姓名输入有误，请重新输入！") + stopped});
    jqTxt_S* handler = boxOf(lending, 8);
    ASSERT_TRUE(handler);
    EXPECT_EQ(typeInBox(handler, QStringLiteral("赵建国")), QStringList{handler->Setup()->ErrorMessage() + stopped});

    ASSERT_TRUE(db().Command(QStringLiteral("UPDATE pdmgy SET 是否停用 = 1")).Execute() >= 2);
    QString notice;
    pickerOf(handler, [&](QWidget* picker) { notice = emptyNotice(picker); });
    EXPECT_EQ(notice, QStringLiteral("员工都已停用：要再用的，请系统管理员用帐套工具导入（--import-lists）时把“停用”填为“否”。"));
    run("cancel");
}

GD_INSTANTIATE_CLICKTHROUGH(NextTry, NextTryClickThroughTest, MenuPrograms::parameters(NextTryLendingMenu));

} // namespace
