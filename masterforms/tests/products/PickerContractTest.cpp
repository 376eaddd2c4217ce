#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

#include "../LibraryClasses.h"
#include "AccountSetFixture.h"
#include "ClassRegistry.h"
#include "IPickerUI.h"
#include "PickerObjects.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "ProductTestSupport.h"
#include "ScriptedDialogs.h"
#include "SelCar.h"
#include "TestProductPicker.h"
#include "VSFlexGrid.h"

namespace {

constexpr int ContractAskingProgram = 500005;
const QString ProductPickerClass = QStringLiteral("productstests.TestProductPicker");

// The demonstration account set, the vehicle picker under "pdmcar" and, until the product picker
// is built, the small test picker under its key "pdmcpml". Forms reach both as a repair order
// does: through the picker service, reading what comes back by name only.
class PickerContractTest : public AccountSetFixture
{
protected:
    bool startsWithDemoData() const override { return true; }
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        registerLibraryClasses();
        ClassRegistry::instance().add<TestProductPicker>(ProductPickerClass);
        exec(QStringLiteral("UPDATE xt_pickers SET progClsID='%1' WHERE pickername='pdmcpml'").arg(ProductPickerClass));
    }
    void TearDown() override
    {
        ClassRegistry::instance().unregister(ProductPickerClass);
        AccountSetFixture::TearDown();
    }

    PickerService* prepared(const QString& key, const QVariantMap& parameters = {})
    {
        PickerService* service = system().Picker(key);
        EXPECT_TRUE(service->Prepare(ContractAskingProgram)) << service->lastError().toStdString();
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            service->Parameters()->Item(it.key())->setValue(it.value());
        return service;
    }
    PickerService* products(const QVariantMap& parameters = {}) { return prepared(QStringLiteral("pdmcpml"), parameters); }
    PickerService* vehicles(const QVariantMap& parameters = {}) { return prepared(QStringLiteral("pdmcar"), parameters); }
    TestProductPicker* productPicker() { return dynamic_cast<TestProductPicker*>(products()->picker()); }
    SelCar* vehiclePicker() { return dynamic_cast<SelCar*>(vehicles()->picker()); }

    // The codes of a product collection, in its order.
    static QStringList codes(QObject* collection)
    {
        QStringList list;
        for (QObject* product : PickerObjects::items(collection))
            list.append(product->property("s物品编码").toString());
        return list;
    }
};

// The typed text of a form's box, checked without showing the picker: the answer is in the two
// texts (Validate itself always says False), and the records come back by name.
TEST_P(PickerContractTest, TypedTextIsAnsweredInTheReturnedTexts)
{
    const struct
    {
        const char* key;
        QVariantMap parameters;
        const char* typed;
        const char* code;
        const char* name;
        const char* field;  // of the record found
        const char* value;
    } cases[] = {
        {"pdmcar", {}, "浙A12345", "1", "浙A12345", "s公司名称", "张伟"},
        {"pdmcar", {}, "LSGUA84L7HE300003", "3", "浙A88001", "s公司名称", "城东物流有限公司"},  // the frame number
        // Suppliers only; by its key (typed as stored, the clerk is told that it cannot be chosen here).
        {"pdmcar", {{QStringLiteral("属性"), 1}}, "浙a12345", "0", "", nullptr, nullptr},
        {"pdmcar", {}, "浙Z00000", "0", "", nullptr, nullptr},
        {"pdmcpml", {}, "FD001", "11", "FD001", "s物品名称", "机油滤清器"},
        {"pdmcpml", {}, "6901234500028", "12", "FD002", "n_s库存单位", "个"},  // the barcode
        {"pdmcpml", {}, "HHS", "13", "FD003", "s规格", "BKR6E"},               // the mnemonic
        {"pdmcpml", {{QStringLiteral("对应科目编号"), 5001}}, "FD001", "", "", nullptr, nullptr},
        {"pdmcpml", {{QStringLiteral("对应科目编号"), 5001}}, "四轮定位", "3", "JX001", "n_s产品类别", "机修项目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        PickerService* service = prepared(QString::fromLatin1(c.key), c.parameters);
        QString code = QStringLiteral("前");
        QString name = QStringLiteral("前");
        EXPECT_FALSE(service->ValidateText(QString(), QString(), QString(), QString::fromUtf8(c.typed), code, name));
        EXPECT_EQ(code, QString::fromUtf8(c.code));
        EXPECT_EQ(name, QString::fromUtf8(c.name));

        QObject* selection = service->Selection();
        ASSERT_NE(selection, nullptr);
        const bool collection = c.key == std::string("pdmcpml");
        if (collection) {
            ASSERT_EQ(PickerObjects::count(selection), c.field ? 1 : 0);
        }
        QObject* record = collection ? PickerObjects::item(selection, 1) : selection;
        if (c.field) {
            EXPECT_EQ(record->property(c.field).toString(), QString::fromUtf8(c.value));
        } else if (!collection) {
            EXPECT_EQ(record->property("l车辆ID").toInt(), 0) << "an empty record";
        }
        service->Parameters()->Clear();
    }
}

// Each look-up starts new objects: what a form read before stays as it was.
TEST_P(PickerContractTest, ALookUpLeavesTheObjectsOfTheLastOneAlone)
{
    QString code;
    QString name;
    PickerService* service = products();
    service->ValidateText(QString(), QString(), QString(), QStringLiteral("FD001"), code, name);
    QPointer<QObject> first = service->Selection();
    service->ValidateText(QString(), QString(), QString(), QStringLiteral("FD002"), code, name);
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(service->Selection(), first.data());
    EXPECT_EQ(codes(first), QStringList{QStringLiteral("FD001")});
    EXPECT_EQ(codes(service->Selection()), QStringList{QStringLiteral("FD002")});

    service = vehicles();
    service->ValidateText(QString(), QString(), QString(), QStringLiteral("浙A12345"), code, name);
    QPointer<QObject> car = service->Selection();
    service->ValidateText(QString(), QString(), QString(), QStringLiteral("浙A67890"), code, name);
    ASSERT_FALSE(car.isNull());
    EXPECT_EQ(car->property("s车牌号").toString(), QStringLiteral("浙A12345"));
    EXPECT_EQ(service->Selection()->property("s车牌号").toString(), QStringLiteral("浙A67890"));

    // A form that takes what it read keeps it when the service discards the picker.
    std::unique_ptr<QObject> taken(car.data());
    taken->setParent(nullptr);
    service->Clear();
    EXPECT_EQ(taken->property("s车牌号").toString(), QStringLiteral("浙A12345"));
}

// A several-row choice of three products, read the way the order lines read it: Count, Item from
// 1, fields by name; each product also under its id as key text.
TEST_P(PickerContractTest, AChoiceComesBackInTheOrderChosenAndACancelLeavesTheBox)
{
    PickerService* service = products();
    ScriptedDialogs dialogs;
    dialogs.onModal([&](QWidget*) { dynamic_cast<TestProductPicker*>(service->picker())->choose({13, 11, 12}); });
    QString text = QStringLiteral("F");
    QVariant value;
    ASSERT_TRUE(service->Show(0, 0, text, value));
    EXPECT_EQ(text, QStringLiteral("FD003"));
    EXPECT_EQ(value, QVariant(13));
    QObject* chosen = service->Selection();
    EXPECT_EQ(PickerObjects::count(chosen), 3);
    EXPECT_EQ(codes(chosen), (QStringList{QStringLiteral("FD003"), QStringLiteral("FD001"), QStringLiteral("FD002")}));
    for (int id : {11, 12, 13}) {
        QObject* product = PickerObjects::item(chosen, QString::number(id));
        ASSERT_NE(product, nullptr) << id;
        EXPECT_EQ(product->property("l产品ID").toInt(), id);
    }
    QObject* first = PickerObjects::item(chosen, 1);
    EXPECT_EQ(first->property("s物品名称").toString(), QStringLiteral("火花塞"));
    EXPECT_EQ(first->property("s规格").toString(), QStringLiteral("BKR6E"));
    EXPECT_EQ(first->property("n_s库存单位").toString(), QStringLiteral("只"));
    EXPECT_TRUE(first->property("Change").toBool());

    dialogs.onModal([&](QWidget*) { dynamic_cast<TestProductPicker*>(service->picker())->cancel(); });
    EXPECT_FALSE(service->Show(0, 0, text, value));
    EXPECT_EQ(text, QStringLiteral("FD003"));
    EXPECT_EQ(service->Selection(), nullptr);

    // The vehicle picker's choice is its one record.
    service = vehicles();
    dialogs.onModal([&](QWidget*) {
        auto* picker = dynamic_cast<SelCar*>(service->picker());
        picker->grid()->setRow(picker->grid()->FixedRows() + 2);
        picker->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    text.clear();
    ASSERT_TRUE(service->Show(0, 0, text, value));
    ASSERT_NE(service->Selection(), nullptr);
    EXPECT_EQ(text, service->Selection()->property("s车牌号").toString());
    EXPECT_EQ(value, service->Selection()->property("l车辆ID"));
    EXPECT_FALSE(text.isEmpty());
}

// What every picker answers alike, whatever it offers.
TEST_P(PickerContractTest, EveryPickerAnswersTheSharedMembersAlike)
{
    for (const QString& key : {QStringLiteral("pdmcar"), QStringLiteral("pdmcpml")}) {
        SCOPED_TRACE(key.toStdString());
        PickerService* service = prepared(key);
        IPickerUI* picker = service->picker();
        ASSERT_NE(picker, nullptr);
        auto* widget = dynamic_cast<QWidget*>(picker);
        EXPECT_EQ(picker->Attributes(QStringLiteral("任何名称")), QString());
        picker->setIsDirty(true);
        EXPECT_FALSE(picker->IsDirty());

        // Text let also fills the search box; an empty text empties it.
        auto* search = widget->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        ASSERT_NE(search, nullptr);
        picker->setText(QStringLiteral("浙A"));
        EXPECT_EQ(search->text(), QStringLiteral("浙A"));
        picker->setText(QString());
        EXPECT_EQ(search->text(), QString());

        // A request for a card goes out through the service.
        qRegisterMetaType<ParameterCollection*>();
        QSignalSpy editForm(service, &PickerService::EditForm);
        if (auto* products = dynamic_cast<TestProductPicker*>(widget))
            products->askForCard();
        else
            widget->findChild<QPushButton*>(QStringLiteral("cmdNew"))->click();
        ASSERT_EQ(editForm.size(), 1);
        EXPECT_EQ(editForm.at(0).at(0).toInt(), key == QStringLiteral("pdmcar") ? 200021 : 200020);
        EXPECT_EQ(editForm.at(0).at(1).toInt(), 0);
        EXPECT_EQ(editForm.at(0).at(3).toInt(), 1);
    }
}

// A caller may hand the picker its own parameters; the picker reads them, and its Clear (when
// the service discards it) empties them.
TEST_P(PickerContractTest, ParametersSetByTheCallerAreReadAndEmptiedByClear)
{
    const struct { const char* key; const char* parameter; int value; const char* typed; const char* code; } cases[] = {
        {"pdmcar", "属性", 1, "浙a12345", "0"},  // a customer's, by its key
        {"pdmcpml", "对应科目编号", 5001, "JX001", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        PickerParameters own;
        own.Item(QString::fromUtf8(c.parameter))->setValue(c.value);
        PickerService* service = prepared(QString::fromLatin1(c.key));
        service->picker()->setParameters(&own);
        EXPECT_EQ(service->Parameters(), &own);
        QString code;
        QString name;
        service->ValidateText(QString(), QString(), QString(), QString::fromUtf8(c.typed), code, name);
        EXPECT_EQ(code, QString::fromLatin1(c.code));
        service->Clear();
        EXPECT_EQ(own.Count(), 0);
    }
}

// Parameters handed in by a caller that has gone are not read any more: the picker starts a set
// of its own instead of touching freed memory. The product key is served by the stand-in here, so
// the library's product pickers are also reached through services of their own.
TEST_P(PickerContractTest, ParametersOfACallerThatHasGoneAreForgotten)
{
    const struct
    {
        const char* key;
        const char* classId;  // null: the service the account set names
        const char* parameter;
        const char* typed;
    } cases[] = {
        {"pdmcar", nullptr, "属性", "浙A12345"},
        {"pdmcpml", nullptr, "属性", "浙A12345"},
        {"pdmcpml", "masterforms.SelCpml", "bomID", "FD001"},
        {"pdmqxxm", "masterforms.SelQxXM", "QxID", "XM01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.classId ? c.classId : "as named"));
        std::unique_ptr<PickerService> own;
        PickerService* service = nullptr;
        if (c.classId) {
            own = std::make_unique<PickerService>(&system(), QString::fromLatin1(c.key), QString::fromLatin1(c.classId));
            ASSERT_TRUE(own->Prepare(ContractAskingProgram)) << own->lastError().toStdString();
            service = own.get();
        } else {
            service = prepared(QString::fromLatin1(c.key));
        }
        {
            PickerParameters gone;
            gone.Item(QString::fromUtf8(c.parameter))->setValue(1);
            service->picker()->setParameters(&gone);
        }
        PickerParameters* now = service->picker()->Parameters();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->Count(), 0);
        EXPECT_NO_FATAL_FAILURE(service->picker()->Refresh());
        QString code;
        QString name;
        EXPECT_NO_FATAL_FAILURE(service->ValidateText(QString(), QString(), QString(), QString::fromUtf8(c.typed), code, name));
    }
}

GD_INSTANTIATE_DB_TEST(PickerContractTest);

} // namespace
