/*
 * Tests the pickers that turn typed text into a code and a display name. Each test fetches a
 * picker service by name, prepares it for a program, sets its parameters and then either validates
 * text or opens the window. Partners and dictionary entries come from the fixture's seed data, the
 * general picker from a select passed in by the caller. Several cases type quotes, wildcards or
 * extra SQL to check that input is matched as plain text.
 */
#include <QLabel>
#include <QPushButton>

#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "ScriptedDialogs.h"
#include "SelInner.h"
#include "SystemObject.h"
#include "VehicleFixture.h"

namespace {

constexpr int LookupAskingProgram = 200021;

// The partner, dictionary and general pickers as the forms reach them: by name through the
// picker service, typed text resolved by Validate.
class LookupPickersTest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The new type 4 carries a code below another type's, which gives type 1 a sub-type.
        // Partner 3 is filed at type 1 itself and is therefore expected not to be offered, while
        // partner 1 at type 4 is.
        addCustomerSubType(4, QStringLiteral("个人客户"), QStringLiteral("0101"));
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"), QStringLiteral("139001"), 4);
        addPartner(2, QStringLiteral("C002"), QStringLiteral("停用客户"), QString(), 4, true);
        addPartner(3, QStringLiteral("C003"), QStringLiteral("上级客户"), QString(), 1);
        addPartner(11, QStringLiteral("S001"), QStringLiteral("华南汽配"), QStringLiteral("0571"), 2);
        addPartner(21, QStringLiteral("W001"), QStringLiteral("精工喷涂"), QString(), 3);
        addDictionaryEntry(21, QStringLiteral("颜色"), QStringLiteral("01"), QStringLiteral("白色"));
        addDictionaryEntry(22, QStringLiteral("颜色"), QStringLiteral("02"), QStringLiteral("黑色"));
        addDictionaryEntry(1, QStringLiteral("车名"), QStringLiteral("01"), QStringLiteral("大众"));
    }

    // Prepare comes first and the caller's values are then written to the parameters by name. The
    // service belongs to the system object: asking for the same name again reaches the same one,
    // which is how tests read its Selection() after validated().
    PickerService* prepared(const char* name, const QVariantMap& parameters)
    {
        PickerService* service = system().Picker(QString::fromLatin1(name));
        EXPECT_TRUE(service->Prepare(LookupAskingProgram)) << service->lastError().toStdString();
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            service->Parameters()->Item(it.key())->setValue(it.value());
        return service;
    }

    QStringList validated(const char* name, const QVariantMap& parameters, const QString& typed)
    {
        PickerService* service = prepared(name, parameters);
        // Seeded with a value that no case expects, so a ValidateText that leaves its outputs
        // untouched cannot pass for a miss.
        QString code = QStringLiteral("?");
        QString shown = QStringLiteral("?");
        service->ValidateText(typed, QString(), QString(), typed, code, shown);
        return {code, shown};
    }
};

// One lookup and its expected outcome. The code is compared with both the returned text and the
// record's l往来ID; a miss is "0" with empty name and phone.
struct PartnerCase
{
    // These kinds are not the type numbers used in SetUp: 张伟 is filed at type 4 and found under
    // kind 2, while 华南汽配 is at type 2 and found under kind 1.
    const char* kinds;
    const char* typed;
    const char* code;
    const char* name;
    const char* phone;
};

TEST_P(LookupPickersTest, PartnersResolveByNameOrCodeAmongActiveLeafPartnersOfTheKinds)
{
    const PartnerCase cases[] = {
        {"2", "张伟", "1", "张伟", "139001"},
        {"2", "C001", "1", "张伟", "139001"},
        {"2", "华南汽配", "0", "", ""},        // a supplier, customers asked for
        {"1", "S001", "11", "华南汽配", "0571"},
        {"1,4", "精工喷涂", "21", "精工喷涂", ""},
        {"", "W001", "21", "精工喷涂", ""},      // no kind: every kind
        {"2", "停用客户", "0", "", ""},        // disabled
        {"2", "上级客户", "0", "", ""},        // filed at a type with sub-types
        {"2", "x' or '1'='1", "0", "", ""},
        {"2) or (1=1", "张伟", "0", "", ""},   // kinds are numbers or nothing is offered
    };
    for (const PartnerCase& c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " / " + c.typed);
        const QVariantMap parameters{{QStringLiteral("属性"), QString::fromUtf8(c.kinds)}};
        EXPECT_EQ(validated("pdmwldw", parameters, QString::fromUtf8(c.typed)),
                  (QStringList{QString::fromUtf8(c.code), QString::fromUtf8(c.name)}));
        // The selection is read after misses too, because a miss has to clear it. The third case
        // follows two hits on 张伟 and must show 0 and no phone, not the previous partner.
        QObject* record = system().Picker(QStringLiteral("pdmwldw"))->Selection();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->property("l往来ID").toString(), QString::fromUtf8(c.code));
        EXPECT_EQ(record->property("s电话").toString(), QString::fromUtf8(c.phone));
    }
    // Here the kind is passed as a number and not as text; both forms are accepted.
    validated("pdmwldw", {{QStringLiteral("属性"), 2}}, QStringLiteral("张伟"));
    QObject* record = system().Picker(QStringLiteral("pdmwldw"))->Selection();
    EXPECT_EQ(record->property("s公司编号").toString(), QStringLiteral("C001"));
    EXPECT_EQ(record->property("s地址").toString(), QStringLiteral("地址C001"));
    EXPECT_EQ(record->property("s联系人").toString(), QStringLiteral("联系人C001"));
    EXPECT_EQ(record->property("l车辆ID").toInt(), 0) << "a partner, no vehicle";
}

// With the setting on, a partner is offered if a pdmwlxsy row links it to a staff number in the
// user's text entry. Partner 11 is linked to 7, the number entered for this user, and is found. 张伟
// has no link and is a miss, although the same name resolves in the test above.
TEST_P(LookupPickersTest, PartnersStayWithinTheUsersStaffRights)
{
    exec(QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_value) VALUES ('system', 'isxsyglkh', '1')"));
    exec(QStringLiteral("INSERT INTO su_messagetexts (id, textno, textvalue) VALUES (%1, 2012, '7')").arg(adminId()));
    exec(QStringLiteral("INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (11, 7)"));
    EXPECT_EQ(validated("pdmwldw", {}, QStringLiteral("张伟")), (QStringList{QStringLiteral("0"), QString()}));
    EXPECT_EQ(validated("pdmwldw", {}, QStringLiteral("华南汽配")), (QStringList{QStringLiteral("11"), QStringLiteral("华南汽配")}));
}

struct DictionaryCase
{
    const char* kind;
    const char* typed;
    const char* code;
    const char* name;
};

// The same code may occur in several kinds: 01 is 白色 (21) under 颜色 and 大众 (1) under 车名, so the
// kind always has to be part of the search. A percent sign is compared literally, so 黑% does not
// find 黑色.
TEST_P(LookupPickersTest, DictionaryResolvesNameOrCodeWithinItsKind)
{
    const DictionaryCase cases[] = {
        {"颜色", "黑色", "22", "黑色"},
        {"颜色", "01", "21", "白色"},
        {"车名", "01", "1", "大众"},
        {"颜色", "大众", "0", ""},
        {"车辆类型", "白色", "0", ""},
        {"颜色", "黑%", "0", ""},
        {"颜色", "x' or '1'='1", "0", ""},
    };
    for (const DictionaryCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.typed);
        EXPECT_EQ(validated("sel_sjzd", {{QStringLiteral("Lx"), QString::fromUtf8(c.kind)}}, QString::fromUtf8(c.typed)),
                  (QStringList{QString::fromUtf8(c.code), QString::fromUtf8(c.name)}));
    }
}

// The parameters the reminder report gives its item picker.
QVariantMap reminderItems(const QString& sql = QStringLiteral(
                              "select caption,code from xt_billattribute where ProgID=200021 and attribute ='车辆预警项目'"),
                          const QString& order = QStringLiteral(" code"))
{
    // The select's first column, caption, comes back as the shown text and the second, code, as
    // the code: typing 保险 gives 02 and 保险. The @ in Valid marks where the typed text goes.
    return {{QStringLiteral("FieldName"), QStringLiteral("预警项目")},
            {QStringLiteral("SQL"), sql},
            {QStringLiteral("Valid"), QStringLiteral(" caption='@'")},
            {QStringLiteral("Order"), order},
            {QStringLiteral("MxCzID"), QString()}};
}

TEST_P(LookupPickersTest, TheGeneralPickerFindsTypedTextByTheCallersConditionWithTheTextBound)
{
    struct Case
    {
        QString typed;
        QStringList found;
    };
    // A miss here leaves both strings empty, unlike the partner and dictionary pickers, which
    // return "0" as the code.
    const QStringList none{QString(), QString()};
    for (const Case& c : {Case{QStringLiteral("保险"), {QStringLiteral("02"), QStringLiteral("保险")}},
                          Case{QStringLiteral("洗车"), none},
                          Case{QStringLiteral("x' or '1'='1"), none},
                          Case{QStringLiteral("保%"), none}}) {
        EXPECT_EQ(validated("sel_inner", reminderItems(), c.typed), c.found) << c.typed.toStdString();
    }
    // Only one plain select is run, and only field names order it.
    EXPECT_EQ(validated("sel_inner", reminderItems(QStringLiteral("delete from xt_billattribute")), QStringLiteral("保险")), none);
    EXPECT_EQ(validated("sel_inner",
                        reminderItems(QStringLiteral("select caption,code from xt_billattribute; delete from xt_billattribute")),
                        QStringLiteral("保险")),
              none);
    // 保险 exists, so the misses above mean the statements were turned down and not that nothing
    // matched. The three remaining items show that neither delete ran.
    EXPECT_EQ(count(QStringLiteral("select count(*) from xt_billattribute where attribute='车辆预警项目'")), 3);
    // An unusable order does not block the picker: it still refreshes and offers all three items.
    // The count of pdmsjzd equals the three entries added in SetUp, so the text after the
    // semicolon was not executed.
    PickerService* service = prepared("sel_inner", reminderItems(reminderItems().value(QStringLiteral("SQL")).toString(),
                                                                 QStringLiteral("code; delete from pdmsjzd")));
    auto* picker = dynamic_cast<SelInner*>(service->picker());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->Refresh());
    EXPECT_EQ(picker->visibleRows().size(), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmsjzd")), 3);
}

TEST_P(LookupPickersTest, APickerWithNothingToOfferStillOpensAndSaysSo)
{
    for (const char* name : {"pdmwldw", "sel_sjzd"}) {
        SCOPED_TRACE(name);
        // One parameter map serves both pickers: 属性 9 matches none of the seeded partners and the
        // kind 轮胎 has no dictionary entries.
        PickerService* service = prepared(name, {{QStringLiteral("属性"), 9}, {QStringLiteral("Lx"), QStringLiteral("轮胎")}});
        // Both flags start at the opposite of what is expected, so the test fails if the handler
        // never runs.
        bool said = false;
        bool okEnabled = true;
        ScriptedDialogs dialogs;
        dialogs.onModal([&](QWidget* window) {
            said = window->findChild<QLabel*>(QStringLiteral("lblEmpty"))->isVisibleTo(window);
            auto* ok = window->findChild<QPushButton*>(QStringLiteral("cmdOK"));
            okEnabled = ok->isEnabled();
            // Cancelling ends the modal window so that Show() can return. It then reports false,
            // and the caller's text and value must be as they were before.
            window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        QString text = QStringLiteral("原来的");
        QVariant value = 5;
        EXPECT_FALSE(service->Show(QVariant(), QVariant(), text, value));
        ASSERT_EQ(dialogs.shown().size(), 1) << "the picker opened";
        EXPECT_TRUE(said);
        EXPECT_FALSE(okEnabled);
        EXPECT_EQ(text, QStringLiteral("原来的"));
        EXPECT_EQ(value.toInt(), 5);
    }
}

GD_INSTANTIATE_DB_TEST(LookupPickersTest);

} // namespace
