#include "Car.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "CarReminders.h"
#include "DialogService.h"
#include "FindFields.h"
#include "LogLevel.h"
#include "MasterFormsClasses.h"
#include "MasterFormsTitle.h"
#include "RowWriter.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "VehicleData.h"
#include "VehiclePlate.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

MASTERFORMS_CLASS(Car);

namespace {

struct CarBoxInfo
{
    const char* caption;
    const char* column;      // pdmcar column; empty: none
    const char* dictionary;  // the dictionary kind of a dictionary box
};

const CarBoxInfo CarBoxes[Car::BoxCount] = {
    {"车主姓名", "", ""},     {"车牌号码", "车牌号", ""},   {"联系电话", "", ""},
    {"车架号", "车架号", ""}, {"主驾驶人", "驾驶人姓名", ""}, {"准驾车型", "驾驶人准驾车型", ""},
    {"车辆颜色", "颜色", "颜色"}, {"联系电话", "驾驶人电话", ""}, {"车辆类型", "车辆类型", "车辆类型"},
    {"车名", "车名", "车名"}, {"车型", "车型", "车型"},       {"行驶证号", "行驶证号", ""},
    {"备注", "备注", ""},
};

} // namespace

Car::Car(QWidget* parent)
    : CardForm({.table = QStringLiteral("pdmcar"), .keyColumn = QStringLiteral("ID"), .select = VehicleData::cardSelect(),
                .countTable = QStringLiteral("pdmcar"),  // the owner is joined by its key
                .formTitle = QStringLiteral("CarAdd"), .libraryTitle = masterFormsTitle(), .layoutName = QStringLiteral("Car"),
                .master = MasterUse::Master::Vehicle, .versionColumn = QStringLiteral("rowver")},
               parent)
{
    setObjectName(QStringLiteral("Car"));
    declareFindFields(this, {{"车牌号", "车牌号", "text"}, {"车架号", "车架号", "text"}, {"发动机号", "发动机号", "text"},
                             {"车名", "车名", "text"}, {"车型", "车型", "text"}, {"颜色", "颜色", "text"},
                             {"驾驶人姓名", "驾驶人姓名", "text"}, {"公司名称", "车主", "text"}});
    buildControls();
    // The plate and the owner are checked first, in this order, before the plate's uniqueness (canSave).
    addField(Field{m_boxes[BoxPlate], QStringLiteral("车牌号"), {}, Field::Text}.savedAs(QStringLiteral("车牌号"),
                                                                                      SavedColumn::TrimmedText));
    // Owners are customers; the chosen one's phone number comes with it.
    addField(Field{m_boxes[BoxOwner], QStringLiteral("公司名称"), QStringLiteral("往来ID"), Field::TextAndValue}
                 .pickedBy({.name = QStringLiteral("pdmwldw"),
                            .parameters = {{QStringLiteral("属性"), 2}},
                            .typed = PickerField::IdWhenFound,
                            .fills = {{BoxOwnerPhone, QStringLiteral("s电话")}}})
                 .savedAs(QStringLiteral("往来ID"), SavedColumn::Value));
    addField({m_boxes[BoxOwnerPhone], QStringLiteral("电话号码")});
    for (int index = BoxFrame; index < BoxCount; ++index) {
        const char* kind = CarBoxes[index].dictionary;
        const QString column = QString::fromUtf8(CarBoxes[index].column);
        addField(Field{m_boxes[index], column, {}, Field::Optional, *kind ? Field::Dictionary : Field::SystemLookup,
                       QString::fromUtf8(kind)}
                     .savedAs(column, SavedColumn::TrimmedText));
    }
    setFirstBox(m_boxes[BoxPlate]);
}

Car::~Car()
{
    delete m_reminders;
}

void Car::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("车辆信息管理"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);

    auto* boxes = new QGridLayout;
    // Owner and plate first, the owner's phone beside the plate, then the vehicle, then the driver.
    const int order[Car::BoxCount] = {BoxOwner, BoxPlate, BoxOwnerPhone, BoxFrame, BoxMake, BoxModel, BoxColour,
                                      BoxType, BoxLicence, BoxLicenceClass, BoxDriver, BoxDriverPhone, BoxRemark};
    for (int i = 0; i < BoxCount; ++i)
        m_boxes.append(nullptr);
    for (int position = 0; position < BoxCount; ++position) {
        const int index = order[position];
        auto* box = new jqTxt_S(this);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(index));
        box->setCaption(QString::fromUtf8(CarBoxes[index].caption));
        box->Setup()->setCaptionWidth(1100);
        m_boxes[index] = box;
        if (index == BoxRemark)
            boxes->addWidget(box, position / 2, 0, 1, 2);
        else
            boxes->addWidget(box, position / 2, position % 2);
    }
    outer->addLayout(boxes);

    auto* gridHeader = new QHBoxLayout;
    auto* gridLabel = new QLabel(QStringLiteral("  车辆到期设置："), this);
    gridLabel->setObjectName(QStringLiteral("lblMx"));
    gridHeader->addWidget(gridLabel);
    gridHeader->addStretch();
    auto* copy = new QCheckBox(QStringLiteral("数据引用"), this);
    copy->setObjectName(QStringLiteral("chk"));
    gridHeader->addWidget(copy);
    outer->addLayout(gridHeader);
    setCopyCheck(copy);

    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid"));
    outer->addWidget(m_grid, 1);
    m_reminders = new CarReminders(m_grid);
    m_reminders->setUp();
    addLineGrid({m_grid, CarReminders::ColId, {}});

    auto* record = new QLabel(QStringLiteral("记录：0/0"), this);
    record->setObjectName(QStringLiteral("lblRecord"));
    outer->addWidget(record);
    setRecordLabel(record);
}

bool Car::initCard()
{
    // The owner's phone follows the owner; it is no column of the vehicle.
    m_boxes[BoxOwnerPhone]->setLocked(true);
    return true;
}

void Car::loadReminders(qint64 id)
{
    QString error;
    if (!m_reminders->load(*database(), progId(), id, error))
        fail(QStringLiteral("LoadData"), error);
}

void Car::showRecord(const Recordset& rs)
{
    m_plateRead = ValueConverter::ToText(rs.Fields(QStringLiteral("车牌号")));
    loadReminders(currentId());
}

void Car::clearRecord()
{
    m_plateRead.clear();
    m_reminders->clear();
}

void Car::newStarted(bool)
{
    // A copy keeps the texts of the vehicle shown; its reminders start afresh from the items.
    m_reminders->clear();
    QString error;
    if (!m_reminders->offerItems(*database(), progId(), error))
        fail(QStringLiteral("LoadData"), error);
}

void Car::editStarted()
{
    loadReminders(currentId());
}

// A plate the clerk typed is a plate: blanks and the invisible marks of a paste alone are none,
// and it is no longer than a plate can be. Whether it is another vehicle's is asked inside the
// save's transaction (typedValuesFree).
bool Car::canSave()
{
    if (!plateTyped(savesNew()))
        return true;
    jqTxt_S* plate = m_boxes[BoxPlate];
    if (VehiclePlate::stored(trimmedText(plate)).isEmpty()) {
        refuseEmpty(plate);
        return false;
    }
    if (VehiclePlate::tooLong(trimmedText(plate))) {
        refuse(VehiclePlate::tooLongText(), plate);
        return false;
    }
    return true;
}

QList<ValueLock::Value> Car::typedValues() const
{
    if (!plateTyped(savesNew()))
        return {};
    return {ValueLock::plate(trimmedText(m_boxes[BoxPlate]))};
}

// One car, one plate: "浙A 12345" is the car 浙A12345 already stored. Asked under the plate's lock,
// so that a vehicle of the plate another workstation saved meanwhile is found. A plate the clerk
// left alone is the shop's and is compared with nothing: a twin such as 浙B 77777 beside 浙B77777,
// or one stored alike for two customers, refuses no change of the vehicle's colour.
bool Car::typedValuesFree(bool isNew, QString* error)
{
    if (!plateTyped(isNew))
        return true;
    bool taken = false;
    if (!VehicleData::plateTaken(*database(), isNew ? 0 : currentId(), trimmedText(m_boxes[BoxPlate]), &taken, error))
        return false;
    if (taken)
        refuseSave(QStringLiteral("车牌号已存在,请检查!"), m_boxes[BoxPlate]);
    return !taken;
}

// The plate as the vehicles keep it, or as it is stored where the clerk left it; a new vehicle
// starts with empty texts for the columns that other forms fill (engine, gearbox, mileage), a
// change leaves them as those forms wrote them.
void Car::addRecordValues(RowValues& values, qint64, bool isNew)
{
    values.set(QStringLiteral("车牌号"),
               plateTyped(isNew) ? VehiclePlate::stored(trimmedText(m_boxes[BoxPlate])) : m_plateRead);
    if (!isNew)
        return;
    for (const char* column : {"发动机号", "变速箱号", "行驶里程"})
        values.set(QString::fromUtf8(column), QStringLiteral(""));
}

bool Car::plateTyped(bool isNew) const
{
    return isNew || trimmedText(m_boxes[BoxPlate]) != m_plateRead.trimmed();
}

bool Car::writeLines(qint64 id, bool, QString* error)
{
    const QDate loginDate = system()->AppInfo()->LoginDate();
    return m_reminders->save(*database(), progId(), id, removedLines(),
                             loginDate.isValid() ? loginDate : QDate::currentDate(), system()->AppInfo()->UserName(),
                             *error);
}

void Car::saveCommitted(qint64)
{
    m_reminders->accept();
}

bool Car::deleteRecord(qint64 id, QStringList* done, QString* error)
{
    // The reminders are the card program's own: other programs' reminders of the same number stay.
    if (!VehicleData::deleteVehicle(*database(), id, progId(), *error)) {
        *error = QStringLiteral("删除数据时出错：") + *error;
        return false;
    }
    *done << QStringLiteral("成功删除数据,车辆ID号=%1").arg(id);
    return true;
}

QString Car::recordName() const
{
    return m_boxes[BoxPlate]->Text();
}

// Without a partner picker the typed name or code is looked up among the active customers.
void Car::typedWithoutPicker(jqTxt_S* box, const QString& text, QVariant* value, QString* display)
{
    if (box != m_boxes[BoxOwner])
        return;
    const VehicleData::Owner owner = VehicleData::activeCustomer(*database(), text);
    if (owner.id <= 0)
        return;
    *value = owner.id;
    *display = owner.name;
    m_boxes[BoxOwnerPhone]->setText(owner.phone);
}

#include "moc_Car.cpp"
