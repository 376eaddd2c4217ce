/*
 * Drives the card and list bases against two small tables, gd_card and gd_card_line, so that tests
 * can watch a save or a delete from outside. The constructors pass a table and text description to
 * the base, and the protected overrides supply the SQL for each step. A test steers the card
 * through its public flags, which the overrides read when they run, and then reads back the label,
 * the recorded removals or the list's codes. List and card are joined by the card's program
 * number.
 */
#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QTreeWidget>

#include "CardForm.h"
#include "CommandLine.h"
#include "Database.h"
#include "FindFields.h"
#include "ListForm.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "cTreeView.h"
#include "jqTxt_S.h"

// The smallest card the bases carry: a code (required) and a name in gd_card, lines in
// gd_card_line. Each hook can be told to fail, so that the tests see what the base does with a
// failure at every step of a save or a delete.
class TestCard : public CardForm
{
public:
    static constexpr int Program = 900001;

    struct Failures
    {
        bool record = false;     // the record's own statement
        bool lines = false;      // after the removed lines went
        bool deleteStep = false; // after the lines of a deleted record went
        bool inUseTest = false;  // the in-use test cannot run
    };

    // The boxes go to addField in the order of m_boxes, so index 0 is the code and 1 the name here
    // as well as in writeRecord.
    TestCard() : CardForm(model(), nullptr)
    {
        setObjectName(QStringLiteral("TestCard"));
        declareFindFields(this, {{"code", "代码", "text"}, {"name", "名称", "text"}});
        auto* layout = new QGridLayout(this);
        for (int i = 0; i < 2; ++i) {
            m_boxes[i] = new jqTxt_S(this);
            m_boxes[i]->setObjectName(QStringLiteral("jqTxt(%1)").arg(i));
            layout->addWidget(m_boxes[i], i, 0);
        }
        m_boxes[0]->setCaption(QStringLiteral("代码"));
        m_boxes[1]->setCaption(QStringLiteral("名称"));
        auto* record = new QLabel(this);
        // recordLabel() finds the label by this name and uses the result without a null test, so
        // the two strings must stay equal.
        record->setObjectName(QStringLiteral("lblRecord"));
        layout->addWidget(record, 2, 0);
        setRecordLabel(record);
        addField({m_boxes[0], QStringLiteral("code"), {}, Field::Text});
        addField({m_boxes[1], QStringLiteral("name")});
        setFirstBox(m_boxes[0]);
    }

    // Static because the constructor calls it for the base's argument, before the card itself
    // exists.
    static Model model()
    {
        Model m;
        m.table = QStringLiteral("gd_card");
        m.keyColumn = QStringLiteral("id");
        m.select = QStringLiteral("select id, code, name from gd_card");
        m.formTitle = QStringLiteral("TestAdd");
        m.libraryTitle = QStringLiteral("testforms");
        m.layoutName = QStringLiteral("TestCard");
        return m;
    }

    void type(int index, const QString& text) { m_boxes[index]->setText(text); }
    QString shown(int index) const { return m_boxes[index]->Text(); }
    QString recordLabel() const { return findChild<QLabel*>(QStringLiteral("lblRecord"))->text(); }
    // The card has no line grid, so a test reports a removed line by its id alone.
    void removeLine(qint64 id) { lineRemoved(id); }

    Failures fail;
    bool used = false;
    bool usedOnSecondAsk = false;  // in use by the time the delete runs
    // Replaced at each writeLines call, before the deletes run, so it is filled even when that
    // step then fails.
    QList<qint64> writtenRemovals;

protected:
    bool writeRecord(qint64 id, bool isNew) override
    {
        // A statement on a table that should not exist makes the database itself report the
        // failure.
        if (fail.record)
            return database()->Command(QStringLiteral("insert into gd_no_such_table (id) values (1)")).Execute() >= 0;
        // Both statements take the same three parameters, so one set of binds serves insert and
        // update.
        SqlCommand command = database()->Command(isNew ? QStringLiteral("insert into gd_card (id, code, name) values (:id, :code, :name)")
                                                       : QStringLiteral("update gd_card set code=:code, name=:name where id=:id"));
        command.bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("code"), trimmedText(box(0)))
            .bind(QStringLiteral("name"), trimmedText(box(1)));
        return command.Execute() >= 0;
    }

    bool writeLines(qint64 id, bool, QString* error) override
    {
        writtenRemovals = removedLines();
        for (qint64 line : removedLines()) {
            // The card condition keeps a line id of another card from being deleted.
            SqlCommand command = database()->Command(QStringLiteral("delete from gd_card_line where id=:id and card=:card"));
            if (command.bind(QStringLiteral("id"), line).bind(QStringLiteral("card"), id).Execute() < 0)
                return false;
        }
        // Tested after the deletes have run, so the base meets a failure with work already done.
        if (fail.lines) {
            *error = QStringLiteral("行写入失败");
            return false;
        }
        return true;
    }

    bool inUse(qint64, bool* isUsed, QString* error) override
    {
        // The return value tells whether the test could run; on failure isUsed is left untouched.
        if (fail.inUseTest) {
            *error = QStringLiteral("无法检查");
            return false;
        }
        *isUsed = used;
        // The answer is already stored: with used false, the first ask gives false and the next
        // true.
        if (usedOnSecondAsk)
            used = true;
        return true;
    }

    bool deleteRecord(qint64 id, QStringList* done, QString* error) override
    {
        // Binds the record's id as :id, the one parameter name both deletes use.
        auto run = [&](const QString& sql) {
            return database()->Command(sql).bind(QStringLiteral("id"), id).Execute() >= 0;
        };
        if (!run(QStringLiteral("delete from gd_card_line where card=:id")))
            return false;
        // Fails between the two deletes: the lines are gone, the card's row is still there.
        if (fail.deleteStep) {
            *error = QStringLiteral("删除数据时出错：注入的失败");
            return false;
        }
        if (!run(QStringLiteral("delete from gd_card where id=:id")))
            return false;
        *done << QStringLiteral("成功删除数据,ID号=%1").arg(id);
        return true;
    }

    QString recordName() const override { return box(0)->Text(); }

private:
    jqTxt_S* m_boxes[2] = {};
};

// The list of the test cards: a root node only, the cards in its grid (id hidden in column 3).
class TestList : public ListForm
{
public:
    static constexpr int Program = 900000;
    static constexpr int IdColumn = 3;

    TestList() : ListForm(model(), layout(), nullptr) { setObjectName(QStringLiteral("TestList")); }

    static Model model()
    {
        Model m;
        m.listTitle = QStringLiteral("测试列表");
        m.libraryTitle = QStringLiteral("testforms");
        m.idColumn = IdColumn;
        m.idProperty = QStringLiteral("测试ID");
        return m;
    }
    static Layout layout()
    {
        Layout l;
        l.caption = QStringLiteral("*测试");
        return l;
    }

    QStringList codes() const
    {
        QStringList shown;
        for (int row = grid()->FixedRows(); row < grid()->Rows(); ++row)
            shown << grid()->TextMatrix(row, 1);
        return shown;
    }

protected:
    void setUpGrid() override
    {
        // Column 0 is the row number; code, name and id follow in the order both select statements
        // name them, which puts the id in IdColumn.
        grid()->setCols(4);
        grid()->setFormatString(QStringLiteral("序号|代码|名称|ID"));
    }
    bool initList(const CommandLine&) override
    {
        setCardProgram(TestCard::Program);
        return true;
    }
    QTreeWidgetItem* fillTree() override
    {
        return treeView()->NodeAdd(QString(), cTreeView::tvwFirst, QStringLiteral("k"), QStringLiteral("全部"), {}, {},
                                   QString(), false, false, false, true);
    }
    QString rowsStatement(QTreeWidgetItem*, QVariantMap*) override
    {
        return QStringLiteral("select code, name, id from gd_card order by code");
    }
    // Must keep the columns of rowsStatement, in the same order.
    QString rowStatement() const override { return QStringLiteral("select code, name, id from gd_card where id=:id"); }
    // The single node stands for all cards, so each one belongs to it.
    bool belongsToShownNode(qint64) override { return true; }
    bool inUse(qint64, bool* used, QString*) override
    {
        *used = false;
        return true;
    }
    bool deleteRecord(qint64 id, QStringList* done, QString*) override
    {
        database()->Command(QStringLiteral("delete from gd_card where id=:id")).bind(QStringLiteral("id"), id).Execute();
        *done << QStringLiteral("成功删除数据,ID号=%1").arg(id);
        return true;
    }
    QString rowName(int row) const override { return grid()->TextMatrix(row, 1); }
};
