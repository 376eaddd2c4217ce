#include "EntryFormFixture.h"
#include "QxForm.h"
#include "Qx_Add.h"

#include <QPushButton>
#include <QTest>

#include "ClassRegistry.h"
#include "DialogService.h"
#include "OtherWorkstation.h"
#include "QxVehicle.h"
#include "RecordHelper.h"
#include "SelCar.h"
#include "VSFlexGrid.h"
#include "ValueLock.h"
#include "VehiclePlate.h"
#include "frmBY_List.h"

#include <algorithm>
#include <optional>
#include <utility>

// A new repair order whose plate is typed where older builds stored a plate twice, as typed: 张伟's
// 浙B 77777 (the lower ID) and 李娜's 浙B77777 share one key. The order's plate box looks the plate
// up with the vehicle picker itself, as the program does. Then a plate new when typed that another
// workstation stores before the order's save, or while it saves.

namespace {

// Another workstation's save of a new vehicle (and a new customer) as the customer card makes it,
// or as another repair order's does: its locks on the plate and the name, its checks under them,
// and its rows. Refused (nothing written) where the plate or the name is stored already.
struct OtherSave
{
    bool asCard = true;
    QString plate;       // empty: the customer alone
    QString owner;       // a new customer's name
    qint64 ownerId = 0;  // the car stored under this customer instead
    bool looks = true;   // false: stored without a look, as older builds stored twins
    QString engine = QString();
    bool refused = false;
    qint64 vehicle = 0;
    qint64 customer = 0;

    QString operator()(Database& db)
    {
        QList<ValueLock::Value> locks;
        // The card's locks as the cards make them (a plate's key; the name box's unique check on
        // pdmWLDW): an order's must be these.
        if (!plate.isEmpty())
            locks << ValueLock::plate(plate);
        if (ownerId <= 0)
            locks << (asCard ? ValueLock::columnValue(QStringLiteral("pdmWLDW"), QStringLiteral("公司名称"), owner,
                                                      QStringLiteral("  客户名称"))
                             : QxVehicle::ownerNameLock(owner));
        if (!ValueLock::lock(db, locks))
            return QStringLiteral("the other's lock: ") + db.Errors().Description();
        QString error;
        bool plateTaken = false;
        bool nameTaken = false;
        if ((!plate.isEmpty() && !QxVehicle::plateStored(db, plate, &plateTaken, &error))
            || (ownerId <= 0 && !QxVehicle::ownerStored(db, owner, &nameTaken, &error)))
            return QStringLiteral("the other's check: ") + error;
        refused = looks && (plateTaken || nameTaken);
        if (refused)
            return QString();
        RecordHelper keys(&db);
        customer = ownerId;
        if (customer <= 0 && !(asCard ? insertAsCard(db, keys, &error) : QxVehicle::insertOwner(db, keys, owner, {}, &customer, &error)))
            return QStringLiteral("the other's customer: ") + error;
        if (plate.isEmpty())
            return QString();
        if (!QxVehicle::insertVehicle(db, keys, {0, plate, engine, {}, {}, {}}, customer, QString(), &vehicle, &error))
            return QStringLiteral("the other's vehicle: ") + error;
        return QString();
    }

    bool insertAsCard(Database& db, RecordHelper& keys, QString* error)
    {
        *error = keys.NewID(QStringLiteral("pdmwldw"), QStringLiteral("往来ID"), customer);
        if (!error->isEmpty())
            return false;
        if (db.Command(QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 是否停用) VALUES (:id, 4, :code, :name, 0)"))
                .bind(QStringLiteral("id"), customer)
                .bind(QStringLiteral("code"), QStringLiteral("K%1").arg(customer))
                .bind(QStringLiteral("name"), owner)
                .Execute()
            == 1)
            return true;
        *error = db.Errors().Description();
        return false;
    }
};

constexpr qint64 ZhangCar = 801;
constexpr qint64 LiCar = 802;
const QString VehiclePicker = QStringLiteral("platetwins.SelCar");

class PlateTwinsTest : public EntryFormFixture<Qx_Add>
{
protected:
    PlateTwinsTest() : EntryFormFixture({500005, {QStringLiteral("pdmcpml"), QStringLiteral("pdmwldw")}}) {}

    void SetUp() override
    {
        EntryFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        ClassRegistry::instance().add(VehiclePicker, [](QObject*) -> QObject* { return new SelCar; });
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='%1' WHERE pickername='pdmcar'").arg(VehiclePicker)));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 发动机号, 车架号, 车名, 车型, 往来ID, 行驶里程)"
                                        " VALUES (%1, '浙B 77777', 'ENG-801', 'VIN801', '丰田', '凯美瑞', 1, '1000')")
                             .arg(ZhangCar)));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 发动机号, 车架号, 车名, 车型, 往来ID, 行驶里程)"
                                        " VALUES (%1, '浙B77777', 'ENG-802', 'VIN802', '本田', '雅阁', 2, '2000')")
                             .arg(LiCar)));
        openForm(0, {});
        showAt(1100, 720);
    }

    void TearDown() override
    {
        form.reset();
        ClassRegistry::instance().unregister(VehiclePicker);
        EntryFormFixture::TearDown();
    }

    // The other workstation's save, committed on a connection of its own.
    void saveElsewhere(OtherSave& other)
    {
        Database elsewhere;
        ASSERT_TRUE(elsewhere.openWith(testDb().settings()) && elsewhere.BeginTrans()) << elsewhere.Errors().Description().toStdString();
        ASSERT_EQ(other(elsewhere), QString());
        ASSERT_TRUE(elsewhere.CommitTrans());
    }

    int vehiclesOfKey(const QString& typed)
    {
        return db().Command(QStringLiteral("SELECT COUNT(*) FROM pdmcar WHERE ") + db().dialect().plateKey(QStringLiteral("车牌号"))
                            + QStringLiteral("=:key"))
            .bind(QStringLiteral("key"), VehiclePlate::typedKey(typed))
            .Scalar()
            .toInt();
    }
    int customersNamed(const QString& name) { return count(QStringLiteral("SELECT COUNT(*) FROM pdmwldw WHERE 公司名称='%1'").arg(name)); }
    qint64 ofOrder(const char* column) { return number(QStringLiteral("SELECT %1 FROM qxdj WHERE 单据ID=%2").arg(QString::fromUtf8(column)).arg(form->GetID())); }

    // A new order of a plate and a customer new when typed, with the engine number and the sender
    // the clerk typed.
    void typeNewOrder(const QString& plate, const QString& owner)
    {
        ASSERT_TRUE(form->FileNew());
        type(QxBox::Plate, plate);
        ASSERT_TRUE(QxHeader::unmatched(box(QxBox::Plate))) << "new when typed";
        type(QxBox::Owner, owner);
        type(QxBox::Engine, QStringLiteral("ENG-TYPED"));
        type(QxBox::Sender, QStringLiteral("王师傅"));
    }

    // The order's save once the other's holds its locks and rows: on the server the other begins
    // while the clerk reads the question before the save, and commits once the save waits on it; on
    // the file database it has committed by then.
    bool saveAfterTheOther(OtherSave& other)
    {
        std::optional<OtherWorkstation> elsewhere;
        bool started = false;
        dialogs.whileShown([&](const ShownDialog&) {
            if (std::exchange(started, true))
                return;
            if (!isPg()) {
                saveElsewhere(other);
                return;
            }
            elsewhere.emplace(testDb().settings(), [&other](Database& db) { return other(db); });
            EXPECT_EQ(elsewhere->holding(), QString());
        });
        const bool saved = form->FileSave();
        dialogs.whileShown({});
        EXPECT_TRUE(started) << "no question before the save";
        if (elsewhere) {
            bool waited = false;
            EXPECT_EQ(elsewhere->finish(&waited), QString());
            EXPECT_TRUE(waited) << "the order's save never waited for the other's";
        }
        return saved;
    }

    // The order's save holding its locks while the other's begins: on the server the other waits
    // for them while the order's save writes its rows, then looks; on the file database it saves
    // after the order.
    bool saveBeforeTheOther(OtherSave& other)
    {
        if (!isPg()) {
            const bool saved = form->FileSave();
            saveElsewhere(other);
            return saved;
        }
        std::unique_ptr<Database> watcher = testDb().openAnother();
        std::optional<OtherWorkstation> elsewhere;
        bool otherWaited = false;
        db().setStatementTrace([&](const QString& statement, const QVariantList&) {
            if (elsewhere || !statement.startsWith(QLatin1String("insert into pdmwldw"), Qt::CaseInsensitive))
                return;
            elsewhere.emplace(testDb().settings(), [&other](Database& db) { return other(db); }, OtherWorkstation::Step{},
                              OtherWorkstation::Hold::No);
            otherWaited = lockWaiterSeen(*watcher);
        });
        const bool saved = form->FileSave();
        db().setStatementTrace({});
        EXPECT_TRUE(otherWaited) << "the other's save never waited for the order's";
        if (!elsewhere) {
            ADD_FAILURE() << "the order's save added no customer";
            return saved;
        }
        EXPECT_EQ(elsewhere->holding(), QString());
        bool unused = false;
        EXPECT_EQ(elsewhere->finish(&unused), QString());
        return saved;
    }

    // Plate, its vehicle's key, owner, owner's key, member number, sender, phone, engine number.
    QString header() const
    {
        return QStringList{box(QxBox::Plate)->Text(), box(QxBox::Plate)->Value().toString(), box(QxBox::Owner)->Text(),
                           box(QxBox::Owner)->Value().toString(), box(QxBox::Member)->Text(), box(QxBox::Sender)->Text(),
                           box(QxBox::Phone)->Text(), box(QxBox::Engine)->Text()}
            .join(QLatin1Char('|'));
    }
};

const QString Zhang = QStringLiteral("浙B 77777|801|张伟|1|HY0001|张伟|13900000001|ENG-801");
const QString Li = QStringLiteral("浙B77777|802|李娜|2||李娜|13900000002|ENG-802");

// Either plate typed as it is stored takes that vehicle and its owner, and the order is saved for
// that owner; on the file database 浙B77777 took 张伟's vehicle, the first stored, without a word.
// A plate of 鲁 or 皖 typed as stored finds its car on a server in SQL_ASCII too, whose text
// functions read the bytes of those characters.
TEST_P(PlateTwinsTest, APlateTypedAsStoredTakesItsOwnVehicleAndOwner)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 发动机号, 往来ID) VALUES (803, '鲁B88888', 'ENG-803', 1),"
                                    " (804, '皖A66666', 'ENG-804', 2)")));
    const struct
    {
        const char* typed;
        QString header;
        qint64 owner;
        qint64 vehicle;
    } table[] = {{"浙B77777", Li, 2, LiCar},
                 {"浙B 77777", Zhang, 1, ZhangCar},
                 {"鲁B88888", QStringLiteral("鲁B88888|803|张伟|1|HY0001|张伟|13900000001|ENG-803"), 1, 803},
                 {"皖A66666", QStringLiteral("皖A66666|804|李娜|2||李娜|13900000002|ENG-804"), 2, 804}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        ASSERT_TRUE(form->FileNew());
        type(QxBox::Plate, QString::fromUtf8(row.typed));
        EXPECT_EQ(header(), row.header);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << messages().toStdString();
        ASSERT_TRUE(form->FileSave()) << messages().toStdString();
        EXPECT_EQ(ofOrder("客户ID"), row.owner);
        EXPECT_EQ(ofOrder("车牌ID"), row.vehicle);
    }
}

// A spelling of neither (another case, blanks anywhere) asks which vehicle is meant, listing both
// with their owners; the one chosen fills the order. Cancelled, no vehicle is taken and none is
// added: the plate box is emptied for the plate to be typed again, and the owner, card and contact
// of the vehicle shown before go. Kept as a vehicle to add, the plate would have made a third car
// of that key, as 浙B and 77777 with nineteen blanks between did.
TEST_P(PlateTwinsTest, APlateOfNeitherSpellingIsTheClerksChoiceAndACancelTakesNoOwner)
{
    const QString spellings[] = {QStringLiteral("浙b77777"), QStringLiteral("浙B") + QString(19, QLatin1Char(' ')) + QStringLiteral("77777")};
    for (const QString& typed : spellings) {
        SCOPED_TRACE(typed.toStdString());
        ASSERT_TRUE(form->FileNew());
        const qsizetype before = dialogs.shown().size();
        QStringList owners;
        dialogs.onModal([&](QWidget* window) {
            auto* picker = window->findChild<SelCar*>();
            ASSERT_TRUE(picker);
            VSFlexGrid* grid = picker->grid();
            for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
                owners << grid->TextMatrix(row, 9);
            grid->setRow(grid->FixedRows() + 1);
            picker->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        type(QxBox::Plate, typed);
        ASSERT_EQ(dialogs.shown().size(), before + 1);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("车牌号[%1]对应多辆车，请选择").arg(typed));
        EXPECT_EQ(owners, (QStringList{QStringLiteral("张伟"), QStringLiteral("李娜")}));
        EXPECT_EQ(header(), Li);
    }

    type(QxBox::Plate, QStringLiteral("浙b 77777"));  // nothing queued: the window is closed
    EXPECT_EQ(header(), QStringLiteral("|0||0||||"));
    EXPECT_FALSE(box(QxBox::Owner)->Locked()) << "the owner is the clerk's to give";
    EXPECT_EQ(dialogs.messageTexts(), QStringList());
    const qint64 vehiclesBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcar")).toLongLong();
    form->FileSave();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("请输入车牌号码!")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcar")), vehiclesBefore);
}

// A mark a paste brings along unseen (a zero-width space) makes no look-alike of 李娜's plate: the
// plate typed is hers, and a save adds no vehicle.
TEST_P(PlateTwinsTest, AnInvisibleMarkMakesNoLookAlikeVehicle)
{
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙B77777\u200B"));
    EXPECT_EQ(dialogs.shown().size(), 0);
    EXPECT_EQ(header(), Li);
    type(QxBox::Owner, QStringLiteral("新客户"));
    const int vehicles = count(QStringLiteral("SELECT COUNT(*) FROM pdmcar"));
    form->FileSave();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcar")), vehicles) << messages().toStdString();
    EXPECT_EQ(vehiclesOfKey(QStringLiteral("浙B77777")), 2);
}

// 李娜's 浙B77777 typed on a new order while the picker does not offer it (李娜 stopped): the clerk
// is told that the vehicle of that plate cannot be chosen here, naming no owner; the box takes no
// vehicle and no owner, and the order is saved neither on 张伟, whose 浙B 77777 it filled in
// without a word, nor with the plate as a vehicle to add. With 李娜 active again, her vehicle is
// taken as ever.
TEST_P(PlateTwinsTest, APlateStoredOnAVehicleThePickerDoesNotOfferFillsInNoOther)
{
    const QString told = QStringLiteral("车牌号[浙B77777]的车辆不能在这里选择");
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmwldw SET 是否停用=1 WHERE 往来ID=2")));
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙B77777"));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{told});
    EXPECT_EQ(box(QxBox::Plate)->Value().toLongLong(), 0);
    EXPECT_EQ(header().section(QLatin1Char('|'), 2), QStringLiteral("|0||||")) << "no owner, card or contact";
    const qint64 vehiclesBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcar")).toLongLong();
    const qint64 ordersBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM qxdj")).toLongLong();
    EXPECT_FALSE(form->FileSave());
    EXPECT_TRUE(dialogs.messageTexts().contains(told));
    for (const QString& owner : {QStringLiteral("李娜"), QStringLiteral("张伟")})
        EXPECT_FALSE(messages().contains(owner)) << messages().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcar")).toLongLong(), vehiclesBefore);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM qxdj")).toLongLong(), ordersBefore);

    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmwldw SET 是否停用=0 WHERE 往来ID=2")));
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙B77777"));
    EXPECT_EQ(header(), Li);
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT 客户ID FROM qxdj WHERE 单据ID=%1").arg(form->GetID())), 2);
}

// A vehicle the customer card stored after the clerk typed its plate as new is the order's at the
// save, with its owner, whether its plate is spelt as typed or only shares the key; its owner
// where the clerk typed another is the clerk's to accept, and a customer of the typed name stored
// meanwhile is taken, never added a second time. The old save asked 新建入基础库 and stored a second
// car and a second owner, whose card then refused every save.
TEST_P(PlateTwinsTest, ANewPlateStoredElsewhereBeforeTheSaveIsTakenWithItsOwner)
{
    struct Stored
    {
        const char* plate;  // nullptr: the customer alone
        qint64 owner;       // 0: the clerk's new customer, stored with it
        bool looks = true;  // false: stored as older builds stored twins
        const char* engine = "";
    };
    const QString taking = QStringLiteral("车牌号码[%1]已在基础库中，车主为[李娜]，不是本单的[%2]：是否改用基础库中的车辆及其车主？");
    const QString adding = QStringLiteral("车牌号码不存在于基础库，新建入基础库？");
    const struct
    {
        const char* what;
        const char* typed;
        std::vector<Stored> stored;
        const QString* asked;  // the save's one question, answered by `answer`
        int answer;
        bool chooses;  // the save lists the twins, and the clerk takes 李娜's
        qint64 owner;  // 0: the customer of the typed name
    } table[] = {
        {"the car with the typed customer", "浙C10001", {{"浙C10001", 0}}, nullptr, 0, false, 0},
        {"a twin by the key with the typed customer", "浙c 10002", {{"浙C10002", 0}}, nullptr, 0, false, 0},
        {"the car of another customer, accepted", "浙C10003", {{"浙C10003", 2, true, "ENG-STORED"}}, &taking, DialogService::Yes, false, 2},
        {"the car of another customer, declined", "浙C10004", {{"浙C10004", 2}}, &taking, DialogService::No, false, -1},
        {"the customer alone", "浙C10005", {{nullptr, 0}}, &adding, DialogService::Yes, false, 0},
        {"two twins stored", "浙c10006", {{"浙C 10006", 1, false}, {"浙C10006", 2, false}}, nullptr, 0, true, 2},
    };
    int round = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const QString typed = QString::fromUtf8(row.typed);
        const QString name = QStringLiteral("新车主%1").arg(++round);
        ASSERT_NO_FATAL_FAILURE(typeNewOrder(typed, name));
        qint64 vehicle = 0;
        qint64 customer = 0;
        QString engine = QStringLiteral("ENG-TYPED");
        for (const Stored& stored : row.stored) {
            OtherSave card{true, QString::fromUtf8(stored.plate), name, stored.owner, stored.looks, QString::fromUtf8(stored.engine)};
            engine = card.engine.isEmpty() ? engine : card.engine;
            ASSERT_NO_FATAL_FAILURE(saveElsewhere(card));
            vehicle = card.vehicle;
            customer = stored.owner > 0 ? customer : card.customer;
        }
        const qsizetype before = dialogs.shown().size();
        if (row.asked)
            dialogs.answer(row.answer);
        if (row.chooses)
            dialogs.onModal([](QWidget* window) {
                auto* picker = window->findChild<SelCar*>();
                ASSERT_TRUE(picker);
                picker->grid()->setRow(picker->grid()->FixedRows() + 1);
                picker->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            });
        const int orders = count(QStringLiteral("SELECT COUNT(*) FROM qxdj"));
        const bool saved = form->FileSave();
        QStringList questions;
        for (qsizetype i = before; i < dialogs.shown().size(); ++i)
            if (dialogs.shown().at(i).kind == ShownDialog::MessageBox)
                questions << dialogs.shown().at(i).text;
        EXPECT_EQ(questions, !row.asked            ? QStringList()
                             : row.asked == &taking ? QStringList{taking.arg(typed, name)}
                                                    : QStringList{*row.asked});
        EXPECT_EQ(dialogs.shown().size() - before, questions.size() + (row.chooses ? 1 : 0));
        const auto stores = [&row](auto what) { return std::count_if(row.stored.begin(), row.stored.end(), what); };
        const int cars = int(stores([](const Stored& s) { return s.plate != nullptr; }));
        EXPECT_EQ(vehiclesOfKey(typed), cars > 0 ? cars : int(saved)) << "no car added beside the stored one";
        EXPECT_EQ(customersNamed(name), int(stores([](const Stored& s) { return s.owner == 0; })));
        if (row.owner < 0) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj")), orders);
            EXPECT_EQ(box(QxBox::Plate)->Text() + QLatin1Char('|') + box(QxBox::Owner)->Text(), typed + QLatin1Char('|') + name)
                << "the order as typed";
            form->FileCancel();
            continue;
        }
        ASSERT_TRUE(saved) << messages().toStdString();
        EXPECT_EQ(ofOrder("客户ID"), row.owner > 0 ? row.owner : customer);
        if (vehicle > 0) {
            EXPECT_EQ(ofOrder("车牌ID"), vehicle);
        } else {
            EXPECT_EQ(text(QStringLiteral("SELECT 车牌号 FROM pdmcar WHERE ID=%1").arg(ofOrder("车牌ID"))), typed);
        }
        EXPECT_EQ(text(QStringLiteral("SELECT 送修人 FROM qxdj WHERE 单据ID=%1").arg(form->GetID())), QStringLiteral("王师傅"));
        EXPECT_EQ(text(QStringLiteral("SELECT 发动机号 FROM pdmcar WHERE ID=%1").arg(ofOrder("车牌ID"))), engine)
            << "the clerk's engine number where the stored car had none, else the car's";
    }
}

// Two workstations save one new plate at the same moment, this order and another order or a
// customer card, the plate spelt alike or only of one key: the one that locks the plate first
// stores the vehicle, the other finds it under the lock and is refused, nothing of it stored. The
// order refused says so and keeps what was typed; saved again it takes the stored car. A customer
// of the order's new name stored meanwhile refuses it likewise. On the server the two saves wait
// for each other; the file database's write lock keeps them apart. The old save stored both cars.
TEST_P(PlateTwinsTest, TwoSavesOfOneNewPlateStoreOneVehicle)
{
    const struct
    {
        const char* what;
        bool asCard;
        bool twin;          // the order's plate spelt otherwise, of the same key
        bool customerOnly;  // the other stores the customer alone
        bool otherFirst;    // the other holds its locks when the order's save begins
    } table[] = {
        {"a card first", true, false, false, true},
        {"a card first, a twin by the key", true, true, false, true},
        {"an order first", false, false, false, true},
        {"an order first, a twin by the key", false, true, false, true},
        {"this order before a card", true, false, false, false},
        {"this order before a card, a twin by the key", true, true, false, false},
        {"this order before another", false, false, false, false},
        {"this order before another, a twin by the key", false, true, false, false},
        {"a card's customer of the order's new name first", true, false, true, true},
    };
    int serial = 20000;
    for (int round = 1; round <= 3; ++round) {
        for (const auto& row : table) {
            SCOPED_TRACE(QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(row.what)).toStdString());
            const QString plate = QStringLiteral("浙D%1").arg(++serial);
            const QString typed = row.twin ? QStringLiteral("浙d %1").arg(serial) : plate;
            const QString name = QStringLiteral("同名车主%1").arg(serial);
            ASSERT_NO_FATAL_FAILURE(typeNewOrder(typed, name));
            OtherSave other{row.asCard, row.customerOnly ? QString() : plate, name};
            const int orders = count(QStringLiteral("SELECT COUNT(*) FROM qxdj"));
            dialogs.answer(DialogService::Yes);  // 新建入基础库
            const bool saved = row.otherFirst ? saveAfterTheOther(other) : saveBeforeTheOther(other);
            EXPECT_EQ(vehiclesOfKey(plate), row.customerOnly ? 0 : 1);
            EXPECT_EQ(customersNamed(name), 1);
            if (!row.otherFirst) {
                EXPECT_TRUE(saved) << messages().toStdString();
                EXPECT_TRUE(other.refused);
                EXPECT_EQ(ofOrder("车牌ID"), number(QStringLiteral("SELECT ID FROM pdmcar WHERE 车牌号='%1'").arg(VehiclePlate::stored(typed))));
                continue;
            }
            EXPECT_FALSE(saved);
            EXPECT_FALSE(other.refused);
            EXPECT_EQ(dialogs.last().text,
                      row.customerOnly
                          ? QStringLiteral("车主[%1]刚由其他工作站存入基础库，本单没有保存：请再次保存，本单将使用基础库中的车主。").arg(name)
                          : QStringLiteral("车牌号码[%1]刚由其他工作站存入基础库，本单没有保存：请再次保存，本单将使用基础库中的车辆。")
                                .arg(VehiclePlate::stored(typed)));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj")), orders);
            EXPECT_EQ(box(QxBox::Plate)->Text() + QLatin1Char('|') + box(QxBox::Owner)->Text(), typed + QLatin1Char('|') + name);

            if (row.customerOnly)
                dialogs.answer(DialogService::Yes);  // the plate is still new
            ASSERT_TRUE(form->FileSave()) << messages().toStdString();
            EXPECT_EQ(ofOrder("客户ID"), other.customer);
            if (!row.customerOnly) {
                EXPECT_EQ(ofOrder("车牌ID"), other.vehicle);
            }
            EXPECT_EQ(vehiclesOfKey(plate), 1);
            EXPECT_EQ(customersNamed(name), 1);
        }
    }
}

// While the clerk chooses, the order's boxes lose the focus to the window without the clerk leaving
// them: the due maintenance is offered once the vehicle is chosen, for that vehicle, where it came
// up over the choice for the vehicle shown before.
TEST_P(PlateTwinsTest, TheMaintenanceOfferWaitsForTheChosenVehicle)
{
    ASSERT_TRUE(exec(QStringLiteral(
        "INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 上次汽修明细ID, 预计保养日期, 实际保养日期,"
        " 汽修明细ID, 汽修ID, sign) VALUES (901, %1, 1, '2025-01-10 00:00:00', '900', 0, '2026-03-10 00:00:00',"
        " '1900-01-01 00:00:00', 0, 0, 0), (902, %2, 1, '2025-01-10 00:00:00', '900', 0, '2026-03-10 00:00:00',"
        " '1900-01-01 00:00:00', 0, 0, 0)")
                         .arg(ZhangCar)
                         .arg(LiCar)));
    ASSERT_TRUE(form->FileNew());
    QStringList offers;
    const auto offer = [&](QWidget* window) {
        auto* due = qobject_cast<frmBY_List*>(window);
        ASSERT_TRUE(due);
        offers << box(QxBox::Plate)->Value().toString();
        QTest::mouseClick(due->command(1), Qt::LeftButton);
    };
    dialogs.onModal(offer);
    type(QxBox::Plate, QStringLiteral("浙B 77777"));
    leave(QxBox::Plate);
    ASSERT_EQ(offers, QStringList{QString::number(ZhangCar)});

    bool choosing = false;
    dialogs.onModal([&](QWidget* window) {
        auto* picker = window->findChild<SelCar*>();
        ASSERT_TRUE(picker);
        choosing = true;
        leave(QxBox::Owner);
        leave(QxBox::Mileage);
        choosing = false;
        picker->grid()->setRow(picker->grid()->FixedRows() + 1);
        picker->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    dialogs.onModal([&](QWidget* window) {
        EXPECT_FALSE(choosing) << "offered over the choice";
        offer(window);
    });
    type(QxBox::Plate, QStringLiteral("浙b77777"));
    leave(QxBox::Plate);
    EXPECT_EQ(offers, (QStringList{QString::number(ZhangCar), QString::number(LiCar)}));
    EXPECT_EQ(header(), Li);
}

GD_INSTANTIATE_DB_TEST_WITH_ASCII(PlateTwinsTest);

} // namespace
