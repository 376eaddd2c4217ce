/*
 * Runs the product card against a seeded account set and checks what it shows, what it stores and
 * what it tells the clerk. A test calls open(), which builds a new card for a category or a
 * product, then fills boxes or clicks buttons. Modal dialogs are answered through a
 * ScriptedDialogs object, which must exist with its answers queued before the action that opens a
 * dialog. Results are read back by SQL, from the card, from the dialog texts and from the messages
 * the RecordingHost collected. setText(), text(), check() and newPart() act on the fixture's
 * current card, so they need an open() before them.
 */
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

#include <sys/stat.h>
#include <zip.h>

#include "../LibraryClasses.h"
#include "AccountSetFixture.h"
#include "BeforeStatement.h"
#include "CPML.h"
#include "CPMLDrawings.h"
#include "CPMLPicture.h"
#include "Database.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "ParameterCollection.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "ZipArchive.h"
#include "SqlCommand.h"
#include "jqTxt_S.h"
#include "Money.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

// The program number the card is opened under. It comes back in the messages the card sends and in
// the progID of the attachments it stores.
constexpr int CpmlCardProgram = 200020;

// A file that cannot be opened reads as empty, so a comparison with expected bytes fails in the
// test and needs no check of its own.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the next file dialog with this file.
void chooseFile(ScriptedDialogs& dialogs, const QString& path)
{
    // The path is captured by value because the handler runs later, when the dialog opens.
    // QFileDialog::accept() is protected; the cast to QDialog reaches it through the public
    // virtual, so the dialog still does its own checks of the file.
    dialogs.onModal([path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}


class CPMLTest : public AccountSetFixture
{
protected:
    // Signs in before a card is opened, because the card checks the user's rights when it edits
    // and deletes. The categories and products follow, and most tests build on their fixed ids.
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        registerLibraryClasses();
        // Parts under 02, repair items under 01, other fees under 03; 0201 and 0202 are leaves.
        addCategory(1, QStringLiteral("01"), QStringLiteral("维修项目"), 0, QStringLiteral("5001"));
        // The fourth argument is the leaf flag: products belong to leaves, so 01, 02 and 03 have
        // 0. The last one is the account code by which the card tells the kinds apart: 5001, 5051
        // and 5301.
        addCategory(2, QStringLiteral("0101"), QStringLiteral("保养项目"), 1, QStringLiteral("5001"));
        addCategory(5, QStringLiteral("02"), QStringLiteral("配件"), 0, QStringLiteral("5051"));
        addCategory(6, QStringLiteral("0201"), QStringLiteral("发动机配件"), 1, QStringLiteral("5051"));
        addCategory(7, QStringLiteral("0202"), QStringLiteral("底盘配件"), 1, QStringLiteral("5051"));
        addCategory(9, QStringLiteral("03"), QStringLiteral("其它费用"), 0, QStringLiteral("5301"));
        addCategory(10, QStringLiteral("0301"), QStringLiteral("外协费用"), 1, QStringLiteral("5301"));
        // Category 6 ends with FD0110, id 12. This is the product that open(6) shows, and the one
        // from which the next code FD0111 is proposed.
        addProduct(11, 6, QStringLiteral("FD0109"), QStringLiteral("机油滤清器"));
        addProduct(12, 6, QStringLiteral("FD0110"), QStringLiteral("空气滤清器"));
        addProduct(21, 2, QStringLiteral("BY001"), QStringLiteral("更换机油"));
    }

    // The level follows from the code, two characters for each step: "02" is level 1 and "0201" is
    // level 2. Codes of an odd length would not fit this rule.
    void addCategory(int id, const QString& code, const QString& name, int leaf, const QString& kind)
    {
        SqlCommand c = db().Command(QStringLiteral(
            "INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 对应科目编号) VALUES (:id, :code, :name, :level, :leaf, :kind)"));
        c.bind(QStringLiteral("id"), id).bind(QStringLiteral("code"), code).bind(QStringLiteral("name"), name)
            .bind(QStringLiteral("level"), int(code.size() / 2)).bind(QStringLiteral("leaf"), leaf)
            .bind(QStringLiteral("kind"), kind);
        ASSERT_EQ(c.Execute(), 1) << db().Errors().Description().toStdString();
    }

    // Products given here have ids chosen by hand and the same retail price of 12.5.
    void addProduct(int id, int category, const QString& code, const QString& name)
    {
        SqlCommand c = db().Command(QStringLiteral(
            "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 参考零售价) VALUES (:id, :cat, :code, :name, 12.5)"));
        c.bind(QStringLiteral("id"), id).bind(QStringLiteral("cat"), category).bind(QStringLiteral("code"), code)
            .bind(QStringLiteral("name"), name);
        ASSERT_EQ(c.Execute(), 1) << db().Errors().Description().toStdString();
        // Moves the id counter to 100, so that a product saved by the card does not get one of the
        // small ids that the tests hand out themselves.
        exec(QStringLiteral("UPDATE xt_ids SET lastid = 100 WHERE tablename = 'pdmcpml'"));
    }

    // Runs a query with its values bound by name and returns the single result. count() turns it
    // into a number, which makes a missing value 0.
    QVariant scalar(const QString& sql, const QVariantMap& values = {})
    {
        SqlCommand c = db().Command(sql);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            c.bind(it.key(), it.value());
        return c.Scalar();
    }
    int count(const QString& sql, const QVariantMap& values = {}) { return scalar(sql, values).toInt(); }

    // Builds a card, gives it the category as the design parameter cplbID and loads it. A product
    // id of 0 means that none was asked for. The card replaces the one before, so a reference from
    // an earlier open() must not be used any more.
    CPML& open(qint64 category = 6, qint64 productId = 0)
    {
        card = std::make_unique<CPML>();
        // The host has to watch the card before Init(), or messages sent while it opens would not
        // be recorded.
        host.watch(card.get());
        ParameterCollection parameters;
        parameters.Add(QStringLiteral("cplbID"), category);
        card->setDesignParameters(&parameters);
        EXPECT_TRUE(card->Init(&system(), CpmlCardProgram, int(productId)));
        card->Refresh();
        return *card;
    }

    // Downloads the card's one drawing into `target` through its list and button, as the clerk does.
    void downloadTheDrawing(CPML& form, ScriptedDialogs& dialogs, const QString& target)
    {
        // The drawing page is worked in edit mode. The list must hold exactly one drawing, and it
        // has to be the current item, because the button acts on the current one. The file
        // dialog's answer is queued before the click, which does not return until the dialog is
        // closed.
        ASSERT_TRUE(form.FileEdit());
        form.showPage(CPML::PageDrawings);
        QTreeWidget* list = form.drawings()->list();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        chooseFile(dialogs, target);
        form.drawings()->findChild<QPushButton*>(QStringLiteral("btn(1)"))->click();
    }

    // These go through `card` and not through a form reference, so after a second open() they read
    // and write the new card.
    void setText(int box, const QString& text) { card->box(box)->setText(text); }
    QString text(int box) const { return card->box(box)->Text(); }
    QCheckBox* check(const char* name) const { return card->findChild<QCheckBox*>(QString::fromLatin1(name)); }

    // Starts a new part in the card's category with the code and name given.
    void newPart(const QString& code, const QString& name)
    {
        // A failure here ends newPart() but not the calling test, which then goes on with the card
        // as it is.
        ASSERT_TRUE(card->FileNew());
        setText(CPML::BoxCode, code);
        setText(CPML::BoxName, name);
    }

    // Writes a small one-coloured picture into the temporary folder and returns its path. The
    // format follows the file name's extension.
    QString picture(const QString& name, QColor colour)
    {
        const QString path = files.filePath(name);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file is closed when the function returns, so its bytes are complete before the card
        // reads them.
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }

    // Opens the drawing page for editing and uploads the file through the open dialog.
    void upload(CPML& form, ScriptedDialogs& dialogs, const QString& path)
    {
        // Edit mode is entered only from viewing. This lets a test upload several files in a row,
        // where a second FileEdit() would meet a card that is already being edited.
        if (form.state() == CardForm::State::Viewing) {
            ASSERT_TRUE(form.FileEdit());
        }
        form.showPage(CPML::PageDrawings);
        chooseFile(dialogs, path);
        form.drawings()->findChild<QPushButton*>(QStringLiteral("btn(0)"))->click();
    }

    // Declared before `card`, so it is destroyed after it: the host is still there for whatever
    // the card sends while it goes.
    RecordingHost host;
    std::unique_ptr<CPML> card;
    QTemporaryDir files;
};

} // namespace

TEST_P(CPMLTest, EachKindShowsItsOwnBoxesAndCaptions)
{
    // `visible` holds the numbers of the boxes that are shown. The kinds also differ in the
    // captions of the same two boxes, which carry leading blanks that belong to the expected text.
    struct Row {
        qint64 category;
        const char* kind;
        QList<int> visible;
        const char* codeCaption;
        const char* priceCaption;
    };
    const Row rows[] = {
        {6, "5051", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}, "配件编码", "零售价格"},
        {2, "5001", {0, 1, 2, 3, 6, 11, 13, 14}, "项目编码", "  修理费"},
        {10, "5301", {0, 1, 2, 6, 11, 14}, "    编码", "    费用"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CPML& form = open(row.category);
        EXPECT_EQ(form.startCategory().kind, QString::fromLatin1(row.kind));
        QList<int> visible;
        for (int box = 0; box < CPML::BoxCount; ++box) {
            // The card itself is never shown in this test, so isVisible() would be false for all
            // the boxes. isHidden() tells whether a box was hidden on purpose.
            if (!form.box(box)->isHidden())
                visible << box;
        }
        EXPECT_EQ(visible, row.visible);
        EXPECT_EQ(form.box(CPML::BoxCode)->Caption(), QString::fromUtf8(row.codeCaption));
        EXPECT_EQ(form.box(CPML::BoxPrice)->Caption(), QString::fromUtf8(row.priceCaption));
    }
    // A parent starts in its first leaf, an unknown category in the catalogue's first leaf.
    EXPECT_EQ(open(5).startCategory().id, 6);
    // Category 999 does not exist. In the order of the codes 01 is no leaf and 0101 is, so the
    // start is id 2.
    EXPECT_EQ(open(999).startCategory().id, 2);
}

// Opened from a category, the card first shows that category's last product, none for a category
// without products (the kind's last product is another category's); its moves then go over the
// whole kind. Opened for a product, it shows that product.
TEST_P(CPMLTest, OpenedFromACategoryTheCardShowsNoProductOfAnother)
{
    // The third part makes the position tell the two ranges apart: 3/3 when opened from category
    // 6, and 1/3 after moving to the first product of the kind.
    addProduct(13, 6, QStringLiteral("FD0111"), QStringLiteral("燃油滤清器"));
    const struct
    {
        qint64 category;
        qint64 product;
        int shown;
        const char* name;
        const char* position;
    } cases[] = {
        {7, 0, 0, "", "记录：0/0"},
        {6, 0, 13, "燃油滤清器", "记录：3/3"},
        {7, 11, 11, "机油滤清器", "记录：1/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << ", product " << c.product);
        CPML& form = open(c.category, c.product);
        // Category 7 has no products, so the first case shows id 0 and an empty name. The third
        // case asks for product 11 in category 7: the product wins, although it belongs to
        // category 6.
        EXPECT_EQ(form.GetID(), c.shown);
        EXPECT_EQ(text(CPML::BoxName), QString::fromUtf8(c.name));
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QString::fromUtf8(c.position));
        // Moving to the top leaves the opening range: all three cases end on product 11 of 3, also
        // the one that began with 0/0.
        ASSERT_TRUE(form.RecordTop());
        EXPECT_EQ(form.GetID(), 11) << "the kind's first product";
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("记录：1/3"));
    }
    // A new product of the empty category starts in it.
    CPML& form = open(7);
    ASSERT_TRUE(form.FileNew());
    EXPECT_EQ(text(CPML::BoxCategory), QStringLiteral("底盘配件"));
}

TEST_P(CPMLTest, NewProductIsProposedTheNextCodeSavedEditedAndDeleted)
{
    CPML& form = open(6);
    EXPECT_EQ(text(CPML::BoxName), QStringLiteral("空气滤清器"));  // Refresh shows the last of the kind
    ASSERT_TRUE(form.FileNew());
    EXPECT_EQ(text(CPML::BoxCategory), QStringLiteral("发动机配件"));
    // The proposal counts on from the highest code of the category, FD0110. The code box is left
    // as proposed, so the save stores this code.
    EXPECT_EQ(text(CPML::BoxCode), QStringLiteral("FD0111"));
    // The quotation marks in the name have to arrive in the table unchanged, which they do when
    // the name is bound as a value.
    setText(CPML::BoxName, QStringLiteral("火花塞 'BKR6E'"));
    setText(CPML::BoxPrice, QStringLiteral("35.5"));
    setText(CPML::BoxModels, QStringLiteral("通用"));
    check("chkJY")->setChecked(true);
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(u'|').toStdString();
    const int id = form.GetID();
    ASSERT_GT(id, 0);
    const QVariantMap key{{QStringLiteral("id"), id}};
    EXPECT_EQ(scalar(QStringLiteral("SELECT 物品名称 FROM pdmcpml WHERE 产品ID=:id"), key).toString(),
              QStringLiteral("火花塞 'BKR6E'"));
    // The ticked box chkJY means the opposite of the column: ticked stores 是否使用 as 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT 是否使用 FROM pdmcpml WHERE 产品ID=:id"), key).toInt(), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT 参考零售价 FROM pdmcpml WHERE 产品ID=:id"), key).toDouble(), 35.5);
    // A save of a new product announces itself with the document message, carrying the id as text.
    // The later edit sends the record-changed message instead.
    EXPECT_EQ(host.last("SendMessage"), (QVariantList{CpmlCardProgram, int(FormMessageDocument), QString::number(id), 0}));

    // "取消使用" stays for the next new product.
    ASSERT_TRUE(form.FileNew());
    EXPECT_TRUE(check("chkJY")->isChecked());
    // Cancelling goes back to the product just saved, and the edit that follows depends on being
    // on that one: it is checked under the same id.
    ASSERT_TRUE(form.FileCancel());

    ASSERT_TRUE(form.FileEdit());
    setText(CPML::BoxRemark, QStringLiteral("四只一套"));
    ASSERT_TRUE(form.FileSave());
    EXPECT_EQ(scalar(QStringLiteral("SELECT 物品说明 FROM pdmcpml WHERE 产品ID=:id"), key).toString(), QStringLiteral("四只一套"));
    EXPECT_EQ(host.last("SendMessage").at(1).toInt(), int(FormMessageRecordChanged));

    // Gives the product a row in three further tables. The delete has to remove them together with
    // the product, or they would be left pointing at an id that no longer exists.
    exec(QStringLiteral("INSERT INTO pubWLPrice (往来ID, 产品ID, 单价) VALUES (1, %1, 30)").arg(id));
    exec(QStringLiteral("INSERT INTO PDMCPMLB (产品ID) VALUES (%1)").arg(id));
    exec(QStringLiteral("INSERT INTO pubattach (progID, ID, style, fileName) VALUES (200020, %1, 5, 'a.dwg')").arg(id));
    // Two confirmations are queued, since deleting can ask twice. A later question without an
    // answer would stop the delete.
    dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
    // Accepts either sign of success, the result or the card having moved off the product. The
    // real proof is the counts below.
    ASSERT_TRUE(form.FileDelete() || form.GetID() != id);
    for (const char* table : {"pdmcpml", "pubWLPrice", "PDMCPMLB"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 产品ID=:id").arg(QString::fromLatin1(table)), key), 0)
            << table;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pubattach WHERE ID=:id"), key), 0);
    EXPECT_EQ(host.last("SendMessage").at(1).toInt(), int(FormMessageRecordDeleted));
}

// The card's number boxes judge typed text as every number box does: letters ("abc" was saved as
// 0, "3o.5" as 3), an amount beyond what both backends keep exactly and a negative minimum stock
// are refused with the box's wrong-input text, and nothing is saved.
TEST_P(CPMLTest, NumberBoxesRefuseWhatIsNoNumberTheyCanKeep)
{
    // The limit lies between 99999999999.9999, which is kept to the last digit, and 100000000000,
    // which is refused. A comma as a thousands mark is taken, so "1,234.5" is stored as 1234.5,
    // and 0 is a valid minimum while -5 is not.
    const struct {
        int box;
        const char* typed;
        const char* message;  // empty: taken
        const char* column;
        const char* stored;
    } table[] = {
        {CPML::BoxPrice, "abc", "零售价格输入有误，请重新输入！", "", ""},
        {CPML::BoxPurchase, "3o.5", "预设进价输入有误，请重新输入！", "", ""},
        {CPML::BoxMinimum, "-5", "库存下限输入有误，请重新输入！", "", ""},
        {CPML::BoxPrice, "100000000000", "零售价格输入有误，请重新输入！", "", ""},
        {CPML::BoxPurchase, "99999999999999", "预设进价输入有误，请重新输入！", "", ""},
        {CPML::BoxPrice, "99999999999.9999", "", "参考零售价", "99999999999.9999"},
        {CPML::BoxPurchase, "1,234.5", "", "参考进价", "1234.5"},
        {CPML::BoxMinimum, "0", "", "短缺限额", "0"},
        {CPML::BoxMinimum, "12", "", "短缺限额", "12"},
    };
    CPML& form = open(6);
    int made = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        ScriptedDialogs dialogs;
        // A code of its own for every row (NB1, NB2 and so on) lets the count below tell whether
        // just this row was saved.
        const QString code = QStringLiteral("NB%1").arg(++made);
        newPart(code, QStringLiteral("数字框%1").arg(made));
        QLineEdit* editor = card->box(row.box)->editor();
        // The old content is selected so that the text replaces it. An input-method commit then
        // delivers the whole string in one go, letters included, so the judging is left to the box
        // and not to a filter on single keys.
        editor->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(row.typed));
        QApplication::sendEvent(editor, &commit);

        const bool taken = *row.message == 0;
        EXPECT_EQ(form.FileSave(), taken) << dialogs.texts().join(u'|').toStdString();
        const QVariantMap key{{QStringLiteral("code"), code}};
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 物品编码=:code"), key), taken ? 1 : 0);
        if (!taken) {
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(row.message)});
            EXPECT_NE(text(row.box), QString::fromUtf8(row.typed)) << "a refused text is not kept";
            // A refused save leaves the card adding, and the next row can start its new part only
            // after this one is given up.
            ASSERT_TRUE(form.FileCancel());
            continue;
        }
        const QVariant stored =
            scalar(QStringLiteral("SELECT %1 FROM pdmcpml WHERE 物品编码=:code").arg(QString::fromUtf8(row.column)), key);
        // Compared as Money and not as text, so that 12 and 12.0000 are the same whichever way a
        // backend writes the column.
        EXPECT_EQ(Money::fromVariant(stored), Money::parse(QString::fromUtf8(row.stored)).value_or(Money()));
    }
}

TEST_P(CPMLTest, NextCodeCarriesAndWrapsAsTheCodeRulesSay)
{
    // "A9" carries from the digit into the letter and gives "B0". "99" has no place left to carry
    // into, so it wraps to "00" at the same length.
    const struct { const char* highest; const char* proposed; } rows[] = {{"A9", "B0"}, {"99", "00"}};
    for (const auto& row : rows) {
        // Empties the category for each round, both because id 31 is used again and because a
        // higher code left there would decide the proposal.
        exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品类别ID=7"));
        addProduct(31, 7, QString::fromLatin1(row.highest), QStringLiteral("x"));
        CPML& form = open(7);
        ASSERT_TRUE(form.FileNew());
        EXPECT_EQ(text(CPML::BoxCode), QString::fromLatin1(row.proposed));
    }
    exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品类别ID=7"));
    CPML& empty = open(7);
    ASSERT_TRUE(empty.FileNew());
    // Without a product there is no code to count on from, so the box stays empty and the clerk
    // has to fill it.
    EXPECT_EQ(text(CPML::BoxCode), QString());
}

TEST_P(CPMLTest, SaveRefusesDuplicatesAndMissingBoxesWritingNothing)
{
    struct Row {
        const char* name;
        const char* code;
        const char* product;
        const char* uniqueNames;
        const char* message;
    };
    // BY001 belongs to a repair item while the new product is a part, so codes are unique across
    // the kinds. A name made of a blank counts as empty. The unique-name setting is on only in the
    // row that tests it.
    const Row rows[] = {
        {"code of another kind", "BY001", "新配件", "0", "商品编码重复,请检查!"},
        {"name when names are unique", "NEW1", "机油滤清器", "1", "商品名称重复,请检查!"},
        {"empty name", "NEW2", " ", "0", "配件名称不能为空，请修改后重试！"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        exec(QStringLiteral("UPDATE xt_accinformation SET item_value='%1' WHERE item_code='cpmlnameuniquely'")
                 .arg(QString::fromLatin1(row.uniqueNames)));
        CPML& form = open(6);
        newPart(QString::fromLatin1(row.code), QString::fromUtf8(row.product));
        // Counted before the save, so the check covers rows of every code and not just the one
        // typed.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml"));
        ScriptedDialogs dialogs;
        EXPECT_FALSE(form.FileSave());
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(row.message));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml")), before);
        // The card stays in the adding state after a refusal, so the clerk can correct the box and
        // save again without typing the rest anew.
        EXPECT_EQ(form.state(), CardForm::State::Adding);
    }
    // A duplicate name passes while names need not be unique.
    exec(QStringLiteral("UPDATE xt_accinformation SET item_value='0' WHERE item_code='cpmlnameuniquely'"));
    CPML& form = open(6);
    newPart(QStringLiteral("NEW3"), QStringLiteral("机油滤清器"));
    ScriptedDialogs dialogs;
    EXPECT_TRUE(form.FileSave()) << dialogs.texts().join(u'|').toStdString();
}

// Another workstation saves a product of the code after this card's check of the code before its
// save: the code is asked again under its lock inside the save, refused in words that name it,
// nothing stored, the card as the clerk left it.
TEST_P(CPMLTest, ACodeAnotherWorkstationSavedMeanwhileIsNamed)
{
    // Turned on for its side effect: with unique names the save asks for the name too, and that
    // query is the moment at which the other workstation is let in.
    exec(QStringLiteral("UPDATE xt_accinformation SET item_value='1' WHERE item_code='cpmlnameuniquely'"));
    CPML& form = open(6);
    newPart(QStringLiteral("NEW7"), QStringLiteral("新配件"));
    const std::unique_ptr<Database> other = testDb().openAnother();
    ScriptedDialogs dialogs;
    {
        // The name, unique here, is checked after the code, before the save's transaction.
        BeforeStatement meanwhile(db(), QStringLiteral("物品名称="), [&other] {
            // The row comes through a second connection, with its own id and another name, so that
            // the code NEW7 is the one thing the two products share and the refusal can be about
            // nothing else.
            EXPECT_EQ(other->Command(QStringLiteral("INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称)"
                                                    " VALUES (900, 6, 'NEW7', '另一配件')"))
                          .Execute(),
                      1);
        });
        EXPECT_FALSE(form.FileSave());
        // If the awaited query never ran, no rival product was stored and the test would prove
        // nothing about the race, so this is checked as well.
        EXPECT_TRUE(meanwhile.ran());
    }
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("配件编码[NEW7]已经被其他用户使用：本次的修改没有保存，请修改后再试。")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 物品名称='新配件'")), 0);
    EXPECT_EQ(form.state(), CardForm::State::Adding);
    EXPECT_EQ(text(CPML::BoxName), QStringLiteral("新配件"));
}

TEST_P(CPMLTest, AProductOfTheStockLedgerStaysAndTheBoxSaysSo)
{
    // Product 12 is the last of category 6, so open(6) shows it without any move. The stock row is
    // what forbids the delete.
    exec(QStringLiteral("INSERT INTO jxcgoodszztz (会计期间, 产品ID, 库存数量) VALUES (202501, 12, 3)"));
    CPML& form = open(6);
    ASSERT_EQ(form.GetID(), 12);
    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes);
    EXPECT_FALSE(form.FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该物品已经被物料总帐使用，不能删除!"));
    // Two dialogs were shown with a single answer queued: the confirmation, then the message. A
    // third would mean that the card offered to delete in spite of the ledger.
    EXPECT_EQ(dialogs.shown().size(), 2) << "the first question, then the refusal; nothing is forced";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 产品ID=12")), 1);
}

TEST_P(CPMLTest, AFailedDeleteStepRollsEveryStepBack)
{
    exec(QStringLiteral("INSERT INTO pubWLPrice (往来ID, 产品ID, 单价) VALUES (1, 12, 30)"));
    exec(QStringLiteral("INSERT INTO pubattach (progID, ID, style, fileName) VALUES (200020, 12, 1, 'a.jpg')"));
    // Dropping one of the tables that the delete clears makes that step fail in the database,
    // after the clerk has confirmed. The rows in the other three tables must then still be there,
    // whichever of them was handled first.
    exec(QStringLiteral("DROP TABLE PDMCPMLB"));
    CPML& form = open(6);
    ASSERT_EQ(form.GetID(), 12);
    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
    EXPECT_FALSE(form.FileDelete());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 产品ID=12")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pubWLPrice WHERE 产品ID=12")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pubattach WHERE ID=12")), 1);
    // value(1) is used and not at(1), because after a failed delete there may be no message at
    // all, and at() must not be called on an empty list.
    EXPECT_NE(host.last("SendMessage").value(1).toInt(), int(FormMessageRecordDeleted));
}

TEST_P(CPMLTest, PictureIsWrittenInsideTheSaveAndItsDescriptionAlone)
{
    CPML& form = open(6);
    const QString red = picture(QStringLiteral("red.png"), Qt::red);
    newPart(QStringLiteral("PIC1"), QStringLiteral("带图配件"));
    form.showPage(CPML::PagePicture);
    ScriptedDialogs dialogs;
    // The dialog opens on a filter that shows the usual picture files, PNG first among them.
    QString offered;
    // Done by hand and not with chooseFile(), because the filter has to be read while the dialog
    // is open.
    dialogs.onModal([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->selectedNameFilter();
        dialog->selectFile(red);
        static_cast<QDialog*>(dialog)->accept();
    });
    form.picture()->findChild<QPushButton*>(QStringLiteral("CmdOpenFile"))->click();
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.bmp"})
        EXPECT_TRUE(offered.contains(QLatin1String(pattern))) << pattern << " in " << offered.toStdString();
    form.picture()->findChild<jqTxt_S*>(QStringLiteral("Txt"))->setText(QStringLiteral("红色"));
    ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(u'|').toStdString();
    const QVariantMap key{{QStringLiteral("id"), form.GetID()}};
    // The stored bytes are those of the chosen file, neither encoded again nor packed, and the
    // name beside them is stored without its folder.
    EXPECT_EQ(scalar(QStringLiteral("SELECT contents FROM pubattach WHERE progID=200020 AND style=1 AND ID=:id"), key)
                  .toByteArray(),
              readAll(red));
    EXPECT_EQ(scalar(QStringLiteral("SELECT fileName FROM pubattach WHERE style=1 AND ID=:id"), key).toString(),
              QStringLiteral("red.png"));

    // Shown again from its private copy; a changed description alone is stored.
    EXPECT_TRUE(check("Chk(1)")->isChecked());
    // The card shows the picture from a file of its own with the same bytes, so it does not depend
    // on the clerk's file staying where it was.
    EXPECT_NE(form.picture()->fileName(), red);
    EXPECT_EQ(readAll(form.picture()->fileName()), readAll(red));
    ASSERT_TRUE(form.FileEdit());
    form.picture()->findChild<jqTxt_S*>(QStringLiteral("Txt"))->setText(QStringLiteral("深红"));
    // No picture was chosen in this edit, so the save has to store the new description by itself.
    ASSERT_TRUE(form.FileSave());
    EXPECT_EQ(scalar(QStringLiteral("SELECT description FROM pubattach WHERE style=1 AND ID=:id"), key).toString(),
              QStringLiteral("深红"));

    // 清空 and a save delete the stored picture.
    ASSERT_TRUE(form.FileEdit());
    // Clearing alone is a change on the card; the row goes with the save that follows.
    form.picture()->findChild<QPushButton*>(QStringLiteral("CmdClear"))->click();
    ASSERT_TRUE(form.FileSave());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pubattach WHERE style=1 AND ID=:id"), key), 0);
}

TEST_P(CPMLTest, APictureThatCannotBeStoredLeavesNoProduct)
{
    CPML& form = open(6);
    const QString gone = picture(QStringLiteral("gone.png"), Qt::blue);
    newPart(QStringLiteral("PIC2"), QStringLiteral("图片丢失"));
    form.showPage(CPML::PagePicture);
    ScriptedDialogs dialogs;
    chooseFile(dialogs, gone);
    form.picture()->findChild<QPushButton*>(QStringLiteral("CmdOpenFile"))->click();
    // Stored limits apply at the save too: the file grew past the picture limit meanwhile.
    exec(QStringLiteral("UPDATE xt_billattribute SET text='1' WHERE attribute='limitpicture'"));
    // The open card has its limit set directly to 1 KB. The file passed when it was chosen, and
    // the 4096 bytes appended below carry it past the limit before the save.
    form.picture()->setLimitKB(1);
    QFile grow(gone);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write(QByteArray(4096, 'x'));
    grow.close();
    // The picture belongs to the save: when it is refused, the product must not stay behind
    // without it, and no attachment row may remain either.
    EXPECT_FALSE(form.FileSave());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 物品编码='PIC2'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pubattach")), 0);
}

TEST_P(CPMLTest, DrawingIsUploadedFetchedByteForByteAndDeleted)
{
    CPML& form = open(6);
    ASSERT_EQ(form.GetID(), 12);
    QByteArray bytes;
    // The digits of 0 to 2999 in a row make 10890 bytes that pack well but do not repeat exactly,
    // so a cut or a swap would show in the comparison.
    for (int i = 0; i < 3000; ++i)
        bytes += QByteArray::number(i);
    ScriptedDialogs dialogs;
    upload(form, dialogs, writeFile(QStringLiteral("图纸.dwg"), bytes));
    // An upload is stored at once, without a FileSave(). isCompress is 1 because drawings are kept
    // packed, which is why the download has to be compared byte for byte.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pubattach WHERE style=5 AND ID=12 AND isCompress=1")), 1)
        << dialogs.texts().join(u'|').toStdString();
    QTreeWidget* list = form.drawings()->list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("图纸.dwg"));
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("dwg"));

    list->setCurrentItem(list->topLevelItem(0));
    const QString target = files.filePath(QStringLiteral("back.dwg"));
    chooseFile(dialogs, target);
    form.drawings()->findChild<QPushButton*>(QStringLiteral("btn(1)"))->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("下载文件成功!"));
    EXPECT_EQ(readAll(target), bytes);

    // The delete button asks first; the queued Yes lets it go on. The row and the list entry must
    // both disappear, as the list is what the clerk chooses from next.
    dialogs.answer(DialogService::Yes);
    form.drawings()->findChild<QPushButton*>(QStringLiteral("btn(2)"))->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pubattach WHERE style=5")), 0);
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

// A stored archive gives its own file alone: a picture is shown even when another member is past
// the unzip ceilings, and a drawing whose archive holds a link under its name is refused with
// that reason instead of the download's success.
TEST_P(CPMLTest, StoredArchivesGiveTheirOwnFileAlone)
{
    const QByteArray png = readAll(picture(QStringLiteral("blue.png"), Qt::blue));
    // Writes an attachment of product 12 straight into the table, because such archives could not
    // come from the card's own upload. The file size is just a filler here.
    auto store = [&](int style, const char* name, const QByteArray& archive) {
        SqlCommand c = db().Command(QStringLiteral("INSERT INTO pubattach (progID, ID, style, fileName, fileSize, isCompress,"
                                                   " contents) VALUES (:prog, 12, :style, :name, :size, 1, :contents)"));
        c.bind(QStringLiteral("prog"), CpmlCardProgram).bind(QStringLiteral("style"), style)
            .bind(QStringLiteral("name"), QString::fromUtf8(name)).bind(QStringLiteral("size"), 100)
            .bind(QStringLiteral("contents"), archive);
        ASSERT_EQ(c.Execute(), 1) << db().Errors().Description().toStdString();
    };
    // The large member is one byte over 32 MiB and stands first, so the picture is reached only if
    // that member is passed over and not treated as an error of the archive.
    store(1, "blue.png", zipArchiveOf({{"big.bin", QByteArray(32 * 1024 * 1024 + 1, '\0')}, {"blue.png", png}}));
    // The names in the second list are stored as links, with the member's content as the link's
    // target. Here that is the drawing itself, so nothing remains to download.
    store(5, "图纸.dwg", zipArchiveOf({{"图纸.dwg", "/etc/passwd"}, {"readme.txt", "other"}}, {"图纸.dwg"}));

    CPML& form = open(6);
    ASSERT_EQ(form.GetID(), 12);
    ScriptedDialogs dialogs;
    form.showPage(CPML::PagePicture);
    EXPECT_EQ(readAll(form.picture()->fileName()), png) << host.joined("ErrMessage").join(u'|').toStdString();
    const QLabel* image = form.picture()->findChild<QLabel*>(QStringLiteral("imgcpml"));
    // Asserted before use, since the next check reads the label's pixmap.
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->pixmap().isNull());

    const QString target = files.filePath(QStringLiteral("back.dwg"));
    downloadTheDrawing(form, dialogs, target);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("程序错误，原因:压缩文件成员 图纸.dwg 是符号链接，没有解压"));
    EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("下载文件成功!")));
    // The refusal must leave no file behind under the name the clerk chose, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(target));
}

// A download unpacks the drawing's own member alone; what else the archive holds that the unzip
// refuses (a link, a name that would leave the folder) is what the clerk reads with the success,
// never the success alone.
TEST_P(CPMLTest, ADownloadTellsTheArchivesRefusedMembers)
{
    // The refused members stand after the drawing in one row and on both sides of it in another,
    // so neither position may stop the unpacking. Their reasons follow the success in the order of
    // the archive, one to a line.
    const struct
    {
        const char* name;
        QByteArray archive;
        const char* shown;
    } rows[] = {
        {"the drawing alone", zipArchiveOf({{"图纸.dwg", "drawing"}}), "下载文件成功!"},
        {"beside a link", zipArchiveOf({{"图纸.dwg", "drawing"}, {"passwd", "/etc/passwd"}}, {"passwd"}),
         "下载文件成功!\n压缩文件成员 passwd 是符号链接，没有解压"},
        {"beside a link and a name leaving the folder",
         zipArchiveOf({{"a/link", "/etc"}, {"图纸.dwg", "drawing"}, {"../up.txt", "x"}}, {"a/link"}),
         "下载文件成功!\n压缩文件成员 a/link 是符号链接，没有解压\n压缩文件成员 ../up.txt 的名称会写到目标文件夹之外，没有解压"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        exec(QStringLiteral("DELETE FROM pubattach"));
        SqlCommand c = db().Command(QStringLiteral("INSERT INTO pubattach (progID, ID, style, fileName, fileSize, isCompress,"
                                                   " contents) VALUES (:prog, 12, 5, '图纸.dwg', 100, 1, :contents)"));
        c.bind(QStringLiteral("prog"), CpmlCardProgram).bind(QStringLiteral("contents"), row.archive);
        ASSERT_EQ(c.Execute(), 1) << db().Errors().Description().toStdString();

        CPML& form = open(6);
        ASSERT_EQ(form.GetID(), 12);
        ScriptedDialogs dialogs;
        const QString target = files.filePath(QStringLiteral("back.dwg"));
        // The rounds share one target. A file left by the round before holds the same bytes and
        // would make a failed download look like a good one.
        QFile::remove(target);
        downloadTheDrawing(form, dialogs, target);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(row.shown));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));
        EXPECT_EQ(readAll(target), QByteArray("drawing"));
    }
}

TEST_P(CPMLTest, AFailedDrawingUploadLeavesNoRow)
{
    // The database refuses any row that carries contents, as a full disk would.
    if (backend() == QLatin1String("sqlite")) {
        // The triggers look at the contents alone, so a row inserted without them would pass and
        // fail only when they are filled in. SQLite needs one trigger for each of the two
        // statements; the other backend takes both in one trigger but needs a function for it.
        exec(QStringLiteral("CREATE TRIGGER refuse_contents BEFORE INSERT ON pubattach WHEN NEW.contents IS NOT NULL"
                            " BEGIN SELECT RAISE(ABORT, 'no room'); END"));
        exec(QStringLiteral("CREATE TRIGGER refuse_contents_update BEFORE UPDATE ON pubattach WHEN NEW.contents IS NOT NULL"
                            " BEGIN SELECT RAISE(ABORT, 'no room'); END"));
    } else {
        exec(QStringLiteral("CREATE FUNCTION refuse_contents() RETURNS trigger AS $$ BEGIN IF NEW.contents IS NOT NULL"
                            " THEN RAISE EXCEPTION 'no room'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER refuse_contents BEFORE INSERT OR UPDATE ON pubattach FOR EACH ROW"
                            " EXECUTE FUNCTION refuse_contents()"));
    }
    CPML& form = open(6);
    ScriptedDialogs dialogs;
    upload(form, dialogs, writeFile(QStringLiteral("a.pdf"), "drawing"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("程序错误，原因:")));
    // No row may remain, also not one with the name but without contents: it would appear in the
    // list as a drawing that cannot be fetched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pubattach")), 0);
    EXPECT_EQ(form.drawings()->list()->topLevelItemCount(), 0);
}

TEST_P(CPMLTest, DrawingSizeTextAndLimits)
{
    // The size is in units of 1024 bytes, without a leading zero and with the point kept: 1536 /
    // 1024 gives "1.5K", 2048 gives "2.K" and 512 gives ".5K".
    EXPECT_EQ(CPMLDrawings::sizeText(1536), QStringLiteral("1.5K"));
    EXPECT_EQ(CPMLDrawings::sizeText(2048), QStringLiteral("2.K"));
    EXPECT_EQ(CPMLDrawings::sizeText(512), QStringLiteral(".5K"));

    exec(QStringLiteral("UPDATE xt_billattribute SET text='100' WHERE attribute='limitdrawing'"));
    CPML& form = open(6);
    // 100 KB are 102400 bytes. That size is still taken and one byte more is refused, so the limit
    // itself is included.
    for (qint64 size : {qint64(102400), qint64(102401)}) {
        ScriptedDialogs dialogs;
        upload(form, dialogs, writeFile(QStringLiteral("d%1.txt").arg(size), QByteArray(size, 'a')));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pubattach WHERE fileSize=:s"), {{QStringLiteral("s"), size}}),
                  size == 102400 ? 1 : 0);
        if (size > 102400) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("文档d102401.txt的长度超过了系统设置允许值(100K)，请修改后重试"));
        }
    }
}

TEST_P(CPMLTest, RightsAreCheckedWhereTheCardActs)
{
    // The administrator's rights for this program are replaced by '1,2', which leaves out editing
    // and deleting. This has to be done before the card is opened.
    exec(QStringLiteral("DELETE FROM su_rights WHERE progID=200020 AND id=%1").arg(adminId()));
    exec(QStringLiteral("INSERT INTO su_rights (id, progID, rights) VALUES (%1, 200020, '1,2')").arg(adminId()));
    CPML& form = open(6);
    ASSERT_EQ(form.GetID(), 12);
    ScriptedDialogs dialogs;
    EXPECT_FALSE(form.FileEdit());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有修改单据的权限！"));
    EXPECT_FALSE(form.FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有删除单据的权限！"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 产品ID=12")), 1);
    // A new product may upload nothing before it is saved; with the add right alone nothing uploads.
    ASSERT_TRUE(form.FileNew());
    // The upload is called directly and not through its button, so the check is tested where the
    // work is done, whatever state the button is in.
    form.showPage(CPML::PageDrawings);
    form.drawings()->uploadDrawing();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("必须先保存有产品目录基本信息之后，才能上传图纸，请保存后重试!"));
}

TEST_P(CPMLTest, FindBindsTypedValues)
{
    CPML& form = open(6);
    // The criteria are two lists, of which the first is empty here; the second holds pairs of a
    // value and a column with its operator. The value is full of quotation marks, and as a bound
    // text it matches no name, so the card shows no product.
    const QVariant criteria = QVariantList{QVariantList{}, QVariantList{QVariantList{QStringLiteral("x' OR '1'='1"),
                                                                                     QStringLiteral("物品名称 like")}}};
    form.Find(criteria);
    EXPECT_EQ(form.GetID(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml")), 3);
    const QVariant match = QVariantList{QVariantList{}, QVariantList{QVariantList{QStringLiteral("机油"),
                                                                                  QStringLiteral("物品名称 like")}}};
    form.Find(match);
    // 更换机油, product 21, contains the word as well, but it is a repair item; the card opened on
    // parts ends on product 11.
    EXPECT_EQ(form.GetID(), 11);
}

// Supplies the parameters for the tests above; backend() then tells a test which database it runs
// on, as the trigger set-up needs to know.
GD_INSTANTIATE_DB_TEST(CPMLTest);
