/*
 * Drives the contact-types window through its real modal path and compares what it returned and
 * said with what the table then holds. A run registers the typing as a modal handler, then opens
 * the window, which calls that handler while it is up. Results are copied into the fixture because
 * the window is gone when the run ends. The fixture outlives several runs in one test, so errors
 * pile up until a test clears them.
 */
#include "PartnerFixture.h"

#include "BeforeStatement.h"
#include "Database.h"
#include "DialogService.h"
#include "FrmLxlx.h"
#include "jqTxt_S.h"

#include <QLabel>
#include <QRadioButton>

// The contact-types window: codes by the scheme, the checks before a save, and the save itself.
class FrmLxlxTest : public PartnerFixture
{
protected:
    // The arguments of the last ReturnData. A run that emits nothing leaves the values of the run
    // before it.
    struct Returned
    {
        qint64 id = 0;
        QString parent;
        QString code;
        QString name;
        int openType = -1;
    };

    // Opens the window as the list's menu does and, while it is up, types code and name and
    // presses save; what the window returned and said is kept.
    bool run(const QString& selected, int openType, int kind, qint64 id, const QString& code, const QString& name,
             const std::function<void(FrmLxlx*)>& before = {})
    {
        FrmLxlx window;
        QObject::connect(&window, &FrmLxlx::ReturnData,
                         [this](qint64 i, const QString& p, const QString& c, const QString& n, int t) { returned = {i, p, c, n, t}; });
        QObject::connect(&window, &FrmLxlx::ErrMessage,
                         [this](const QString& text, int level, const QString&) { errors << QStringLiteral("%1|%2").arg(text).arg(level); });
        // Registered before ux_Init, which does not return until the modal window is done, so
        // there is no later moment to type in.
        dialogs().onModal([&](QWidget* w) {
            auto* shown = qobject_cast<FrmLxlx*>(w);
            // A fatal assertion leaves only this lambda; the run goes on, with saved still false.
            ASSERT_NE(shown, nullptr);
            // Read before anything is typed, so both show what opening the window alone produced.
            maxLength = shown->codeMaxLength();
            parentShown = shown->parentCodeLabel()->text();
            if (before)
                before(shown);
            // A null string leaves the box as the window filled it, while an empty one that is not
            // null would clear it.
            if (!code.isNull())
                shown->codeBox()->setText(code);
            if (!name.isNull())
                shown->nameBox()->setText(name);
            saved = shown->save();
        });
        // Cleared just before the window runs, so one that never opens reads as not saved instead
        // of repeating the previous answer.
        saved = false;
        // This tells whether the window opened, not whether the save went through: a refused save
        // can still give true, which is why tests look at saved as well.
        return window.ux_Init(&system(), 200040, selected, openType, kind, id);
    }

    Returned returned;
    QStringList errors;
    int maxLength = -1;
    QString parentShown;
    bool saved = false;
};

TEST_P(FrmLxlxTest, ATypeBelowALeafEndsItsLeafState)
{
    // Each digit is the width of one level. Below 01 the second digit applies, so three characters
    // are typed and 01 with 001 gives 01001; a top-level code takes the first digit, two
    // characters.
    setSetting(QStringLiteral("lxlxbm"), QStringLiteral("23333"));
    ASSERT_TRUE(run(QStringLiteral("01"), FrmLxlx::AddChild, 2, 0, QStringLiteral("001"), QStringLiteral("个人客户")));
    EXPECT_EQ(maxLength, 3);
    EXPECT_EQ(parentShown, QStringLiteral("01"));
    ASSERT_TRUE(saved) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(returned.code, QStringLiteral("01001"));
    EXPECT_EQ(returned.parent, QStringLiteral("01"));
    EXPECT_EQ(returned.openType, int(FrmLxlx::AddChild));
    EXPECT_EQ(count(QStringLiteral("select 级次 from pdmlxlx where 编码='01001'")), 2);
    EXPECT_EQ(count(QStringLiteral("select 属性 from pdmlxlx where 编码='01001'")), 2);
    EXPECT_EQ(count(QStringLiteral("select 是否明细 from pdmlxlx where 编码='01'")), 0);

    // A sibling of a top-level type is itself top-level, so the parent comes back empty and the
    // level is 1.
    ASSERT_TRUE(run(QStringLiteral("01"), FrmLxlx::AddSibling, 2, 0, QStringLiteral("06"), QStringLiteral("临时客户")));
    EXPECT_EQ(maxLength, 2);
    EXPECT_EQ(returned.parent, QString());
    EXPECT_EQ(count(QStringLiteral("select 级次 from pdmlxlx where 编码='06'")), 1);
}

TEST_P(FrmLxlxTest, AddingBelowATypeInUseIsRefusedBeforeTheWindowOpens)
{
    // One partner of type 1, whose code is 01, is enough to put that type in use.
    addPartner(1, 1, QStringLiteral("C01"), QStringLiteral("张伟"));
    FrmLxlx window;
    EXPECT_FALSE(window.ux_Init(&system(), 200040, QStringLiteral("01"), FrmLxlx::AddChild, 2, 0));
    EXPECT_EQ(lastBox().text, QStringLiteral("不能在已经启用的联系类型下面新增下级!"));
    EXPECT_EQ(lastBox().title, QStringLiteral("操作提示"));
    // The refusal's own message box is the one dialog counted; a window shown as well would make
    // it two.
    EXPECT_EQ(dialogs().shown().size(), 1) << "the window never opened";
}

TEST_P(FrmLxlxTest, ChecksBeforeASave)
{
    addType(11, QStringLiteral("个人客户"), QStringLiteral("0101"), 2);
    addType(12, QStringLiteral("单位客户"), QStringLiteral("0102"), 2);
    // addType inserts a row without touching its parent, so 01 has to lose its leaf state by hand.
    exec(QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='01'"));
    struct Case
    {
        QString selected;
        int openType;
        qint64 id;
        QString code;
        QString name;
        QString message;  // a message box, or an ErrMessage when it starts with "!"
        QString title = QStringLiteral("提示：");
    };
    // Each case breaks one rule and satisfies the ones checked before it. Typing 02 beside 0101
    // gives 0102, which type 12 already holds; typing 01 while editing type 11 keeps its own code,
    // leaving only the name to clash. Adding and editing word a repeated name differently, so both
    // are listed.
    const QList<Case> cases{
        {QStringLiteral("0101"), FrmLxlx::AddSibling, 0, QStringLiteral("3"), QStringLiteral("新类型"), QStringLiteral("!编码长度不对,请检查!|2")},
        {QStringLiteral("0101"), FrmLxlx::AddSibling, 0, QStringLiteral("03"), QString(), QStringLiteral("没有具体的联系类型,请录入!")},
        {QStringLiteral("0101"), FrmLxlx::AddSibling, 0, QStringLiteral("03"), QStringLiteral("单位客户"), QStringLiteral("类型名称重复,请检查!")},
        {QStringLiteral("0101"), FrmLxlx::AddSibling, 0, QStringLiteral("02"), QStringLiteral("新类型"), QStringLiteral("编码重复,请检查!")},
        {QStringLiteral("0101"), FrmLxlx::EditType, 11, QStringLiteral("01"), QStringLiteral("单位客户"), QStringLiteral("联系名称重复,请检查!")},
        {QStringLiteral("01"), FrmLxlx::EditType, 1, QStringLiteral("09"), QStringLiteral("客户"), QStringLiteral("不能修改非明细级编码,请检查!"),
         DialogService::applicationTitle()},
    };
    for (const Case& c : cases) {
        // run only appends, and the comparison below expects exactly one entry.
        errors.clear();
        run(c.selected, c.openType, 2, c.id, c.code, c.name);
        EXPECT_FALSE(saved) << c.message.toStdString();
        if (c.message.startsWith(QLatin1Char('!')))
            EXPECT_EQ(errors, QStringList{c.message.mid(1)});
        else {
            EXPECT_EQ(lastBox().text, c.message);
            EXPECT_EQ(lastBox().title, c.title) << c.message.toStdString();
        }
    }
    // The two types added here and the three that were there before: no refused case left a row
    // behind.
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx")), 5);

    ASSERT_TRUE(run(QStringLiteral("0101"), FrmLxlx::EditType, 2, 11, QStringLiteral("05"), QStringLiteral("个人客户")));
    EXPECT_TRUE(saved) << "a leaf keeps its own name and may change its code";
    EXPECT_EQ(scalar(QStringLiteral("select 编码 from pdmlxlx where 联系类型ID=11")).toString(), QStringLiteral("0105"));
}

// Another workstation saves a type of the name after this window's checks of the name: the name is
// asked again under its lock inside the save, refused in words that name it, nothing stored, and the
// window stays up with what its clerk typed.
TEST_P(FrmLxlxTest, ANameAnotherWorkstationSavedMeanwhileIsNamed)
{
    // A connection of its own makes the insert below a different session's work, not part of this
    // window's save.
    const std::unique_ptr<Database> other = testDb().openAnother();
    {
        // The code is checked after the name, before the save's transaction.
        BeforeStatement meanwhile(db(), QStringLiteral("and 编码="), [&other] {
            // Its code 09 differs from the 06 being typed, so the name is the only thing that
            // collides.
            EXPECT_EQ(other->Command(QStringLiteral("INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性)"
                                                    " VALUES (90, '临时客户', '09', 1, 1, 2)"))
                          .Execute(),
                      1);
        });
        run(QStringLiteral("02"), FrmLxlx::AddSibling, 2, 0, QStringLiteral("06"), QStringLiteral("临时客户"));
        // Tells a hook whose text matched no statement apart from a save that let the repeated
        // name through.
        EXPECT_TRUE(meanwhile.ran());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(lastBox().text, QStringLiteral("类型名称[临时客户]已经被其他用户使用：本次的修改没有保存，请修改后再试。"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx where 联系类型='临时客户'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx where 编码='06'")), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(FrmLxlxTest, TheKindOptionsFollowTheList)
{
    struct Case
    {
        int kind;
        QList<int> visible;
        int saved;
    };
    int n = 0;
    // Visible kinds are listed in the order they are probed below, so -1 expects 2, 1, 4. With -1
    // the choice is open and none is made, and 0 is stored.
    for (const Case& c : {Case{0, {}, 0}, Case{1, {1}, 1}, Case{4, {4}, 4}, Case{-1, {2, 1, 4}, 0}}) {
        QList<int> shown;
        ASSERT_TRUE(run(QStringLiteral("02"), FrmLxlx::AddSibling, c.kind, 0, QStringLiteral("0%1").arg(5 + n),
                        QStringLiteral("类型%1").arg(n), [&](FrmLxlx* w) {
                            for (int kind : {2, 1, 4, 0})
                                if (w->kindOption(kind)->isVisibleTo(w))
                                    shown << kind;
                        }));
        EXPECT_EQ(shown, c.visible) << c.kind;
        EXPECT_TRUE(saved);
        EXPECT_EQ(count(QStringLiteral("select 属性 from pdmlxlx where 编码='0%1'").arg(5 + n)), c.saved) << c.kind;
        // Each saved type stays in the table, so the next case needs a new code and name: 05, 06,
        // 07, 08.
        ++n;
    }
}

TEST_P(FrmLxlxTest, AFailedInsertLeavesTheParentAndItsPartnersAsTheyWere)
{
    setSetting(QStringLiteral("lxlxbm"), QStringLiteral("222"));
    // The id counter lags behind the table, so the next id is taken and the insert fails.
    exec(QStringLiteral("DELETE FROM xt_ids WHERE tablename='pdmlxlx'"));
    // Counting on from 0 leads to 1, which type 01 already has.
    exec(QStringLiteral("INSERT INTO xt_ids (tablename, keycolumn, lastid) VALUES ('pdmlxlx', '联系类型id', 0)"));
    ASSERT_TRUE(run(QStringLiteral("02"), FrmLxlx::AddChild, 1, 0, QStringLiteral("01"), QStringLiteral("配件供应商")));
    EXPECT_FALSE(saved);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("数据库操作错误，原因："))) << errors.first().toStdString();
    // Clearing the parent's leaf flag must not outlive the failed insert, or 02 would be a branch
    // with nothing below it.
    EXPECT_EQ(count(QStringLiteral("select 是否明细 from pdmlxlx where 编码='02'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx where 编码='0201'")), 0);
}

// Parameterised tests run only once their suite is instantiated; without this line none of the
// above would.
GD_INSTANTIATE_DB_TEST(FrmLxlxTest);
