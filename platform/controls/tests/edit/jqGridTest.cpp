#include "ClerkTextInput.h"
#include "EditTestSupport.h"
#include "GridColumnSetup.h"
#include "ValueConverter.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "jqGrid.h"

#include "jqVSTabCtl.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

enum Column { RowNo, Code, Name, Qty, Date, Service, LineId };

// A line grid set up the way the document forms do it.
struct Lines
{
    QWidget window;
    jqGrid* grid = new jqGrid(&window);

    Lines()
    {
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->setObjectName(QStringLiteral("jqGrid(2)"));
        grid->setRedraw(false);
        grid->setFormatString(QStringLiteral("行号|编码    |名称          |数量   |日期      |保养|单据明细ID"));
        for (int col = 0; col < grid->Cols(); ++col)
            grid->ColumnSetupOf(col)->Reset();
        grid->ColumnSetupOf(RowNo)->setEditable(false);
        GridColumnSetup* code = grid->ColumnSetupOf(Code);
        code->setLookup(true);
        code->setMustMatch(true);
        code->setErrorMessage(QStringLiteral("输入的编码有误，请重试?"));
        code->setHelpKey(QStringLiteral("hp_cp"));
        grid->ColumnSetupOf(Name)->setEditable(false);
        GridColumnSetup* qty = grid->ColumnSetupOf(Qty);
        qty->setDataType(5);
        qty->setShowTotal(true);
        qty->setErrorMessage(QStringLiteral("数量有误"));
        grid->setColFormat(Qty, QStringLiteral("###.##"));
        grid->ColumnSetupOf(Date)->setDataType(7);
        grid->ColumnSetupOf(Service)->setDataType(11);
        grid->setColHidden(LineId, true);
        grid->setRedraw(true);
        grid->setRows(3);
        showActive(&window);
        grid->setFocus();
    }

    // The open cell editor; closed ones linger hidden until they are deleted.
    QLineEdit* editor() const
    {
        for (QLineEdit* line : grid->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
            if (!line->isHidden())
                return line;
        return nullptr;
    }

    // Opens the editor of a cell and types into it (without finishing the edit).
    QLineEdit* typeInCell(int row, int col, const QString& text)
    {
        grid->setRow(row);
        grid->setCol(col);
        grid->Grid()->edit(grid->Grid()->currentIndex());
        QLineEdit* line = editor();
        if (line)
            typeInto(line, text);
        return line;
    }

    void enter(QWidget* target = nullptr) { QTest::keyClick(target ? target : grid->Grid(), Qt::Key_Return); }
    QPair<int, int> current() const { return {grid->Row(), grid->Col()}; }
};

TEST(jqGrid, FormatStringGivesColumnsTitlesAndWidths)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    EXPECT_EQ(grid->Cols(), 7);
    EXPECT_EQ(grid->FirstDataRow(), 1);
    EXPECT_EQ(grid->CellValue(0, Code).toString(), QStringLiteral("编码"));
    EXPECT_EQ(grid->Grid()->model()->headerData(Name, Qt::Horizontal).toString(), QStringLiteral("名称"));
    EXPECT_GT(grid->ColWidth(Name), grid->ColWidth(Code)) << "more blanks, a wider column";
    EXPECT_EQ(grid->CellValue(2, RowNo).toString(), QStringLiteral("2")) << "lines are numbered";
    EXPECT_TRUE(grid->ColHidden(LineId));
    EXPECT_TRUE(grid->Grid()->isColumnHidden(LineId));

    grid->setColWidth(Date, 0);
    EXPECT_TRUE(grid->Grid()->isColumnHidden(Date)) << "width 0 collapses a column";
    grid->setColWidth(Date, 1500);
    EXPECT_FALSE(grid->Grid()->isColumnHidden(Date));
    EXPECT_EQ(grid->Grid()->columnWidth(Date), 100);
    EXPECT_EQ(grid->typeName(), QStringLiteral("jqGrid"));
    EXPECT_EQ(grid->Index(), 2);
}

TEST(jqGrid, TypedTextMustFitTheColumnType)
{
    const struct {
        int col;
        QString typed;
        bool refused;
        QString stored;
        QString message;
        NumberDomain domain = NumberDomains::Any;
    } rows[] = {
        {Qty, "3.5", false, "3.5", {}},
        {Qty, "１２", false, "12", {}},
        {Qty, "3斤", true, "1", "数量有误"},
        {Qty, "99999999999.9999", false, "99999999999.9999", {}},
        {Qty, "99999999999999", true, "1", "数量有误"},
        {Qty, "-100000000000", true, "1", "数量有误"},
        {Qty, "1,000.5", false, "1000.5", {}},
        {Qty, "100,5", true, "1", "数量有误"},
        {Qty, ",5", true, "1", "数量有误"},
        {Qty, "1.00005", true, "1", "数量有误"},
        {Qty, "-2", true, "1", "数量有误", NumberDomains::NotNegative.withDecimals(2)},
        {Qty, "1.005", true, "1", "数量有误", NumberDomains::NotNegative.withDecimals(2)},
        {Qty, "1.005", false, "1.01", {}, NumberDomains::NotNegative.rounding(2)},
        {Qty, "101", true, "1", "数量有误", NumberDomains::Percent},
        {Date, "2024-2-3", false, "2024-02-03", {}},
        {Date, "2024-02-30", true, "2024-01-01", "日期输入的日期有误，请重新输入！"},
        {Date, "", false, "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        ScriptedBoxes boxes;
        Lines lines;
        lines.grid->SetCell(1, Qty, QStringLiteral("1"));
        lines.grid->SetCell(1, Date, QStringLiteral("2024-01-01"));
        lines.grid->ColumnSetupOf(Qty)->setDomain(row.domain);
        int edited = 0;
        QObject::connect(lines.grid, &jqGrid::CellEdited, [&] { ++edited; });

        QLineEdit* editor = lines.typeInCell(1, row.col, row.typed);
        ASSERT_NE(editor, nullptr);
        lines.enter(editor);

        EXPECT_EQ(lines.grid->CellValue(1, row.col).toString(), row.stored);
        EXPECT_EQ(edited, row.refused ? 0 : 1);
        EXPECT_EQ(boxes.texts(), row.message.isEmpty() ? QStringList() : QStringList{row.message});
        EXPECT_EQ(lines.editor() != nullptr, row.refused) << "a refused cell stays open for the correction";
        if (QLineEdit* open = lines.editor()) {
            EXPECT_EQ(open->text(), row.stored) << "the refused text is not kept";
        }
    }
}

// A cell filled by code or from a copy was never typed: the grid holds it to its column's least
// and most when the form asks IsValid before a save.
TEST(jqGrid, IsValidRefusesACellOutsideItsColumnsDomain)
{
    ScriptedBoxes boxes;
    Lines lines;
    lines.grid->ColumnSetupOf(Qty)->setDomain(NumberDomains::NotNegative);
    lines.grid->SetCell(1, Qty, QStringLiteral("2"));
    lines.grid->SetCell(2, Qty, QStringLiteral("-3"));
    EXPECT_FALSE(lines.grid->IsValid());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("数量有误")});
    EXPECT_EQ(lines.current(), qMakePair(2, int(Qty))) << "the cell to correct is made current";

    lines.grid->SetCell(2, Qty, QStringLiteral("0"));
    EXPECT_TRUE(lines.grid->IsValid());
}

TEST(jqGrid, LookupCellTakesWhatTheHandlerFinds)
{
    ScriptedBoxes boxes;
    Lines lines;
    jqGrid* grid = lines.grid;
    grid->SetCell(1, Code, QStringLiteral("旧"), 5);
    QVariantList seen;
    QObject::connect(grid, &jqGrid::CellValidateText,
                     [&](int index, QString text, QString text2, QString, QString text4, QVariant* value, QString* display) {
                         seen = {index, text, text2, text4, grid->Row(), grid->Col()};
                         if (text == QLatin1String("A1")) {
                             *value = 11;
                             *display = QStringLiteral("机油");
                         }
                     });

    lines.enter(lines.typeInCell(1, Code, QStringLiteral("A1")));
    EXPECT_EQ(seen, (QVariantList{2, "A1", "hp_cp", "旧", 1, int(Code)}));
    EXPECT_EQ(grid->CellValue(1, Code).toString(), QStringLiteral("机油"));
    EXPECT_EQ(grid->CellValue(1, Code, false), QVariant(11));
    EXPECT_EQ(lines.current(), qMakePair(1, int(Qty))) << "Enter moved on past the read-only name";

    // Leaving the cell by a click elsewhere: the handler still sees the edited cell as current.
    lines.typeInCell(2, Code, QStringLiteral("A1"));
    grid->Grid()->setCurrentIndex(grid->Grid()->model()->index(0, Qty));
    EXPECT_EQ(seen.at(4), QVariant(2));
    EXPECT_EQ(grid->CellValue(2, Code, false), QVariant(11));

    lines.enter(lines.typeInCell(1, Code, QStringLiteral("无此件")));
    EXPECT_EQ(grid->CellValue(1, Code).toString(), QStringLiteral("无此件"));
    EXPECT_FALSE(grid->CellValue(1, Code, false).isValid());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("输入的编码有误，请重试?")});
    EXPECT_TRUE(grid->IsActive());
    grid->setRow(2);
    EXPECT_FALSE(grid->IsValid());
    EXPECT_EQ(lines.current(), qMakePair(1, int(Code))) << "IsValid shows the cell to correct";
    EXPECT_EQ(boxes.texts().size(), 2);

    lines.enter(lines.typeInCell(1, Code, QStringLiteral("A1")));
    EXPECT_TRUE(grid->IsValid());
}

// A form refuses a text the column type takes (a line whose amount would not fit): the cell keeps
// what it had and stays open, with the wrong-input text of the column the form names.
TEST(jqGrid, ValidateHandlerMayRefuseTheTypedText)
{
    const struct {
        const char* name;
        int col;
        int refusedCol;  // -2: the handler takes the text
        QString typed;
        QString message;
    } rows[] = {
        {"number cell, its own text", Qty, -1, "50", "数量有误"},
        {"lookup cell, another column's text", Code, Qty, "A1", "数量有误"},
        {"lookup cell, its own text", Code, -1, "A1", "输入的编码有误，请重试?"},
        {"taken", Qty, -2, "50", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedBoxes boxes;
        Lines lines;
        jqGrid* grid = lines.grid;
        grid->SetCell(1, Qty, QStringLiteral("1"));
        grid->SetCell(1, Code, QStringLiteral("旧"), 5);
        int edited = 0;
        QObject::connect(grid, &jqGrid::CellEdited, [&] { ++edited; });
        QObject::connect(grid, &jqGrid::CellValidateText, [&](int, QString text, QString, QString, QString, QVariant* value,
                                                              QString* display) {
            if (row.refusedCol != -2) {
                grid->RefuseEdit(row.refusedCol);
                return;
            }
            *value = text;
            *display = text;
        });

        QLineEdit* editor = lines.typeInCell(1, row.col, row.typed);
        ASSERT_NE(editor, nullptr);
        lines.enter(editor);

        const bool refused = row.refusedCol != -2;
        EXPECT_EQ(grid->CellValue(1, row.col).toString(),
                  refused ? (row.col == Qty ? QStringLiteral("1") : QStringLiteral("旧")) : row.typed);
        EXPECT_EQ(edited, refused ? 0 : 1);
        EXPECT_EQ(boxes.texts(), row.message.isEmpty() ? QStringList() : QStringList{row.message});
        EXPECT_EQ(lines.editor() != nullptr, refused);
    }
}

// Tab leaves a cell as Enter does: a refused cell stays open, showing its last good value, so that
// the correction typed next is not stored in the cell beside it; an accepted one moves on.
TEST(jqGrid, TabStaysInARefusedCell)
{
    ScriptedBoxes boxes;
    Lines lines;
    lines.grid->SetCell(1, Qty, QStringLiteral("1"));
    QLineEdit* editor = lines.typeInCell(1, Qty, QStringLiteral("abc"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);

    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("数量有误")});
    EXPECT_EQ(lines.current(), qMakePair(1, int(Qty)));
    QLineEdit* open = lines.editor();
    ASSERT_NE(open, nullptr) << "Tab closed the editor of the refused cell";
    EXPECT_EQ(open->text(), QStringLiteral("1"));
    EXPECT_EQ(lines.grid->CellValue(1, Qty).toString(), QStringLiteral("1"));

    typeInto(open, QStringLiteral("2"));
    QTest::keyClick(open, Qt::Key_Tab);
    EXPECT_EQ(lines.grid->CellValue(1, Qty).toString(), QStringLiteral("2"));
    EXPECT_NE(lines.current(), qMakePair(1, int(Qty))) << "an accepted text moves on";
    EXPECT_EQ(boxes.texts().size(), 1);
}

// The boxes the grid shows, each answered with a click on its button as a clerk answers it; the
// box takes the focus from the grid while it is up, as on screen.
struct AnsweredBoxes
{
    QStringList texts;
    QTimer answerer;

    AnsweredBoxes()
    {
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->defaultButton())
                return;
            texts << box->text();
            QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
        });
        answerer.start(10);
    }
};

// A clerk in a hurry: a wrong number, 确定 on the refusal, then straight on. The refused cell shows
// its last good value again and the keys typed next go into it; a click on another cell after that
// is no second refusal, and what is typed there is kept. However the cell was left.
TEST(jqGrid, ARefusedCellPutsBackItsLastGoodValueAndTakesTheNextKeys)
{
    enum Leave { ByEnter, ByTab, ByDown, ByClick };
    const char* const leaveNames[] = {"Enter", "Tab", "Down", "a click"};
    struct Row
    {
        const char* typed;
        Leave leave;
    };
    QList<Row> rows;
    for (const char* wrong : {"2x", "3.005", "-10"})
        for (Leave leave : {ByEnter, ByTab, ByDown, ByClick})
            rows.append({wrong, leave});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.typed) + " left by " + leaveNames[row.leave]);
        Lines lines;
        jqGrid* grid = lines.grid;
        QTableView* view = grid->Grid();
        GridColumnSetup* qty = grid->ColumnSetupOf(Qty);
        qty->setErrorMessage(QString());  // the grid's own words, from the column's title
        qty->setDomain(NumberDomains::NotNegative.withDecimals(2));
        grid->SetCell(1, Qty, QStringLiteral("1"));
        grid->SetCell(2, Qty, QStringLiteral("5"));
        QWindow* window = lines.window.windowHandle();
        auto click = [&](int line, int col) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(line - 1, col)).center());
        };
        // Keys go where the window system sends them: to the focus of the window in front.
        auto keys = [&](const QString& text) {
            for (const QChar key : text)
                QTest::keyClick(window, key.toLatin1());
        };
        AnsweredBoxes boxes;

        click(1, Qty);
        keys(QString::fromUtf8(row.typed));
        switch (row.leave) {
        case ByEnter: QTest::keyClick(window, Qt::Key_Return); break;
        case ByTab: QTest::keyClick(window, Qt::Key_Tab); break;
        case ByDown: QTest::keyClick(window, Qt::Key_Down); break;
        case ByClick: click(1, Date); break;
        }
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("数量输入的数字有误，请重新输入！")});
        EXPECT_EQ(grid->CellValue(1, Qty).toString(), QStringLiteral("1"));
        EXPECT_EQ(lines.current(), qMakePair(1, int(Qty)));
        QLineEdit* open = lines.editor();
        EXPECT_EQ(open ? open->text() : QStringLiteral("(closed)"), QStringLiteral("1"))
            << "the refused cell stays open on its last good value";

        keys(QStringLiteral("7"));
        click(2, Qty);
        EXPECT_EQ(grid->CellValue(1, Qty).toString(), QStringLiteral("7")) << "the 7 went elsewhere";
        keys(QStringLiteral("600"));
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(grid->CellValue(2, Qty).toString(), QStringLiteral("600"));
        EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
    }
}

// The same cell left for something outside its grid: the other line tab above it, 保存 (a tool
// button, which takes no focus, saving only a valid grid as the forms do) or a box beside it; in a
// window of its own, or in a page that takes the focus of a click nothing else takes, as the main
// window's pages do. The refusal is said once; the tab stays, nothing is saved and the editor
// stays open on the last good value for the keys typed next. 保存 afterwards saves.
TEST(jqGrid, ARefusedCellKeepsItsTabAndStopsTheSave)
{
    enum Leave { ByTab, BySave, ByBox };
    const char* const leaveNames[] = {"the other tab", "保存", "a box"};
    for (const bool page : {false, true}) {
        for (const Leave leave : {ByTab, BySave, ByBox}) {
            SCOPED_TRACE(std::string(leaveNames[leave]) + (page ? " in a page" : " in a window"));
            Lines lines;
            jqGrid* grid = lines.grid;
            GridColumnSetup* qty = grid->ColumnSetupOf(Qty);
            qty->setErrorMessage(QString());
            qty->setDomain(NumberDomains::NotNegative.withDecimals(2));
            grid->SetCell(1, Qty, QStringLiteral("1"));
            if (page)
                lines.window.setFocusPolicy(Qt::StrongFocus);
            auto* layout = static_cast<QVBoxLayout*>(lines.window.layout());
            auto* strip = new jqVSTabCtl(&lines.window);
            strip->Tabs()->Add(QStringLiteral("配件原料"), QStringLiteral("pj"), true);
            strip->Tabs()->Add(QStringLiteral("维修项目"), QStringLiteral("xm"));
            layout->insertWidget(0, strip);
            auto* other = new jqGrid(&lines.window);
            other->setFormatString(QStringLiteral("行号|项目     "));
            other->hide();
            layout->addWidget(other);
            QObject::connect(strip, &jqVSTabCtl::Activated, [&](VsTab* tab) {
                grid->setVisible(tab->Key() == QLatin1String("pj"));
                other->setVisible(tab->Key() == QLatin1String("xm"));
            });
            auto* box = new QLineEdit(&lines.window);
            layout->addWidget(box);
            auto* save = new QToolButton(&lines.window);
            save->setText(QStringLiteral("保存"));
            layout->addWidget(save);
            int saves = 0;
            QObject::connect(save, &QToolButton::clicked, [&] { saves += grid->IsValid(); });
            lines.window.resize(500, 400);
            QApplication::processEvents();
            QWindow* window = lines.window.windowHandle();
            QTableView* view = grid->Grid();
            const QRect cell = view->visualRect(view->model()->index(0, Qty));
            auto keys = [&](const QString& text) {
                for (const QChar key : text)
                    QTest::keyClick(window, key.toLatin1());
            };
            AnsweredBoxes boxes;

            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            keys(QStringLiteral("2x"));
            switch (leave) {
            case ByTab:
                QTest::mouseClick(strip->tabBar(), Qt::LeftButton, {}, strip->tabBar()->tabRect(1).center());
                break;
            case BySave: QTest::mouseClick(save, Qt::LeftButton); break;
            case ByBox: QTest::mouseClick(box, Qt::LeftButton); break;
            }
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("数量输入的数字有误，请重新输入！")});
            EXPECT_EQ(saves, 0);
            EXPECT_EQ(strip->SelectedTab()->Key(), QStringLiteral("pj"));
            EXPECT_TRUE(grid->isVisible() && !other->isVisible()) << "the other tab's lines came forward";
            QLineEdit* open = lines.editor();
            EXPECT_EQ(open ? open->text() : QStringLiteral("(closed)"), QStringLiteral("1"))
                << "the refused cell stays open on its last good value";
            // The window gets the focus back as the window system activates it again.
            EXPECT_EQ(lines.window.focusWidget(), open) << "the keys would go elsewhere";

            keys(QStringLiteral("7"));
            QTest::keyClick(window, Qt::Key_Return);
            EXPECT_EQ(grid->CellValue(1, Qty).toString(), QStringLiteral("7")) << "the 7 went elsewhere";
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_EQ(saves, 1);
            EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST(jqGrid, EnterMovesToTheNextEditableCellAndAddsLinesWhenAllowed)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    QList<int> asked;
    bool allowAdding = true;
    QObject::connect(grid, &jqGrid::RowQuery, [&](int, int row, bool* answer) {
        asked << row;
        EXPECT_TRUE(*answer);
    });
    QObject::connect(grid, &jqGrid::RowAdding, [&](int, int, bool* allow) { *allow = allowAdding; });

    grid->setRow(2);
    grid->setCol(Code);
    const QList<QPair<int, int>> path = {{2, Qty}, {2, Date}, {2, Service}, {3, Code}};
    for (const auto& expected : path) {
        lines.enter();
        EXPECT_EQ(lines.current(), expected);
    }
    EXPECT_EQ(grid->Rows(), 4) << "Enter at the end of the last line added one";
    EXPECT_EQ(asked, QList<int>{2});

    allowAdding = false;
    grid->setCol(Service);
    lines.enter();
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(lines.current(), qMakePair(3, int(Service)));

    grid->setEditable(false);
    grid->setRow(1);
    grid->Grid()->edit(grid->Grid()->currentIndex());
    EXPECT_EQ(lines.editor(), nullptr) << "a grid that is not editable opens no editor";
}

// Down on the last line starts a new line as Enter does, asked the same way; elsewhere it moves.
TEST(jqGrid, DownOnTheLastLineStartsANewOne)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    QList<int> asked;
    bool allowAdding = true;
    QObject::connect(grid, &jqGrid::RowQuery, [&](int, int row, bool*) { asked << row; });
    QObject::connect(grid, &jqGrid::RowAdding, [&](int, int, bool* allow) { *allow = allowAdding; });

    grid->setRow(1);
    grid->setCol(Qty);
    QTest::keyClick(grid->Grid(), Qt::Key_Down);
    EXPECT_EQ(lines.current(), qMakePair(2, int(Qty)));
    EXPECT_EQ(grid->Rows(), 3);
    QTest::keyClick(grid->Grid(), Qt::Key_Down);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(lines.current(), qMakePair(3, int(Code)));
    EXPECT_EQ(asked, QList<int>{2});

    allowAdding = false;
    QTest::keyClick(grid->Grid(), Qt::Key_Down);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(lines.current(), qMakePair(3, int(Code)));
}

TEST(jqGrid, CellEditingMayCancelOrCloseTheCell)
{
    Lines lines;
    bool cancel = true;
    QObject::connect(lines.grid, &jqGrid::CellEditing, [&](int, int row, int col, bool* c) {
        EXPECT_EQ(row, 1);
        if (col == Date)
            lines.grid->ColumnSetupOf(Date)->setEditable(false);
        *c = cancel && col == Qty;
    });
    EXPECT_EQ(lines.typeInCell(1, Qty, QStringLiteral("1")), nullptr);
    EXPECT_EQ(lines.typeInCell(1, Date, QStringLiteral("2024-1-1")), nullptr);
    cancel = false;
    EXPECT_NE(lines.typeInCell(1, Qty, QStringLiteral("1")), nullptr);
}

TEST(jqGrid, HelpKeyRaisesCellHelpRequestInLookupColumnsOnly)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    grid->SetCell(1, Code, QStringLiteral("A"), 1);
    QList<int> edited;
    int requests = 0;
    QObject::connect(grid, &jqGrid::CellEdited, [&](int, int row, int col) { edited << row << col; });
    QObject::connect(grid, &jqGrid::CellHelpRequest, [&](int, QVariant a, QVariant, QString* text, QVariant* value) {
        ++requests;
        EXPECT_EQ(a.toString(), QStringLiteral("hp_cp"));
        EXPECT_EQ(grid->EditText(), grid->CellValue(grid->Row(), Code).toString());
        // The picker gives its result through the grid's lookup result, as the forms pass it on.
        grid->setEditText(*text + QStringLiteral("机滤"));
        grid->setEditValue(21);
        *text = grid->EditText();
        *value = grid->EditValue();
    });

    grid->setRow(1);
    grid->setCol(Qty);
    QTest::keyClick(grid->Grid(), Qt::Key_F3);
    EXPECT_EQ(requests, 0);

    grid->setCol(Code);
    QTest::keyClick(grid->Grid(), Qt::Key_F3);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(grid->CellValue(1, Code).toString(), QStringLiteral("A机滤"));
    EXPECT_EQ(grid->CellValue(1, Code, false), QVariant(21));
    EXPECT_EQ(edited, (QList<int>{1, Code}));

    // F3 while typing starts the lookup from the typed text.
    QTest::keyClick(lines.typeInCell(1, Code, QStringLiteral("B")), Qt::Key_F3);
    EXPECT_EQ(grid->CellValue(1, Code).toString(), QStringLiteral("B机滤"));
    EXPECT_EQ(lines.editor(), nullptr);
}

TEST(jqGrid, DeleteRemovesALineOnlyWhenAllowed)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    grid->setRows(4);
    for (int row = 1; row < 4; ++row) {
        grid->SetCell(row, Qty, QString::number(row));
        grid->SetCell(row, LineId, QString::number(row * 10));
    }
    QStringList deletedIds;
    QList<int> deleted;
    QObject::connect(grid, &jqGrid::RowDeleted, [&](int, int row) { deleted << row; });

    grid->setRow(2);
    QTest::keyClick(grid->Grid(), Qt::Key_Delete);
    EXPECT_EQ(grid->Rows(), 4) << "nobody allowed it";

    QObject::connect(grid, &jqGrid::RowDeleting, [&](int, int row, bool* allow) {
        EXPECT_FALSE(*allow);
        deletedIds << grid->CellValue(row, LineId).toString();
        *allow = true;
    });
    QTest::keyClick(grid->Grid(), Qt::Key_Delete);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(deletedIds, QStringList{"20"});
    EXPECT_EQ(deleted, QList<int>{2});
    EXPECT_EQ(grid->CellValue(2, LineId).toString(), QStringLiteral("30"));
    EXPECT_EQ(grid->CellValue(2, RowNo).toString(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(grid->Sum(Qty), 4);
}

TEST(jqGrid, TotalsRowSumsMarkedColumnsThroughTheirFormat)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    grid->setRows(4);
    grid->SetCell(1, Qty, QStringLiteral("2"));
    grid->SetCell(2, Qty, QStringLiteral("3.456"));
    grid->SetCell(3, Qty, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(grid->Sum(Qty), 5.456);
    EXPECT_EQ(grid->TotalText(Qty), QStringLiteral("5.46"));
    EXPECT_EQ(grid->TotalText(RowNo), QStringLiteral("合计"));
    EXPECT_EQ(grid->TotalText(Date), QString());
    auto* totals = grid->findChild<QTableView*>(QStringLiteral("totals"));
    ASSERT_NE(totals, nullptr);
    EXPECT_FALSE(totals->isHidden());
    EXPECT_EQ(totals->model()->index(0, Qty).data().toString(), QStringLiteral("5.46"));
    EXPECT_EQ(grid->Rows(), 4) << "the totals row is no line";

    EXPECT_EQ(grid->Grid()->model()->index(1, Qty).data().toString(), QStringLiteral("3.46"));
    EXPECT_EQ(grid->CellValue(2, Qty).toString(), QStringLiteral("3.456")) << "the format only shows";

    grid->ColumnSetupOf(Qty)->setShowTotal(false);
    EXPECT_TRUE(totals->isHidden());
}

// A grid filled with its drawing off (as a document is loaded) tells its views once, when drawing
// comes back, and only of rows that are still there.
TEST(jqGrid, CellsFilledWithDrawingOffReachTheViewsOnceAtTheEnd)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    QAbstractItemModel* model = grid->Grid()->model();
    grid->setRedraw(false);
    grid->setRows(6);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    for (int row = 1; row < 6; ++row)
        grid->SetCell(row, Qty, QString::number(row));
    grid->SetCell(0, Qty, QStringLiteral("件数"));
    grid->setRows(4);  // rows 4 and 5 go before drawing is back
    EXPECT_EQ(changed.count(), 0);
    QSignalSpy titles(model, &QAbstractItemModel::headerDataChanged);
    grid->setRedraw(true);
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex top = changed.at(0).at(0).value<QModelIndex>();
    const QModelIndex bottom = changed.at(0).at(1).value<QModelIndex>();
    EXPECT_EQ(top, model->index(0, Qty));
    EXPECT_EQ(bottom, model->index(2, Qty)) << "the change stops at the last row left";
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(model->headerData(Qty, Qt::Horizontal).toString(), QStringLiteral("件数"));
    auto* totals = grid->findChild<QTableView*>(QStringLiteral("totals"));
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(totals->model()->index(0, Qty).data().toString(), QStringLiteral("6"));

    grid->SetCell(1, Qty, QStringLiteral("7"));  // drawing on: each change is told at once
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(totals->model()->index(0, Qty).data().toString(), QStringLiteral("12"));
}

// The title row is measured again when a title changes, not for every change of a cell below it;
// a column sized by its contents still follows its cells.
TEST(jqGrid, TitlesFollowTheirTextAndAContentsSizedColumnItsCells)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    QHeaderView* titles = grid->Grid()->horizontalHeader();
    const int oneLine = titles->sizeHint().height();
    grid->SetCell(1, Qty, QStringLiteral("3"));
    grid->SetCell(0, Qty, QStringLiteral("数量\n(件)"));
    EXPECT_GT(titles->sizeHint().height(), oneLine) << "a title of two lines makes the title row taller";

    titles->setSectionResizeMode(Name, QHeaderView::ResizeToContents);
    QCoreApplication::processEvents();
    const int narrow = grid->Grid()->columnWidth(Name);
    grid->SetCell(1, Name, QString(30, QChar(0x5907)));
    QCoreApplication::processEvents();
    EXPECT_GT(grid->Grid()->columnWidth(Name), narrow) << "the column widens for its longest cell";
}

TEST(jqGrid, CellsKeepTextAndBoundValue)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    grid->SetCell(1, Code, QStringLiteral("P01"), 101);
    grid->SetCell(1, Code, QStringLiteral("P01 机油"));
    EXPECT_EQ(grid->CellValue(1, Code, false), QVariant(101)) << "three arguments keep the value";
    grid->SetCell(1, Code, QStringLiteral("P02"), QStringLiteral("1;2"));
    EXPECT_EQ(grid->CellValue(1, Code, false), QVariant(QStringLiteral("1;2")));
    grid->SetCell(9, Code, QStringLiteral("outside"), 1);  // no such row: nothing happens
    EXPECT_EQ(grid->Rows(), 3);

    grid->setRows(5);
    EXPECT_EQ(grid->CellValue(1, Code).toString(), QStringLiteral("P02"));
    grid->Clear();
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->CellValue(0, Code).toString(), QStringLiteral("编码"));
    EXPECT_DOUBLE_EQ(grid->Sum(Qty), 0);
    EXPECT_EQ(grid->TotalText(Qty), QStringLiteral("0"));
}

// A money cell holds its amount as its value: the column's format only shows it, the totals add
// the amounts exactly, and text written over it takes the amount's place.
TEST(jqGrid, AMoneyCellKeepsItsAmountAndShowsItThroughTheFormat)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    grid->setRows(4);
    const Money price = Money::parse(QStringLiteral("2.675")).value();
    grid->SetAmount(1, Qty, price);
    grid->SetAmount(2, Qty, Money::parse(QStringLiteral("-0.005")).value());
    EXPECT_EQ(Money::fromVariant(grid->CellValue(1, Qty, false)), price);
    EXPECT_EQ(grid->CellValue(1, Qty).toString(), QStringLiteral("2.675"));
    EXPECT_EQ(grid->Grid()->model()->index(0, Qty).data().toString(), QStringLiteral("2.68"));
    EXPECT_EQ(grid->Grid()->model()->index(1, Qty).data().toString(), QStringLiteral("-0.01"));
    EXPECT_EQ(grid->AmountSum(Qty), Money::parse(QStringLiteral("2.67")).value());
    EXPECT_EQ(grid->TotalText(Qty), QStringLiteral("2.67"));

    grid->SetCell(1, Qty, QStringLiteral("3"));
    EXPECT_EQ(grid->CellValue(1, Qty, false), QVariant()) << "the text is the amount now";
    EXPECT_EQ(grid->Amount(1, Qty), Money::parse(QStringLiteral("3")).value());
}

// A line's date shows in the installation's date format; the cell keeps the stored text that the
// form reads back and saves.
TEST(jqGrid, AStoredDateShowsInTheInstalledFormat)
{
    ValueConverter::setShortDateFormat(QStringLiteral("yyyy/M/d"));
    Lines lines;
    jqGrid* grid = lines.grid;
    grid->SetCell(1, Date, QStringLiteral("2024-03-05"));
    grid->SetCell(1, Name, QStringLiteral("2024-03-06 08:15:00"));
    grid->SetCell(2, Name, QStringLiteral("机油 5W-30"));
    EXPECT_EQ(grid->Grid()->model()->index(0, Date).data().toString(), QStringLiteral("2024/3/5"));
    EXPECT_EQ(grid->Grid()->model()->index(0, Name).data().toString(), QStringLiteral("2024/3/6 08:15:00"));
    EXPECT_EQ(grid->Grid()->model()->index(1, Name).data().toString(), QStringLiteral("机油 5W-30"));
    EXPECT_EQ(grid->CellValue(1, Date).toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(grid->Grid()->model()->index(0, Date).data(Qt::EditRole).toString(), QStringLiteral("2024-03-05"));
    ValueConverter::setShortDateFormat(QString());
}

TEST(jqGrid, SpaceTicksABooleanCell)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    QList<int> edited;
    QObject::connect(grid, &jqGrid::CellEdited, [&](int, int row, int col) { edited << row << col; });
    grid->setRow(1);
    grid->setCol(Service);
    QTest::keyClick(grid->Grid(), Qt::Key_Space);
    EXPECT_EQ(grid->CellValue(1, Service).toString(), QStringLiteral("1"));
    QTest::keyClick(grid->Grid(), Qt::Key_Space);
    EXPECT_EQ(grid->CellValue(1, Service).toString(), QStringLiteral("0"));
    EXPECT_EQ(edited, (QList<int>{1, Service, 1, Service}));

    grid->setEditable(false);
    QTest::keyClick(grid->Grid(), Qt::Key_Space);
    EXPECT_EQ(grid->CellValue(1, Service).toString(), QStringLiteral("0"));
}

TEST(jqGrid, EmptyEditableGridOffersItsFirstLine)
{
    Lines lines;
    jqGrid* grid = lines.grid;
    grid->Clear();
    lines.window.setFocus();
    grid->setFocus();
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(lines.current(), qMakePair(1, int(Code)));
}

// A text cell keeps a text of any length, typed or already there when its editor opens: the save
// tests it against its column, nothing cuts it on the way.
TEST(jqGrid, ATextCellKeepsALongTextWhole)
{
    Lines lines;
    lines.grid->ColumnSetupOf(Name)->setEditable(true);
    const QString longText(40000, QChar(0x5907));
    QLineEdit* editor = lines.typeInCell(1, Name, longText);
    ASSERT_NE(editor, nullptr);
    lines.enter(editor);
    EXPECT_EQ(lines.grid->CellValue(1, Name).toString().size(), longText.size());

    lines.grid->SetCell(2, Name, longText + QStringLiteral("尾"));
    lines.grid->setRow(2);
    lines.grid->setCol(Name);
    lines.grid->Grid()->edit(lines.grid->Grid()->currentIndex());
    editor = lines.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().size(), longText.size() + 1) << "the editor opens on the whole text";
    lines.enter(editor);
    EXPECT_EQ(lines.grid->CellValue(2, Name).toString(), longText + QStringLiteral("尾"));
}

// A cell keeps one line: a line break or a tab pasted into its editor comes in as a space, as the
// editor shows it, and an emoji or 𠮷 whole. A text that holds a line break already opens whole,
// and is kept as it is when it is not changed.
TEST(jqGrid, APastedLineBreakComesIntoACellAsASpace)
{
    Lines lines;
    lines.grid->ColumnSetupOf(Name)->setEditable(true);
    QLineEdit* editor = lines.typeInCell(1, Name, QStringLiteral("左前"));
    ASSERT_NE(editor, nullptr);
    ClerkTextInput::paste(editor, QStringLiteral("轮\r\n异响\t😀𠮷\n"));
    lines.enter(editor);
    EXPECT_EQ(lines.grid->CellValue(1, Name).toString(), QStringLiteral("左前轮 异响 😀𠮷 "));

    const QString stored = QStringLiteral("第一行\n第二行");
    lines.grid->SetCell(2, Name, stored);
    lines.grid->setRow(2);
    lines.grid->setCol(Name);
    lines.grid->Grid()->edit(lines.grid->Grid()->currentIndex());
    editor = lines.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), stored);
    lines.enter(editor);
    EXPECT_EQ(lines.grid->CellValue(2, Name).toString(), stored);
}

}  // namespace
