#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <memory>

#include "PickerParameter.h"
#include "PickerParameters.h"
#include "ScriptedDialogs.h"
#include "SelCar.h"
#include "VSFlexGrid.h"
#include "VehicleFixture.h"

namespace {

constexpr int AskingProgram = 500005;
constexpr int Column车主 = 9;  // 公司名称, the owner, in the picker's list

struct Twin
{
    const char* plate;
    int owner;
};

// Older builds stored plates as typed: 张伟's 浙B 77777 and 李娜's 浙B77777 share one key. Each test
// runs with either stored first (the lower ID), as a shop's data may hold them; 浙A10001 stands
// alone.
class SelCarTwinsTest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        if (HasFatalFailure())
            return;
        addCustomerSubType(4, QStringLiteral("个人客户"), QStringLiteral("0101"));
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"), QStringLiteral("139001"), 4);
        addPartner(2, QStringLiteral("C002"), QStringLiteral("李娜"), QStringLiteral("139002"), 4);
        addVehicle(1, QStringLiteral("浙A10001"), 1, QStringLiteral("大众"), QStringLiteral("VIN0001"));
    }

    // The twins stored in this order, the first with the lower ID; the picker opened afresh.
    void storeTwins(const Twin& first, const Twin& second)
    {
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcar WHERE ID IN (21, 22)")));
        addVehicle(21, QString::fromUtf8(first.plate), first.owner, QStringLiteral("丰田"), QStringLiteral("VIN0021"));
        addVehicle(22, QString::fromUtf8(second.plate), second.owner, QStringLiteral("本田"), QStringLiteral("VIN0022"));
        picker = std::make_unique<SelCar>();
        ASSERT_TRUE(picker->Init(&system(), AskingProgram, QStringLiteral("pdmcar")));
    }

    struct Taken
    {
        QString code, name, owner, phone;
    };
    Taken validate(const QString& typed)
    {
        Taken taken;
        picker->Validate(QString(), QString(), QString(), typed, taken.code, taken.name);
        const QObject* record = picker->Objects();
        taken.owner = record->property("s公司名称").toString();
        taken.phone = record->property("s电话").toString();
        return taken;
    }

    QStringList column(int col) const
    {
        QStringList cells;
        for (int row = picker->grid()->FixedRows(); row < picker->grid()->Rows(); ++row)
            cells << picker->grid()->TextMatrix(row, col);
        return cells;
    }

    std::unique_ptr<SelCar> picker;
};

const Twin Zhang{"浙B 77777", 1};
const Twin Li{"浙B77777", 2};

// A plate typed as one of the twins is stored takes that twin, whichever is stored first, where
// the first row of the statement was taken, so that 浙B77777 could fill in 张伟's vehicle.
TEST_P(SelCarTwinsTest, APlateTypedAsStoredTakesThatVehicleWhicheverIsStoredFirst)
{
    const struct
    {
        const char* typed;
        const char* plate;
        const char* owner;
        const char* phone;
    } table[] = {
        {"浙B 77777", "浙B 77777", "张伟", "139001"},
        {"浙B77777", "浙B77777", "李娜", "139002"},
        {" 浙B77777 ", "浙B77777", "李娜", "139002"},
        // One vehicle of the key, not spelt as typed: taken as ever.
        {"浙a 10001", "浙A10001", "张伟", "139001"},
        // A frame number still names its vehicle.
        {"VIN0022", nullptr, nullptr, nullptr},
    };
    for (const auto& order : {std::pair{Zhang, Li}, std::pair{Li, Zhang}}) {
        SCOPED_TRACE(order.first.plate);
        storeTwins(order.first, order.second);
        ScriptedDialogs dialogs;
        for (const auto& row : table) {
            SCOPED_TRACE(row.typed);
            const Taken taken = validate(QString::fromUtf8(row.typed));
            if (!row.plate) {
                EXPECT_EQ(taken.code, QStringLiteral("22"));
                EXPECT_EQ(taken.name, QString::fromUtf8(order.second.plate));
                continue;
            }
            EXPECT_EQ(taken.name, QString::fromUtf8(row.plate));
            EXPECT_EQ(taken.owner, QString::fromUtf8(row.owner));
            EXPECT_EQ(taken.phone, QString::fromUtf8(row.phone));
            EXPECT_EQ(picker->Value().toLongLong(), taken.code.toLongLong());
        }
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
}

// A spelling of neither twin asks which vehicle is meant: the picker's window lists the twins
// alone, each with its owner, in the order they were stored, and nothing there brings the others
// back; the choice is taken, a cancel takes none. Where the first row was taken without a word.
TEST_P(SelCarTwinsTest, AKeyOfSeveralVehiclesNoneSpeltAsTypedIsTheClerksChoice)
{
    for (const auto& order : {std::pair{Zhang, Li}, std::pair{Li, Zhang}}) {
        SCOPED_TRACE(order.first.plate);
        storeTwins(order.first, order.second);
        ScriptedDialogs dialogs;
        QStringList owners;
        bool typesLocked = false;
        dialogs.onModal([&](QWidget* window) {
            owners = column(Column车主);
            typesLocked = !picker->findChild<QComboBox*>(QStringLiteral("cboType"))->isEnabled()
                          && !picker->findChild<QPushButton*>(QStringLiteral("cmdRefresh"))->isEnabled();
            ASSERT_TRUE(window->isAncestorOf(picker.get()));
            const int liRow = picker->grid()->FixedRows() + (order.first.owner == Li.owner ? 0 : 1);
            picker->grid()->setRow(liRow);
            picker->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        const Taken chosen = validate(QStringLiteral("浙b77777"));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().kind, ShownDialog::ModalWindow);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("车牌号[浙b77777]对应多辆车，请选择"));
        EXPECT_EQ(owners, order.first.owner == Zhang.owner ? (QStringList{QStringLiteral("张伟"), QStringLiteral("李娜")})
                                                           : (QStringList{QStringLiteral("李娜"), QStringLiteral("张伟")}));
        EXPECT_TRUE(typesLocked);
        EXPECT_EQ(chosen.name, QStringLiteral("浙B77777"));
        EXPECT_EQ(chosen.owner, QStringLiteral("李娜"));
        EXPECT_EQ(chosen.phone, QStringLiteral("139002"));
        EXPECT_EQ(chosen.code, order.first.owner == Li.owner ? QStringLiteral("21") : QStringLiteral("22"));
        EXPECT_EQ(picker->parentWidget(), nullptr) << "the picker leaves the window with it";

        // Cancelled (nothing queued closes the window): no vehicle, as when none is found.
        const Taken none = validate(QStringLiteral("浙b 77777"));
        EXPECT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(none.code, QStringLiteral("0"));
        EXPECT_EQ(none.name, QString());
        EXPECT_EQ(none.owner, QString());
        EXPECT_EQ(picker->Value().toLongLong(), 0);

        // Shown again, the picker lists every vehicle, its contact type free again.
        ASSERT_TRUE(picker->Refresh());
        EXPECT_EQ(column(1).size(), 3);
        EXPECT_TRUE(picker->findChild<QComboBox*>(QStringLiteral("cboType"))->isEnabled());
    }
}

// How 李娜's 浙B77777 stands to the clerk: offered by the picker, or out of its reach.
struct Reach
{
    const char* what;
    bool stopped;
    bool rights;     // the clerk sees only the customers of salesperson 7, 张伟 alone
    bool otherType;  // 李娜 is a 单位客户, and the form asks for the vehicles of 个人客户 (0101)
    bool offered() const { return !stopped && !rights && !otherType; }
};

// What a typed plate comes to.
enum class Outcome { TakesLi, TakesZhang, Told, Asked, Nothing };

// A plate typed as it is stored on a vehicle the picker does not offer takes no other vehicle of
// its key: the clerk is told that it cannot be chosen here, without its owner's name, and nothing
// is taken. Where the look-up read the picker's vehicles alone and took 张伟's 浙B 77777 without a
// word. A spelling only of its key, or its frame number, finds the vehicles the picker offers.
TEST_P(SelCarTwinsTest, APlateStoredOnAVehicleThePickerDoesNotOfferTakesNoOther)
{
    const Reach reaches[] = {
        {"offered", false, false, false},
        {"stopped", true, false, false},
        {"outside the clerk's rights", false, true, false},
        {"of a contact type the form does not ask for", false, false, true},
    };
    const struct
    {
        const char* typed;
        Outcome offered;  // where 李娜's vehicle is offered
        Outcome notOffered;
    } table[] = {
        {"浙B77777", Outcome::TakesLi, Outcome::Told},
        // A paste: a byte-order mark, a zero-width space, blanks.
        {"\xEF\xBB\xBF浙B77777\xE2\x80\x8B  ", Outcome::TakesLi, Outcome::Told},
        {"浙B 77777", Outcome::TakesZhang, Outcome::TakesZhang},
        {"浙b77777", Outcome::Asked, Outcome::TakesZhang},
        {"VIN-LI", Outcome::TakesLi, Outcome::Nothing},
    };
    addCustomerSubType(5, QStringLiteral("单位客户"), QStringLiteral("0102"));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (1, 7)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO su_messagetexts (id, textno, textvalue) VALUES (%1, 2012, '7')").arg(adminId())));
    for (const Reach& reach : reaches) {
        SCOPED_TRACE(reach.what);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmwldw SET 是否停用=%1, 联系类型ID=%2 WHERE 往来ID=2")
                             .arg(reach.stopped ? 1 : 0)
                             .arg(reach.otherType ? 5 : 4)));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_accinformation WHERE item_code='isxsyglkh'")));
        if (reach.rights) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_value)"
                                            " VALUES ('system', 'isxsyglkh', '1')")));
        }
        for (const auto& order : {std::pair{Zhang, Li}, std::pair{Li, Zhang}}) {
            SCOPED_TRACE(order.first.plate);
            storeTwins(order.first, order.second);
            ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车架号='VIN-LI' WHERE 车牌号='浙B77777'")));
            if (reach.otherType)
                picker->Parameters()->Item(QStringLiteral("类型"))->setValue(QStringLiteral("0101"));
            for (const auto& row : table) {
                SCOPED_TRACE(row.typed);
                ScriptedDialogs dialogs;
                const Taken taken = validate(QString::fromUtf8(row.typed));
                const Outcome outcome = reach.offered() ? row.offered : row.notOffered;
                switch (outcome) {
                case Outcome::Told:
                    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("车牌号[浙B77777]的车辆不能在这里选择")});
                    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示"));
                    break;
                case Outcome::Asked:
                    ASSERT_EQ(dialogs.shown().size(), 1);
                    EXPECT_EQ(dialogs.last().kind, ShownDialog::ModalWindow);
                    break;
                default:
                    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
                }
                const Twin* owner = outcome == Outcome::TakesLi ? &Li : outcome == Outcome::TakesZhang ? &Zhang : nullptr;
                EXPECT_EQ(taken.owner, owner ? QString::fromUtf8(owner == &Li ? "李娜" : "张伟") : QString());
                EXPECT_EQ(taken.name, owner ? QString::fromUtf8(owner->plate) : QString());
                EXPECT_EQ(taken.code == QStringLiteral("0"), !owner);
                EXPECT_EQ(picker->Value().toLongLong(), taken.code.toLongLong());
            }
        }
    }
}

// The plates of every province, and a full-width letter, are found as typed and by their key on
// both backends, on a server database in SQL_ASCII too, where the server's text functions read
// the bytes of a character of several; a paste's invisible marks and blanks change nothing. A
// full-width letter is no Latin one, of either case.
TEST_P(SelCarTwinsTest, EveryProvincesPlateIsFoundAsTypedAndByItsKey)
{
    const QStringList plates{QStringLiteral("鲁A12345"), QStringLiteral("皖B23456"), QStringLiteral("冀C34567"),
                             QStringLiteral("鄂D45678"), QStringLiteral("桂E56789"), QStringLiteral("吉F67890"),
                             QStringLiteral("宁G78901"), QStringLiteral("港H89012"), QStringLiteral("浙ｂ10001")};
    for (int i = 0; i < plates.size(); ++i)
        addVehicle(31 + i, plates.at(i), 1 + i % 2, QStringLiteral("大众"), QStringLiteral("VIN%1").arg(31 + i));
    picker = std::make_unique<SelCar>();
    ASSERT_TRUE(picker->Init(&system(), AskingProgram, QStringLiteral("pdmcar")));
    ScriptedDialogs dialogs;
    for (int i = 0; i < plates.size(); ++i) {
        const QString& plate = plates.at(i);
        const QString province = plate.left(1);
        const QString rest = plate.mid(1);
        for (const QString& typed : {plate, province + rest.toLower(), province + QStringLiteral("\u3000") + rest,
                                     QStringLiteral("\uFEFF") + plate, province + QStringLiteral("\u200B") + rest.toLower(),
                                     province + QString(19, QLatin1Char(' ')) + rest, QString(19, QLatin1Char(' ')) + plate}) {
            SCOPED_TRACE(typed.toStdString());
            const Taken taken = validate(typed);
            EXPECT_EQ(taken.code, QString::number(31 + i));
            EXPECT_EQ(taken.name, plate);
        }
    }
    for (const char* other : {"浙Ｂ10001", "浙B10001", "鲁Ａ12345"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(validate(QString::fromUtf8(other)).code, QStringLiteral("0"));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

GD_INSTANTIATE_DB_TEST_WITH_ASCII(SelCarTwinsTest);

} // namespace
