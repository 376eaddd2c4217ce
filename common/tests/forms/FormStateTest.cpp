/*
 * Builds a form full of widgets, writes its state to a settings file, restores it into a second
 * form built the same way and compares the two. ListForm supplies the widgets at their design
 * values, changeEverything moves them away from those values, and FormStateTest supplies a file
 * path in a temporary folder. The order matters: the change has to come before the save, and the
 * restore has to go into a fresh form, or equal values would prove nothing. The remaining tests
 * cover control keys, the narrower report and card variants, plain settings, and how the path of a
 * layout file is built.
 */
#include "FormState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ControlNames.h"
#include "IniFile.h"
#include "LayoutFile.h"
#include "SearchBox.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// A list form with one control of every kind the state routines know, one of them inside a
// frame and one named in Chinese.
struct ListForm
{
    ListForm()
    {
        search = make<SearchBox>("SearchBox1");
        box = make<jqTxt_S>("jqTxt(3)");
        find = make<QCheckBox>("ChkFind");
        text = make<QLineEdit>("Text1");
        combo = make<QComboBox>("Combo1");
        // The combo has no items, so its text can live in the edit field alone, and setEditText
        // has no effect on a combo that is not editable.
        combo->setEditable(true);
        option = make<QRadioButton>("Opt(2)");
        // Radio buttons under one parent exclude each other. With Opt(1) checked first, checking
        // Opt(2) in changeEverything clears this one, so a restore has to move the choice rather
        // than just set it.
        make<QRadioButton>("Opt(1)")->setChecked(true);
        date = make<QDateEdit>("DTPicker1");
        date->setDate(QDate(2024, 1, 1));
        grid = make<VSFlexGrid>("Vs");
        grid->setCols(3);
        tree = make<QTreeWidget>("TreeView1");
        auto* root = new QTreeWidgetItem(tree, QStringList(QStringLiteral("全部")));
        new QTreeWidgetItem(root, QStringList(QStringLiteral("Audi")));
        new QTreeWidgetItem(root, QStringList(QStringLiteral("大众")));
        // The root starts as the current item, so a restored 大众 can be told from a tree that
        // nobody touched.
        tree->setCurrentItem(root);
        list = make<QListWidget>("ListView1");
        list->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
        lines = make<jqGrid>("jqGrid1");
        lines->setFormatString(QStringLiteral("名称|数量|单价"));
        make<QLabel>("Label1")->setText(QStringLiteral("车牌号"));
        auto* frame = make<QGroupBox>("Frame1");
        // Parented to the frame instead of the form, which is why make is not used here: a search
        // that looked at the form's direct children alone would miss this check box.
        owner = new QCheckBox(frame);
        owner->setObjectName(QStringLiteral("Chk车主"));
    }

    // The form becomes the parent and thereby the owner of the new control. The name is decoded as
    // UTF-8 because the tests look controls up by names that may hold Chinese characters.
    template <class T> T* make(const char* name)
    {
        auto* control = new T(&form);
        control->setObjectName(QString::fromUtf8(name));
        return control;
    }

    // Call this before saving. Two of the texts carry spaces at their ends on purpose: the round
    // trip expects them in the file without those spaces.
    void changeEverything()
    {
        box->setValue(QStringLiteral("12"));
        box->setText(QStringLiteral("京A12345 "));
        find->setChecked(true);
        text->setText(QStringLiteral(" 机油 "));
        combo->setEditText(QStringLiteral("金卡"));
        option->setChecked(true);
        date->setDate(QDate(2024, 3, 15));
        grid->setColWidth(1, 2345);
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        list->setCurrentRow(2);
        lines->setColWidth(1, 1800);
        owner->setChecked(true);
    }

    // As the ancestor of every control, the form deletes them all when it is destroyed; the
    // pointers below merely refer to them and must not be deleted.
    QWidget form;
    SearchBox* search;
    jqTxt_S* box;
    QCheckBox* find;
    QLineEdit* text;
    QComboBox* combo;
    QRadioButton* option;
    QDateEdit* date;
    VSFlexGrid* grid;
    QTreeWidget* tree;
    QListWidget* list;
    jqGrid* lines;
    QCheckBox* owner;
};

// GoogleTest makes a new fixture object for each test, so no test sees a file that another one
// wrote.
class FormStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a path
        // in a folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        // This is just a path. The file comes into being with the first save or write of a test.
        file = dir.filePath(QStringLiteral("oEdit200021.txt"));
    }
    QTemporaryDir dir;
    QString file;
};

// A key is the control's kind, an underscore and its name, with an index in brackets turned into a
// suffix: jqTxt(3) gives index 3 and JQTXT_S_jqTxt_3. A name without brackets, like a null
// control, has index -1.
TEST(ControlNames, IndexTypeAndKeyOfControls)
{
    ListForm f;
    EXPECT_EQ(GetControlIndex(f.box), 3);
    EXPECT_EQ(GetControlIndex(f.find), -1);
    EXPECT_EQ(GetControlIndex(nullptr), -1);
    EXPECT_EQ(ControlStateKey(f.box), QStringLiteral("JQTXT_S_jqTxt_3"));
    EXPECT_EQ(ControlStateKey(f.find), QStringLiteral("CHECKBOX_ChkFind"));
    EXPECT_EQ(ControlStateKey(f.option), QStringLiteral("OPTIONBUTTON_Opt_2"));
    EXPECT_EQ(ControlStateKey(f.search), QStringLiteral("SEARCHBOX_SearchBox1"));
    EXPECT_EQ(ControlStateKey(f.date), QStringLiteral("DTPICKER_DTPicker1"));
    EXPECT_EQ(ControlStateKey(f.owner), QStringLiteral("CHECKBOX_Chk车主"));
    // The frame's check box is a control of the form; the parts of a grid are not.
    const QWidgetList controls = FormControls(&f.form);
    EXPECT_TRUE(controls.contains(f.owner));
    // Counted rather than just looked up, so that a control listed twice would fail as well.
    EXPECT_EQ(controls.count(f.grid), 1);
    for (QWidget* control : controls)
        EXPECT_TRUE(control->parentWidget() == &f.form || control->parentWidget()->objectName() == QLatin1String("Frame1"))
            << control->objectName().toStdString();
}

TEST_F(FormStateTest, StateRoundTripsThroughTheLayoutFile)
{
    ListForm saved;
    saved.changeEverything();
    SaveFormState(file, &saved.form, false);

    EXPECT_EQ(ReadSetting(file, QStringLiteral("Form"), QStringLiteral("JQTXT_S_jqTxt_3_Value")), QStringLiteral("12"));
    // Set as "京A12345 " with a space at the end; the stored text has lost it.
    EXPECT_EQ(ReadSetting(file, QStringLiteral("Form"), QStringLiteral("JQTXT_S_jqTxt_3_Text")), QStringLiteral("京A12345"));
    EXPECT_EQ(ReadSetting(file, QStringLiteral("Form"), QStringLiteral("CHECKBOX_Chk车主")), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(file, QStringLiteral("Form"), QStringLiteral("TEXTBOX_Text1")), QStringLiteral("机油"));
    EXPECT_EQ(ReadSetting(file, QStringLiteral("Form"), QStringLiteral("DTPICKER_DTPicker1")), QStringLiteral("2024-03-15"));
    // The file counts list rows from one: current row 2 is stored as 3 and comes back as 2 below.
    EXPECT_EQ(ReadSetting(file, QStringLiteral("Form"), QStringLiteral("LISTVIEW_ListView1")), QStringLiteral("3"));
    EXPECT_EQ(ReadSetting(file, QStringLiteral("Form"), QStringLiteral("JQGRID_jqGrid1_Col1")), QStringLiteral("1800"));
    // The widths of this grid go to a section of their own, while those of the jqGrid above stay
    // among the control keys in Form.
    EXPECT_EQ(ReadSetting(file, QStringLiteral("VsColWidth"), QStringLiteral("VsCol1")), QStringLiteral("2345"));
    // Asks for the key itself, since reading it would give an empty string for a missing key and
    // an empty value alike.
    EXPECT_FALSE(IniFile(file).hasKey(QStringLiteral("Form"), QStringLiteral("LABEL_Label1")));

    ListForm restored;
    RestoreFormState(file, &restored.form, true, nullptr);
    EXPECT_EQ(restored.box->Value().toString(), QStringLiteral("12"));
    EXPECT_EQ(restored.box->Text(), QStringLiteral("京A12345"));
    EXPECT_TRUE(restored.find->isChecked());
    EXPECT_EQ(restored.text->text(), QStringLiteral("机油"));
    EXPECT_EQ(restored.combo->currentText(), QStringLiteral("金卡"));
    EXPECT_TRUE(restored.option->isChecked());
    EXPECT_EQ(restored.date->date(), QDate(2024, 3, 15));
    EXPECT_EQ(restored.grid->ColWidth(1), 2345);
    // Fatal on purpose, because the next line dereferences the current item.
    ASSERT_TRUE(restored.tree->currentItem());
    EXPECT_EQ(restored.tree->currentItem()->text(0), QStringLiteral("大众"));
    EXPECT_EQ(restored.list->currentRow(), 2);
    EXPECT_EQ(restored.lines->ColWidth(1), 1800);
    EXPECT_TRUE(restored.owner->isChecked());
}

TEST_F(FormStateTest, MissingFileLeavesEveryControlAsItIs)
{
    ListForm form;
    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    RestoreFormState(missing, &form.form, true, nullptr);
    EXPECT_EQ(form.date->date(), QDate(2024, 1, 1));
    EXPECT_EQ(form.tree->currentItem()->text(0), QStringLiteral("全部"));
    EXPECT_FALSE(form.find->isChecked());
    // QListWidget reports -1 when no row is current, which is how the constructor left the list.
    EXPECT_EQ(form.list->currentRow(), -1);
}

// The saved form had 大众 and the third row selected, yet the report form stays on its root and
// without a current row. The check box does arrive, which shows that the restore ran at all.
TEST_F(FormStateTest, ReportStateReadsTreeAndListButKeepsThem)
{
    ListForm saved;
    saved.changeEverything();
    SaveReportState(file, &saved.form, false);
    ListForm report;
    RestoreReportState(file, &report.form, true, nullptr);
    EXPECT_EQ(report.tree->currentItem()->text(0), QStringLiteral("全部"));
    EXPECT_EQ(report.list->currentRow(), -1);
    EXPECT_TRUE(report.find->isChecked());
}

TEST_F(FormStateTest, CardsKeepOnlyTheirLineGridWidths)
{
    ListForm card;
    card.changeEverything();
    SaveCardGridWidths(file, &card.form);
    const IniFile ini(file);
    // The whole key list is compared, so any other control's key in the section would fail here.
    // The three keys are the three columns of the format string 名称|数量|单价.
    EXPECT_EQ(ini.keyNames(QStringLiteral("Form")),
              QStringList({QStringLiteral("JQGRID_jqGrid1_Col0"), QStringLiteral("JQGRID_jqGrid1_Col1"),
                           QStringLiteral("JQGRID_jqGrid1_Col2")}));
    EXPECT_EQ(ini.sectionNames(), QStringList(QStringLiteral("Form")));

    // A width that is no number collapses its column; a missing one keeps the column's own.
    WriteSetting(file, QStringLiteral("Form"), QStringLiteral("JQGRID_jqGrid1_Col2"), QStringLiteral("宽"));
    ListForm other;
    other.lines->setColWidth(0, 999);
    WriteSetting(file, QStringLiteral("Form"), QStringLiteral("JQGRID_jqGrid1_Col0"), QString());
    IniFile edit(file);
    // Deleting turns the empty value just written into a missing key, the case in which column 0
    // keeps its 999.
    edit.deleteKey(QStringLiteral("Form"), QStringLiteral("JQGRID_jqGrid1_Col0"));
    edit.save();
    RestoreCardGridWidths(file, &other.form);
    EXPECT_EQ(other.lines->ColWidth(0), 999);
    EXPECT_EQ(other.lines->ColWidth(1), 1800);
    EXPECT_EQ(other.lines->ColWidth(2), 0);
    // The card was saved with this box checked, but card files carry no control state to restore.
    EXPECT_FALSE(other.find->isChecked());
}

TEST_F(FormStateTest, SettingsRoundTripWithChineseSectionsAndKeys)
{
    // Nothing has been written yet, so the read falls back to the default passed as its last
    // argument.
    EXPECT_EQ(ReadSetting(file, QStringLiteral("产品卡片"), QStringLiteral("显示记录"), QStringLiteral("默认")),
              QStringLiteral("默认"));
    ASSERT_TRUE(WriteSetting(file, QStringLiteral("产品卡片"), QStringLiteral("显示记录"), QStringLiteral("200")));
    ASSERT_TRUE(WriteSetting(file, QStringLiteral("产品卡片"), QStringLiteral("自动编码"), QStringLiteral("是")));
    EXPECT_EQ(ReadSetting(file, QStringLiteral("产品卡片"), QStringLiteral("显示记录")), QStringLiteral("200"));
    EXPECT_EQ(ReadSetting(file, QStringLiteral("产品卡片"), QStringLiteral("自动编码")), QStringLiteral("是"));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Checks the bytes on disk, not just what ReadSetting makes of them: UTF-8 text, no spaces
    // around the equals sign, and a bare line feed. The file is opened without text mode, so a
    // carriage return would show up.
    EXPECT_TRUE(QString::fromUtf8(raw.readAll()).contains(QStringLiteral("[产品卡片]\n显示记录=200")));
}

}  // namespace

#include "AppInfo.h"
#include "SystemObject.h"

namespace {

TEST(LayoutFileName, FolderIsMadeAndNamesStayPlain)
{
    QTemporaryDir programFolder;
    ASSERT_TRUE(programFolder.isValid());
    SystemObject system;
    system.AppInfo()->setAppPath(programFolder.path());
    const QString file = GetLayoutFileName(QStringLiteral("Car200021"), &system);
    EXPECT_EQ(file, programFolder.path() + QStringLiteral("/selfbb/Car200021.txt"));
    EXPECT_TRUE(QDir(programFolder.filePath(QStringLiteral("selfbb"))).exists());
    // Asking for the name creates the folder but not the file, so callers can still tell that no
    // layout was saved.
    EXPECT_FALSE(QFile::exists(file));
    // A name taken from data cannot leave the folder.
    EXPECT_EQ(GetLayoutFileName(QStringLiteral("../../etc/passwd"), &system),
              programFolder.path() + QStringLiteral("/selfbb/passwd.txt"));
    // Without a SystemObject the path is still built.
    EXPECT_EQ(GetLayoutFileName(QStringLiteral("HyJb"), nullptr), QStringLiteral("/selfbb/HyJb.txt"));
}

}  // namespace
