#include <gtest/gtest.h>

#include <QBuffer>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "CatalogueFixture.h"
#include "Database.h"
#include "DatabaseError.h"
#include "FullDisk.h"
#include "LostAtStatement.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "ScriptedDialogs.h"
#include "SearchBox.h"
#include "ProportionalPicture.h"
#include "SelCpml.h"
#include "SqlCommand.h"
#include "ListGridView.h"
#include "VSFlexGrid.h"
#include "cTreeView.h"
#include "clsCpml.h"
#include "colCpml.h"

namespace {

struct ListCase
{
    const char* kind;       // parameter 对应科目编号; null: not given
    const char* node;       // the tree node selected
    bool cancelled;         // 已取消产品(&C)
    const char* search;     // typed into the search box with 过滤(&F) ticked; null: none
    const char* expected;   // the codes the list shows, in its order
};

QString shownCodes(SelCpml& picker)
{
    QStringList codes;
    VSFlexGrid* grid = picker.grid();
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (!grid->RowHidden(row))
            codes << grid->TextMatrix(row, SelCpml::ColCode);
    }
    return codes.join(QLatin1Char(' '));
}

}  // namespace

class SelCpmlChoiceTest : public CatalogueFixture
{
};

// Every value of the list's query is bound: the kinds a caller names, the category, the in-use
// flag; a kind text that tries to widen the statement names no kind and lists nothing.
TEST_P(SelCpmlChoiceTest, TheListFollowsKindCategoryStateAndSearch)
{
    const ListCase cases[] = {
        {nullptr, "k", false, nullptr, "P001 P002 P004"},
        {nullptr, "01k", false, nullptr, "P001 P002"},
        {nullptr, "0101k", true, nullptr, "P001 P003"},
        {"5001", "k", false, nullptr, "X001"},
        {"5001','5301", "k", false, nullptr, "F001 X001"},
        // Only the kinds named in it count; the rest of the text stays text.
        {"5051') or ('1'='1", "k", false, nullptr, "P001 P002 P004"},
        {"5001 or 1=1", "k", false, nullptr, "X001"},
        {nullptr, "k", false, "scp", "P002"},
        {nullptr, "k", false, "火花", "P004"},
        // A "%" typed joins neighbouring search fields: the code, then the mnemonic.
        {nullptr, "k", false, "p001%jy", "P001"},
        {nullptr, "k", false, "p002%jy", ""},
        {nullptr, "k", false, "", "P001 P002 P004"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind ? c.kind : "-") + " " + c.node + " " + (c.search ? c.search : "-"));
        SelCpml picker;
        ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
        if (c.kind)
            picker.Parameters()->Item(QStringLiteral("对应科目编号"))->setValue(QString::fromUtf8(c.kind));
        ASSERT_TRUE(picker.Refresh());
        if (c.cancelled)
            picker.findChild<QCheckBox*>(QStringLiteral("Chk"))->setChecked(true);
        QTreeWidgetItem* node = picker.treeView()->nodeByKey(QString::fromUtf8(c.node));
        ASSERT_NE(node, nullptr);
        picker.tree()->setCurrentItem(node);
        picker.treeView()->ReSelectItem(node);
        if (c.search)
            picker.search(QString::fromUtf8(c.search));
        EXPECT_EQ(shownCodes(picker), QString::fromUtf8(c.expected));
        EXPECT_TRUE(db().Errors().isEmpty());
    }
}

// With 过滤(&F) cleared a search hides nothing, not even what an earlier filter hid, and makes
// the first match the current row.
TEST_P(SelCpmlChoiceTest, WithoutTheFilterASearchMovesToTheFirstMatch)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    ASSERT_TRUE(picker.Refresh());
    picker.search(QStringLiteral("火花"));
    ASSERT_EQ(shownCodes(picker), QStringLiteral("P004"));
    picker.findChild<QCheckBox*>(QStringLiteral("Check"))->setChecked(false);
    picker.search(QStringLiteral("scp"));
    EXPECT_EQ(shownCodes(picker), QStringLiteral("P001 P002 P004"));
    VSFlexGrid* grid = picker.grid();
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SelCpml::ColCode), QStringLiteral("P002"));
}

// A filtering search reads only the products it finds, not the whole catalogue before looking;
// an emptied text and a search without the filter read every product again.
TEST_P(SelCpmlChoiceTest, AFilteringSearchReadsOnlyTheProductsItFinds)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    ASSERT_TRUE(picker.Refresh());
    VSFlexGrid* grid = picker.grid();
    const int every = grid->Rows() - grid->FixedRows();
    ASSERT_EQ(every, 3);
    const struct
    {
        const char* text;
        const char* shown;
        int read;
    } steps[] = {{"scp", "P002", 1}, {"p001%jy", "P001", 1}, {"火花", "P004", 1}, {"nothing like it", "", 0}, {"", "P001 P002 P004", 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        picker.search(QString::fromUtf8(step.text));
        EXPECT_EQ(shownCodes(picker), QString::fromUtf8(step.shown));
        EXPECT_EQ(grid->Rows() - grid->FixedRows(), step.read);
    }
    // Emptying the box brings back every product.
    picker.searchBox()->editor()->setText(QStringLiteral("scp"));
    picker.search(QStringLiteral("scp"));
    ASSERT_EQ(grid->Rows() - grid->FixedRows(), 1);
    picker.searchBox()->editor()->clear();
    EXPECT_EQ(grid->Rows() - grid->FixedRows(), every);
    EXPECT_EQ(shownCodes(picker), QStringLiteral("P001 P002 P004"));
    picker.search(QStringLiteral("scp"));
    picker.findChild<QCheckBox*>(QStringLiteral("Check"))->setChecked(false);
    EXPECT_EQ(grid->Rows() - grid->FixedRows(), every);
    EXPECT_EQ(shownCodes(picker), QStringLiteral("P001 P002 P004"));
    EXPECT_TRUE(db().Errors().isEmpty());
}

// Texts no product holds, however long or odd, find nothing and show nothing but that: no
// statement error (the file database takes no LIKE pattern past 50 000 bytes), and a NUL is
// searched for as typed, never dropped to match every product.
TEST_P(SelCpmlChoiceTest, HostileSearchTextsFindNothingWithoutAnError)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    ASSERT_TRUE(picker.Refresh());
    const QString texts[] = {
        QString(80000, u'x'),
        QString(30000, u'%'),
        QString(20000, u'火'),
        QString(QChar(0)),
        QStringLiteral("火") + QChar(0) + QStringLiteral("花"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.size());
        picker.search(text);
        EXPECT_EQ(shownCodes(picker), QString());
        EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join(u'|').left(300).toStdString();
        picker.search(QString());
        EXPECT_EQ(shownCodes(picker), QStringLiteral("P001 P002 P004"));
    }
}

// A NUL typed as a product's code is no code: the look-up finds nothing, where the server would
// have dropped the NUL and found the first product without a barcode.
TEST_P(SelCpmlChoiceTest, ATypedNulFindsNoProduct)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    for (const QString& typed : {QString(QChar(0)), QStringLiteral("P001") + QChar(0)}) {
        QString code = QStringLiteral("x");
        QString name = QStringLiteral("x");
        EXPECT_FALSE(picker.Validate(QString(), QString(), QString(), typed, code, name));
        EXPECT_EQ(code, QString());
        EXPECT_EQ(qobject_cast<colCpml*>(picker.Objects())->Count(), 0);
    }
}

TEST_P(SelCpmlChoiceTest, SelectedRowsBecomeOneRecordEachKeyedByTheirId)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    ASSERT_TRUE(picker.Refresh());
    EXPECT_EQ(picker.loads(), 1) << "opening reads the list once";
    VSFlexGrid* grid = picker.grid();
    ASSERT_EQ(grid->Rows() - grid->FixedRows(), 3);
    grid->setIsSelected(1, true);
    grid->setIsSelected(3, true);
    QSignalSpy selected(&picker, &SelCpml::DoSelect);
    picker.choose();
    EXPECT_EQ(selected.count(), 1);
    auto* products = qobject_cast<colCpml*>(picker.Objects());
    ASSERT_NE(products, nullptr);
    ASSERT_EQ(products->Count(), 2);
    clsCpml* first = products->record(QStringLiteral("11"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->s物品名称(), QStringLiteral("机油滤芯"));
    EXPECT_EQ(first->s规格(), QStringLiteral("S-P001"));
    EXPECT_EQ(first->n_s产品类别(), QStringLiteral("发动机"));
    EXPECT_TRUE(first->Change());
    EXPECT_NE(products->record(QStringLiteral("16")), nullptr);
    EXPECT_EQ(picker.Value().toInt(), 11);
    EXPECT_EQ(picker.Text(), QStringLiteral("P001"));

    // One row at a time: the current row, or nothing on an empty list.
    const int loads = picker.loads();
    picker.Parameters()->Item(QStringLiteral("single"))->setValue(1);
    picker.Refresh();
    EXPECT_EQ(picker.loads(), loads) << "the same kind is not loaded again";
    grid->setRow(2);
    picker.choose();
    products = qobject_cast<colCpml*>(picker.Objects());
    ASSERT_EQ(products->Count(), 1);
    EXPECT_EQ(products->record(1)->l产品ID(), 12);

    picker.button(SelCpml::CmdCancel)->click();
    EXPECT_EQ(qobject_cast<colCpml*>(picker.Objects())->Count(), 0);
    EXPECT_EQ(picker.Text(), QStringLiteral("P002"));
}

struct TypedCase
{
    const char* typed;
    const char* kind;
    const char* code;  // Value: the product id as text, empty when nothing was found
};

TEST_P(SelCpmlChoiceTest, TypedTextIsLookedUpBoundByCodeNameMnemonicOrBarcode)
{
    const TypedCase cases[] = {
        {"P001", nullptr, "11"},  {"刹车片", nullptr, "12"}, {"JYLX", nullptr, "11"},   {"6904", nullptr, "16"},
        {"P003", nullptr, "13"},  {"X001", nullptr, ""},    {"X001", "5001", "14"},    {"F001", "5001','5301", "15"},
        {"P001' OR '1'='1", nullptr, ""},
        // Letters are found whatever their case.
        {"jylx", nullptr, "11"},  {"p002", nullptr, "12"},
    };
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    for (const TypedCase& c : cases) {
        picker.Parameters()->Clear();
        if (c.kind)
            picker.Parameters()->Item(QStringLiteral("对应科目编号"))->setValue(QString::fromUtf8(c.kind));
        QString code = QStringLiteral("x");
        QString name = QStringLiteral("x");
        EXPECT_FALSE(picker.Validate(QString(), QString(), QString(), QString::fromUtf8(c.typed), code, name));
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.typed;
        auto* products = qobject_cast<colCpml*>(picker.Objects());
        ASSERT_NE(products, nullptr);
        EXPECT_EQ(products->Count(), *c.code ? 1 : 0) << c.typed;
        EXPECT_TRUE(db().Errors().isEmpty()) << c.typed;
    }
}

// The preview decodes the stored bytes as an image itself; bytes that are no image, whatever
// their file name, show the placeholder and are never handed on.
TEST_P(SelCpmlChoiceTest, TheButtonsStayWhereTheyAreWhenTheCountGrows)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    auto* ok = picker.findChild<QPushButton*>(QStringLiteral("Cmd(0)"));
    auto* count = picker.findChild<QLabel*>(QStringLiteral("LblCount"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(count, nullptr);
    const QRect before = ok->geometry();
    count->setText(QStringLiteral("共:12345条，已选中12345条"));
    picker.layout()->activate();
    EXPECT_EQ(ok->geometry(), before);
    EXPECT_GE(count->width(), count->sizeHint().width()) << "the whole count is shown";
}

TEST_P(SelCpmlChoiceTest, ThePreviewShowsOnlyStoredImages)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto attach = [&](qint64 product, const QString& name, const QByteArray& bytes) {
        db().Command(QStringLiteral("INSERT INTO pubattach (progID, ID, style, fileName, fileSize, isCompress, contents)"
                                    " VALUES (200020, :id, 1, :name, :size, 0, :bytes)"))
            .bind(QStringLiteral("id"), product)
            .bind(QStringLiteral("name"), name)
            .bind(QStringLiteral("size"), int(bytes.size()))
            .bind(QStringLiteral("bytes"), bytes)
            .Execute();
        ASSERT_TRUE(db().Errors().isEmpty()) << db().Errors().Description().toStdString();
    };
    attach(11, QStringLiteral("..\\..\\滤芯.png"), png);
    attach(12, QStringLiteral("run.bat"), QByteArray("@echo off\r\nformat c:\r\n"));
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    EXPECT_TRUE(picker.showProductPicture(11));
    EXPECT_EQ(picker.picture()->picture().size(), QSize(8, 6));
    // Shown as large as the box allows, never stretched out of its proportions.
    QLabel* shown = picker.picture();
    picker.resize(800, 500);
    picker.show();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_FALSE(shown->hasScaledContents());
    const QSize drawn = shown->pixmap().size();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 8.0 / 6.0, 0.05);
    EXPECT_TRUE(drawn.width() == shown->contentsRect().width() || drawn.height() == shown->contentsRect().height());
    EXPECT_FALSE(picker.showProductPicture(12));
    EXPECT_FALSE(picker.showProductPicture(16));
    EXPECT_FALSE(picker.showProductPicture(0));
}

// The picker lives on between look-ups: each time it is shown it lists the products as they are
// then, and 刷新 keeps the text in the search box applied to the rows it reads.
TEST_P(SelCpmlChoiceTest, ShownRowsAreCurrentAndRefreshKeepsTheSearch)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    ASSERT_TRUE(picker.Refresh());
    picker.show();
    EXPECT_EQ(picker.loads(), 1) << "opening reads the list once";
    EXPECT_EQ(shownCodes(picker), QStringLiteral("P001 P002 P004"));
    picker.hide();

    addProduct(17, 2, QStringLiteral("P005"), QStringLiteral("空气滤芯"), QStringLiteral("KQLX"), QString());
    ASSERT_TRUE(picker.Refresh());
    picker.show();
    EXPECT_EQ(shownCodes(picker), QStringLiteral("P001 P002 P004 P005"));

    picker.searchBox()->editor()->setText(QStringLiteral("lx"));
    picker.search(QStringLiteral("lx"));
    ASSERT_EQ(shownCodes(picker), QStringLiteral("P001 P005"));
    addProduct(18, 3, QStringLiteral("P006"), QStringLiteral("刹车油"), QStringLiteral("SCY"), QString());
    addProduct(19, 3, QStringLiteral("P007"), QStringLiteral("变速箱滤芯"), QStringLiteral("BSXLX"), QString());
    picker.button(SelCpml::CmdRefresh)->click();
    EXPECT_EQ(shownCodes(picker), QStringLiteral("P001 P005 P007"));
    picker.hide();
}

// Down in the search box goes into the list onto the first row the filter left; Enter there
// chooses the row the text just typed finds, before the search's pause has run out.
TEST_P(SelCpmlChoiceTest, KeysOfTheSearchBox)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    picker.Parameters()->Item(QStringLiteral("single"))->setValue(1);
    ASSERT_TRUE(picker.Refresh());
    picker.show();
    QApplication::setActiveWindow(&picker);
    QLineEdit* editor = picker.searchBox()->editor();
    editor->setFocus();
    VSFlexGrid* grid = picker.grid();

    editor->setText(QStringLiteral("scp"));
    picker.search(QStringLiteral("scp"));
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SelCpml::ColCode), QStringLiteral("P002"));
    EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));

    editor->setFocus();
    editor->setText(QStringLiteral("hhs"));
    QSignalSpy selected(&picker, &SelCpml::DoSelect);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(picker.Text(), QStringLiteral("P004"));
    picker.hide();
}

// Where several rows can be chosen (a repair order's lines), the keys pick as a click and 确定 do:
// Up and Down, in the search box or in the list, move the current row and tick nothing; Enter with
// no row ticked takes the row in front (the one row a search left, or the row the keys went to),
// and with rows ticked takes those rows, every one the clerk ticked with the mouse.
TEST_P(SelCpmlChoiceTest, TheKeysPickWhereSeveralRowsCanBeChosen)
{
    enum Step { SearchBoxDown, SearchBoxUp, ListDown, ListUp, TickWithCtrl, Enter };
    struct Case
    {
        const char* name;
        const char* typed;  // searched before the keys; null: the whole list
        QList<std::pair<Step, int>> steps;  // TickWithCtrl: the data row (1 the first)
        const char* chosen;
        int currentRow;  // the data row the keys left current (1 the first); 0: not looked at
    };
    const Case cases[] = {
        {"typed, one row left, Enter", "scp", {{Enter, 0}}, "P002", 0},
        {"Down from the search box, Enter", "p00", {{SearchBoxDown, 0}, {Enter, 0}}, "P001", 1},
        {"Down, Down and Up in the list, Enter", "p00",
         {{SearchBoxDown, 0}, {ListDown, 0}, {ListDown, 0}, {ListUp, 0}, {Enter, 0}}, "P002", 2},
        {"ticked with the mouse, then Down and Up, Enter", nullptr,
         {{TickWithCtrl, 1}, {TickWithCtrl, 3}, {ListDown, 0}, {ListUp, 0}, {ListDown, 0}, {SearchBoxDown, 0},
          {SearchBoxUp, 0}, {ListDown, 0}, {Enter, 0}},
         "P001 P004", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelCpml picker;
        ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
        ASSERT_TRUE(picker.Refresh());
        picker.resize(900, 600);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QApplication::setActiveWindow(&picker);
        QLineEdit* editor = picker.searchBox()->editor();
        VSFlexGrid* grid = picker.grid();
        auto* view = grid->findChild<ListGridView*>();
        ASSERT_TRUE(view);
        QSignalSpy selected(&picker, &SelCpml::DoSelect);
        editor->setFocus();
        if (c.typed) {
            editor->setText(QString::fromUtf8(c.typed));
            picker.search(QString::fromUtf8(c.typed));
        }
        for (const auto& [step, row] : c.steps) {
            switch (step) {
            case SearchBoxDown:
            case SearchBoxUp:
                editor->setFocus();
                QTest::keyClick(editor, step == SearchBoxDown ? Qt::Key_Down : Qt::Key_Up);
                break;
            case ListDown:
            case ListUp:
                view->setFocus();
                QTest::keyClick(view, step == ListDown ? Qt::Key_Down : Qt::Key_Up);
                break;
            case TickWithCtrl: {
                const QRect cell = view->cellRect(grid->FixedRows() + row - 1, SelCpml::ColCode);
                ASSERT_TRUE(cell.isValid()) << "row " << row << " is not in sight";
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
                break;
            }
            case Enter:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                break;
            }
        }
        ASSERT_EQ(selected.count(), 1);
        QStringList codes;
        auto* products = qobject_cast<colCpml*>(picker.Objects());
        for (int i = 1; products && i <= products->Count(); ++i)
            codes << products->record(i)->s物品编码();
        EXPECT_EQ(codes.join(QLatin1Char(' ')), QString::fromUtf8(c.chosen));
        if (c.currentRow > 0) {
            EXPECT_EQ(grid->Row(), grid->FixedRows() + c.currentRow - 1);
        }
        picker.hide();
    }
}

// GARAGEDESK_SCREENSHOT_DIR names a folder (run under a real display server such as Xvfb): the
// picker after "lx" was typed, in small letters.
TEST_P(SelCpmlChoiceTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    ASSERT_TRUE(picker.Refresh());
    picker.resize(760, 460);
    picker.show();
    picker.searchBox()->editor()->setText(QStringLiteral("lx"));
    picker.search(QStringLiteral("lx"));
    EXPECT_TRUE(picker.grab().save(folder + QStringLiteral("/product-picker-typed.png")));
}

GD_INSTANTIATE_DB_TEST(SelCpmlChoiceTest);

// The product picker when the database goes away under it: on the server its session ends (a
// restart, an administrator), on the file database a read of the file fails.
class SelCpmlLostDatabaseTest : public OverFullDisk<CatalogueFixture>
{
};

// A code typed while the database is away is told as the database's trouble, once, where the
// line took it as not found and the clerk read that the code typed was wrong; typed again, it is
// found.
TEST_P(SelCpmlLostDatabaseTest, ATypedCodeWhoseReadFailsIsToldAndTypedAgainIsFound)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    ScriptedDialogs dialogs;
    QString code;
    QString name;
    {
        LostAtStatement lost(*system().Database(), testDb().settings(), m_disk.get(), 1);
        picker.Validate(QString(), QString(), QString(), QStringLiteral("P001"), code, name);
        ASSERT_EQ(lost.problem(), QString());
    }
    EXPECT_EQ(code, QString());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{LostAtStatement::words(isPg(), DatabaseError::Work::Reading)});
    picker.Validate(QString(), QString(), QString(), QStringLiteral("P001"), code, name);
    EXPECT_EQ(code, QStringLiteral("11"));
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

// An opening whose read of the clerk's rights on the product card fails is told in the database's
// words, where the picker came up without 新增 and 编辑 and nothing said why; the list is read
// all the same, and the next opening offers both buttons again.
TEST_P(SelCpmlLostDatabaseTest, ARightsReadThatFailsIsToldAndTheNextOpeningOffersNewAndEdit)
{
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    ScriptedDialogs dialogs;
    {
        LostAtStatement lost(*system().Database(), testDb().settings(), m_disk.get(), QStringLiteral("su_rights"));
        picker.Refresh();
        ASSERT_EQ(lost.problem(), QString());
    }
    EXPECT_EQ(dialogs.messageTexts(), QStringList{LostAtStatement::words(isPg(), DatabaseError::Work::Reading)});
    EXPECT_FALSE(shownCodes(picker).isEmpty());
    picker.Refresh();
    for (const SelCpml::Button button : {SelCpml::CmdNew, SelCpml::CmdEdit})
        EXPECT_FALSE(picker.findChild<QPushButton*>(QStringLiteral("Cmd(%1)").arg(button))->isHidden()) << button;
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

GD_INSTANTIATE_DB_TEST(SelCpmlLostDatabaseTest);
