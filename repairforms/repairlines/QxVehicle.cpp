#include "QxVehicle.h"

#include <cmath>
#include <optional>
#include <vector>

#include "Database.h"
#include "EditTextRules.h"
#include "FieldWriteBack.h"
#include "PartnerCode.h"
#include "RecordHelper.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"
#include "VehiclePlate.h"
#include "VehicleWriteBack.h"

namespace {

constexpr int CustomerKind = 2;  // 属性 of the customers' contact types

bool failed(Database& db, QString* error)
{
    if (db.Errors().isEmpty())
        return false;
    *error = db.Errors().Description();
    return true;
}

bool failure(Database& db, QString* error)
{
    *error = db.Errors().Description();
    return false;
}

QString text(const Recordset& rs, const char* field)
{
    return ValueConverter::ToText(rs.Fields(QString::fromUtf8(field)));
}

qint64 number(const Recordset& rs, const char* field)
{
    return ValueConverter::ToId(rs.Fields(QString::fromUtf8(field)));
}

// The member card's serial number that a typed text stands for; -1 for a text whose number is 0,
// so that cards without a serial number are not all found.
qint64 serialOf(const QString& typed)
{
    const qint64 n = qint64(std::llround(ValueConverter::leadingNumber(typed)));
    return n == 0 ? -1 : n;
}

// The mileage as the master row keeps it: the whole kilometres the order's text reads as ("56,300"
// gives 56300), up to what an odometer can show; none for any other text ("约5万", "5x7", a
// negative number, a fraction, a number of more digits than any vehicle runs), which leaves the
// vehicle's own and never becomes a number of its leading digits, nor 0 or 1e30 of a long paste.
std::optional<QString> mileageNumber(const QString& mileage)
{
    constexpr qint64 MostAnOdometerShows = 9999999;
    const std::optional<QString> digits = EditTextRules::numberDigits(mileage);
    if (!digits || digits->startsWith(QLatin1Char('-')))
        return std::nullopt;
    QStringView whole(*digits);
    if (whole.startsWith(QLatin1Char('+')))
        whole = whole.mid(1);
    const qsizetype point = whole.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        for (QChar decimal : whole.mid(point + 1))
            if (decimal != QLatin1Char('0'))
                return std::nullopt;
        whole = whole.left(point);
    }
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole = whole.mid(1);
    if (whole.isEmpty() || whole.size() > 7)
        return std::nullopt;
    const qint64 km = whole.toLongLong();
    if (km > MostAnOdometerShows)
        return std::nullopt;
    return QString::number(km);
}

// A field of the vehicle a repair order writes back: as the form read it, as the clerk left it,
// and as it was stored when read. The stored text is compared as it is (blanks and all), so that a
// field the form showed trimmed is still found unchanged.
struct VehicleField
{
    const char* column;
    const char* caption;
    QVariant was;
    QVariant now;
    QVariant stored;
    bool changed() const { return was != now; }
};

std::vector<VehicleField> fieldsOf(const QxVehicle::Shown& shown, const QxVehicle::Vehicle& vehicle, qint64 ownerId)
{
    return {
        {"车牌号", "车牌号码", VehiclePlate::stored(shown.vehicle.plate), VehiclePlate::stored(vehicle.plate),
         shown.stored.plate},
        {"发动机号", "发动机号", shown.vehicle.engine, vehicle.engine, shown.stored.engine},
        {"车架号", "车架号", shown.vehicle.frame, vehicle.frame, shown.stored.frame},
        {"车名", "车名", shown.vehicle.name, vehicle.name, shown.stored.name},
        {"车型", "车型", shown.vehicle.model, vehicle.model, shown.stored.model},
        {"往来ID", "车主", shown.ownerId, ownerId, shown.storedOwner},
    };
}

// The field as FieldWriteBack writes it. The vehicle card neither shows nor writes the engine
// number: a change of it alone raises no version that would refuse a card being edited.
FieldWriteBack::Field writtenField(const VehicleField& field)
{
    const QString column = QString::fromUtf8(field.column);
    const bool owner = column == QStringLiteral("往来ID");
    return {column, QString::fromUtf8(field.caption), field.now, field.stored, owner,
            column != QStringLiteral("发动机号"), owner ? VehicleWriteBack::owner() : FieldWriteBack::KeyOf()};
}

const QString CardWhere = QStringLiteral(" where inactive=1 and (pdmhy.会员卡SN号=:n or pdmhy.会员卡号=:s1"
                                         " or pdmhy.会员编号=:s2)");

SqlCommand bindCard(SqlCommand command, const QString& typed)
{
    command.bind(QStringLiteral("n"), serialOf(typed))
        .bind(QStringLiteral("s1"), typed)
        .bind(QStringLiteral("s2"), typed);
    return command;
}

} // namespace

namespace QxVehicle {

bool memberOf(Database& db, qint64 ownerId, Member* member, QString* error)
{
    *member = Member();
    const Recordset rs = db.Command(QStringLiteral("select 会员ID,会员编号 from pdmhy where inactive=1 and 往来ID=:owner"
                                                   " order by 会员ID"))
                             .bind(QStringLiteral("owner"), ownerId)
                             .Recordset();
    if (failed(db, error))
        return false;
    if (!rs.Eof()) {
        member->id = number(rs, "会员ID");
        member->number = text(rs, "会员编号");
    }
    return true;
}

bool ownerOf(Database& db, qint64 vehicleId, qint64* ownerId, QString* error)
{
    *ownerId = ValueConverter::ToId(db.Command(QStringLiteral("select 往来ID from pdmcar where ID=:car"))
                                                   .bind(QStringLiteral("car"), vehicleId)
                                                   .Scalar());
    return !failed(db, error);
}

bool firstVehicleOf(Database& db, qint64 ownerId, Vehicle* vehicle, QString* error)
{
    *vehicle = Vehicle();
    const Recordset rs = db.Command(QStringLiteral("select ID,车牌号,发动机号,车架号,车名,车型 from pdmcar"
                                                   " where 往来ID=:owner order by ID"))
                             .bind(QStringLiteral("owner"), ownerId)
                             .Recordset();
    if (failed(db, error))
        return false;
    if (!rs.Eof())
        *vehicle = {number(rs, "ID"), text(rs, "车牌号"), text(rs, "发动机号"), text(rs, "车架号"), text(rs, "车名"),
                    text(rs, "车型")};
    return true;
}

bool contactOf(Database& db, qint64 ownerId, Contact* contact, QString* error)
{
    *contact = Contact();
    const Recordset rs = db.Command(QStringLiteral("select 联系人,电话号码 from pdmwldw where 往来ID=:owner"))
                             .bind(QStringLiteral("owner"), ownerId)
                             .Recordset();
    if (failed(db, error))
        return false;
    if (!rs.Eof())
        *contact = {text(rs, "联系人"), text(rs, "电话号码")};
    return true;
}

bool cardOfOwner(Database& db, const QString& typed, Card* card, QString* error)
{
    *card = Card();
    const Recordset rs = bindCard(db.Command(QStringLiteral("select pdmhy.会员ID,pdmhy.会员编号,pdmhy.往来ID from pdmhy")
                                             + CardWhere + QStringLiteral(" order by pdmhy.会员ID")),
                                  typed)
                             .Recordset();
    if (failed(db, error))
        return false;
    if (!rs.Eof()) {
        card->member = {number(rs, "会员ID"), text(rs, "会员编号")};
        card->ownerId = number(rs, "往来ID");
    }
    return true;
}

bool cardOf(Database& db, const QString& typed, Card* card, QString* error)
{
    *card = Card();
    const Recordset rs =
        bindCard(db.Command(QStringLiteral("select pdmhy.会员ID,pdmhy.会员编号,pdmwldw.往来ID,pdmwldw.公司名称,"
                                           "pdmwldw.联系人,pdmwldw.电话号码,pdmcar.ID,pdmcar.车牌号,pdmcar.发动机号,"
                                           "pdmcar.车架号,pdmcar.车名,pdmcar.车型"
                                           " from (pdmhy inner join pdmwldw on pdmhy.往来ID=pdmwldw.往来ID)"
                                           " left join pdmcar on pdmwldw.往来ID=pdmcar.往来ID")
                            + CardWhere + QStringLiteral(" order by pdmhy.会员ID, pdmcar.ID")),
                 typed)
            .Recordset();
    if (failed(db, error))
        return false;
    if (rs.Eof())
        return true;
    card->member = {number(rs, "会员ID"), text(rs, "会员编号")};
    card->ownerId = number(rs, "往来ID");
    card->ownerName = text(rs, "公司名称");
    card->contact = {text(rs, "联系人"), text(rs, "电话号码")};
    card->vehicle = {number(rs, "ID"), text(rs, "车牌号"), text(rs, "发动机号"), text(rs, "车架号"), text(rs, "车名"),
                     text(rs, "车型")};
    return true;
}

ValueLock::Value ownerNameLock(const QString& name)
{
    return ValueLock::columnValue(QStringLiteral("pdmwldw"), QStringLiteral("公司名称"), name, QStringLiteral("客户名称"));
}

static bool anyRow(Database& db, SqlCommand command, bool* found, QString* error)
{
    *found = ValueConverter::ToLong(command.Scalar()) > 0;
    return !failed(db, error);
}

bool plateStored(Database& db, const QString& typedPlate, bool* stored, QString* error)
{
    return anyRow(db,
                  db.Command(QStringLiteral("select count(*) from pdmcar where ") + db.dialect().plateKey(QStringLiteral("车牌号"))
                             + QStringLiteral("=:key"))
                      .bind(QStringLiteral("key"), VehiclePlate::typedKey(typedPlate)),
                  stored, error);
}

bool ownerStored(Database& db, const QString& name, bool* stored, QString* error)
{
    return anyRow(db,
                  db.Command(QStringLiteral("select count(*) from pdmwldw where 公司名称=:name"))
                      .bind(QStringLiteral("name"), name.trimmed()),
                  stored, error);
}

bool insertOwner(Database& db, RecordHelper& records, const QString& name, const Contact& contact, qint64* ownerId,
                 QString* error)
{
    // The type and code the partner card would give: a detail type of customers, which the
    // pickers list, and the next code of its series.
    qint64 customers = 0;
    QString code;
    if (!PartnerCode::firstDetailType(db, CustomerKind, &customers, error))
        return false;
    if (customers <= 0) {
        customers = ValueConverter::ToId(
            db.Command(QStringLiteral("select 联系类型ID from pdmlxlx where 属性=2 order by 联系类型ID")).Scalar());
        if (failed(db, error))
            return false;
    }
    if (!PartnerCode::nextCode(db, customers, &code, error))
        return false;
    qint64 id = 0;
    *error = records.NewID(QStringLiteral("pdmwldw"), QStringLiteral("往来ID"), id);
    if (!error->isEmpty())
        return false;
    if (db.Command(QStringLiteral("insert into pdmwldw (往来ID,公司编号,联系类型ID,是否停用,公司名称,联系人,电话号码)"
                                  " values (:id,:code,:kind,0,:name,:person,:phone)"))
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("code"), code)
            .bind(QStringLiteral("kind"), customers)
            .bind(QStringLiteral("name"), name)
            .bind(QStringLiteral("person"), contact.person)
            .bind(QStringLiteral("phone"), contact.phone)
            .Execute()
        < 0)
        return failure(db, error);
    *ownerId = id;
    return true;
}

bool insertVehicle(Database& db, RecordHelper& records, const Vehicle& vehicle, qint64 ownerId, const QString& mileage,
                   qint64* vehicleId, QString* error)
{
    qint64 id = 0;
    *error = records.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID"), id);
    if (!error->isEmpty())
        return false;
    if (db.Command(QStringLiteral("insert into pdmcar (ID,车牌号,发动机号,车架号,车名,车型,往来ID,行驶里程)"
                                  " values (:id,:plate,:engine,:frame,:name,:model,:owner,:mileage)"))
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("plate"), VehiclePlate::stored(vehicle.plate))
            .bind(QStringLiteral("engine"), vehicle.engine)
            .bind(QStringLiteral("frame"), vehicle.frame)
            .bind(QStringLiteral("name"), vehicle.name)
            .bind(QStringLiteral("model"), vehicle.model)
            .bind(QStringLiteral("owner"), ownerId)
            .bind(QStringLiteral("mileage"), mileageNumber(mileage).value_or(ValueConverter::NumberText(0)))
            .Execute()
        < 0)
        return failure(db, error);
    *vehicleId = id;
    return true;
}

bool storedOf(Database& db, qint64 vehicleId, Vehicle* vehicle, qint64* ownerId, bool* found, QString* error)
{
    const Recordset rs = db.Command(QStringLiteral("select ID,车牌号,发动机号,车架号,车名,车型,往来ID from pdmcar where ID=:id"))
                             .bind(QStringLiteral("id"), vehicleId)
                             .Recordset();
    if (failed(db, error))
        return false;
    *found = rs.isValid() && !rs.Eof();
    if (*found) {
        *vehicle = {number(rs, "ID"), text(rs, "车牌号"), text(rs, "发动机号"), text(rs, "车架号"), text(rs, "车名"),
                    text(rs, "车型")};
        *ownerId = number(rs, "往来ID");
    }
    return true;
}

// A form whose read of the vehicle failed when its clerk began (修改, the vehicle chosen) knows
// only what its boxes showed then. The row as it stands now, read inside the save's transaction,
// is taken as stored, each field the clerk changed only where the row still holds what the boxes
// showed: a field another workstation changed since is refused as such, never written over.
static bool storedNow(Database& db, Shown* shown, const Vehicle& vehicle, qint64 ownerId, Conflict* conflict, QString* error)
{
    Vehicle now;
    qint64 ownerNow = 0;
    bool found = false;
    if (!storedOf(db, vehicle.id, &now, &ownerNow, &found, error))
        return false;
    if (!found) {
        conflict->stale = conflict->gone = true;
        return true;
    }
    shown->stored = now;
    shown->storedOwner = ownerNow;
    shown->read = true;
    // As the boxes show a stored row: trimmed, the plate without blanks.
    const QVariant showsNow[] = {VehiclePlate::stored(now.plate), now.engine.trimmed(), now.frame.trimmed(),
                                 now.name.trimmed(), now.model.trimmed(), ownerNow};
    const std::vector<VehicleField> fields = fieldsOf(*shown, vehicle, ownerId);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].changed() || showsNow[i] == fields[i].was)
            continue;
        const FieldWriteBack::Field field = writtenField(fields[i]);
        FieldWriteBack::Change change{field.caption, QString()};
        if (!FieldWriteBack::storedAs(db, field, field.stored, &change.storedNow, error))
            return false;
        conflict->fields << change;
    }
    conflict->stale = !conflict->fields.isEmpty();
    return true;
}

bool writeBack(Database& db, const Shown& asShown, const Vehicle& vehicle, qint64 ownerId, Conflict* conflict,
               QString* error)
{
    *conflict = Conflict();
    // A vehicle other than the one shown was never shown by this form: nothing of it is written.
    if (asShown.vehicle.id <= 0 || asShown.vehicle.id != vehicle.id)
        return true;
    Shown shown = asShown;
    if (!shown.read && !changedFields(shown, vehicle, ownerId).isEmpty()) {
        if (!storedNow(db, &shown, vehicle, ownerId, conflict, error))
            return false;
        if (conflict->stale)
            return true;
    }
    if (!shown.read)
        return true;
    QList<FieldWriteBack::Field> written;
    for (const VehicleField& field : fieldsOf(shown, vehicle, ownerId)) {
        if (field.changed())
            written.append(writtenField(field));
    }
    return FieldWriteBack::write(db, QStringLiteral("pdmcar"), QStringLiteral("ID"), vehicle.id, written,
                                 QStringLiteral("rowver"), conflict, error);
}

QStringList changedFields(const Shown& shown, const Vehicle& vehicle, qint64 ownerId)
{
    QStringList captions;
    for (const VehicleField& field : fieldsOf(shown, vehicle, ownerId)) {
        if (field.changed())
            captions << QString::fromUtf8(field.caption);
    }
    return captions;
}

bool writeReading(Database& db, qint64 vehicleId, qint64 orderId, const QString& mileage, QString* error)
{
    const std::optional<QString> reading = mileageNumber(mileage);
    if (!reading || vehicleId <= 0)
        return true;
    // On the server the vehicle's row is locked first, in a statement of its own: the update's
    // question about later orders then sees every order committed while it waited (a statement
    // that waits on a row checks that row again, not the orders it asked about). The file
    // database's write lock already orders the saves. The lock is one that a save's hold of the
    // vehicle as its named master does not block: another new order of the vehicle holds it while
    // it waits for the day's number, which this save holds, and would deadlock with a lock that
    // waited for that hold. Two readings of the vehicle still follow each other.
    const QString lock = db.dialect().forNoKeyUpdate();
    if (!lock.isEmpty()) {
        db.Command(QStringLiteral("select ID from pdmcar where ID=:id") + lock).bind(QStringLiteral("id"), vehicleId).Scalar();
        if (failed(db, error))
            return false;
    }
    // One statement on the vehicle's orders (their index on 车牌ID): a later order of the vehicle
    // that holds a reading keeps the vehicle's. A voided order holds none.
    if (db.Command(QStringLiteral("update pdmcar set 行驶里程=:mileage where ID=:id and (行驶里程 is null or 行驶里程<>:same)"
                                  " and not exists (select 1 from qxdj later inner join qxdj this on this.单据ID=:order"
                                  " where later.车牌ID=:car and later.单据ID<>this.单据ID and later.公里数<>''"
                                  " and later.smark<>'20' and (later.送修日期>this.送修日期"
                                  " or (later.送修日期=this.送修日期 and later.单据ID>this.单据ID)))"))
            .bind(QStringLiteral("mileage"), *reading)
            .bind(QStringLiteral("same"), *reading)
            .bind(QStringLiteral("id"), vehicleId)
            .bind(QStringLiteral("order"), orderId)
            .bind(QStringLiteral("car"), vehicleId)
            .Execute()
        < 0)
        return failure(db, error);
    return true;
}

}
