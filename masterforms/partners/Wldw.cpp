#include "Wldw.h"

#include "CodeRoutines.h"
#include "ControlLayout.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "FindFields.h"
#include "GridColumnSetup.h"
#include "MasterFormsClasses.h"
#include "MasterFormsTitle.h"
#include "MasterUse.h"
#include "ParameterCollection.h"
#include "PartnerLookups.h"
#include "PartnerRecords.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "TextBoxSetup.h"
#include "UiHelper.h"
#include "ValueConverter.h"
#include "VehiclePlate.h"
#include "VehicleWriteBack.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <QCheckBox>
#include <QFrame>
#include <QHash>
#include <QLabel>

MASTERFORMS_CLASS(Wldw);

namespace {

enum Box { TypeBox, CodeBox, NameBox, AddressBox, ContactBox, PhoneBox, OpeningBox, RemarkBox, BoxCount };
enum VehicleCol { NoCol, PlateCol, MakeCol, ModelCol, ColourCol, FrameCol, EngineCol, MileageCol, IdCol };

const QString VehicleInUse = QStringLiteral("该车辆信息已经被使用，不能删除!");

QString trimmedCell(jqGrid* grid, int row, int col)
{
    return grid->CellValue(row, col).toString().trimmed();
}

// The words of a refused plate and the row the clerk is sent to; row 0: none is refused.
struct PlateRefusal
{
    QString text;
    int row = 0;
};

// The grid's plates, in the grid's order, each tested against the stored vehicles outside the grid
// (`taken`, the keys of typed plates they hold) first and then against the rows below it, the
// nearest of which is named: one pass from the bottom finds each row's next twin. A typed plate is
// compared by its key with the stored vehicles and with every row; one the clerk left as the card
// read it is the shop's and is compared with nothing, a row typed as its twin excepted: two plates
// stored by earlier builds, 浙B 20001 and 浙B20001, or 浙A10001 of two customers, stop no save.
PlateRefusal firstPlateRefusal(const QList<Wldw::GridPlate>& plates, const QSet<QString>& taken)
{
    QList<int> twin(plates.size(), 0);
    QHash<QString, int> below;
    QHash<QString, int> typedBelow;
    below.reserve(plates.size());
    for (qsizetype i = plates.size() - 1; i >= 0; --i) {
        const Wldw::GridPlate& plate = plates.at(i);
        twin[i] = (plate.typed ? below : typedBelow).value(plate.key, 0);
        below.insert(plate.key, plate.row);
        if (plate.typed)
            typedBelow.insert(plate.key, plate.row);
    }
    for (qsizetype i = 0; i < plates.size(); ++i) {
        const Wldw::GridPlate& plate = plates.at(i);
        if (plate.typed && taken.contains(plate.key))
            return {QStringLiteral("第%1行车牌号已存在,请检查!").arg(plate.row), plate.row};
        if (twin.at(i) > 0)
            return {QStringLiteral("第%1行车牌号与第%2行重复,请检查!").arg(plate.row).arg(twin.at(i)), twin.at(i)};
    }
    return {};
}

}  // namespace

Wldw::Wldw(QWidget* parent)
    : CardForm({.table = QStringLiteral("pdmWLDW"), .keyColumn = QStringLiteral("往来ID"),
                .select = PartnerRecords::cardSelect(), .formTitle = QStringLiteral("WldwAdd"),
                .libraryTitle = masterFormsTitle(), .layoutName = QStringLiteral("Wldw"),
                .master = MasterUse::Master::Partner, .versionColumn = QStringLiteral("rowver")},
               parent),
      m_vehicles(PlateCol)
{
    setObjectName(QStringLiteral("Wldw"));
    declareFindFields(this, {{"公司编号", "单位编号", "text"}, {"公司名称", "单位名称", "text"}, {"所属类别", "所属类别", "text"},
                             {"联系人", "联系人", "text"}, {"联系电话", "联系电话", "text"},
                             {"公司地址", "公司地址", "text"}, {"销售员", "销售员", "text"}});
    buildControls();
    RecordControlLayout(this);
}

Wldw::~Wldw() = default;

void Wldw::buildControls()
{
    resize(660, 480);
    m_lbl = new QLabel(QStringLiteral("客户信息管理"), this);
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_lbl->setGeometry(10, 8, 400, 28);
    QFont titleFont = m_lbl->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    m_lbl->setFont(titleFont);
    auto* record = new QLabel(QStringLiteral("记录：0/0"), this);
    record->setObjectName(QStringLiteral("lblRecord"));
    record->setGeometry(500, 12, 150, 22);
    setRecordLabel(record);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(10, 40, 640, 170);
    const QStringList captions{QStringLiteral("联系类型"), QStringLiteral("客户编码"), QStringLiteral("客户名称"),
                               QStringLiteral("联系地址"), QStringLiteral("主联系人"), QStringLiteral("联系电话"),
                               QStringLiteral("期初应收"), QStringLiteral("客户备注")};
    for (int i = 0; i < BoxCount; ++i) {
        auto* box = new jqTxt_S(frame);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(i));
        box->setCaption(captions.at(i));
        box->setGeometry(10 + (i % 2) * 320, 10 + (i / 2) * 30, 300, 24);
        m_txt << box;
    }
    auto* disabled = new QCheckBox(QStringLiteral("禁用"), frame);
    disabled->setObjectName(QStringLiteral("chkJY"));
    disabled->setGeometry(10, 135, 80, 24);
    auto* copy = new QCheckBox(QStringLiteral("数据引用"), frame);
    copy->setObjectName(QStringLiteral("chk"));
    copy->setGeometry(100, 135, 100, 24);
    setCopyCheck(copy);

    // The type, code and name are required, in this order; the opening receivable is never stored.
    using S = SavedColumn;
    addField(Field{m_txt[TypeBox], QStringLiteral("所属类别"), QStringLiteral("联系类型ID"), Field::Text, Field::OwnLookup}
                 .savedAs(QStringLiteral("联系类型ID"), S::Value));
    addField(Field{m_txt[CodeBox], QStringLiteral("公司编号"), QStringLiteral("公司编号"), Field::Text}
                 .savedAs(QStringLiteral("公司编号"), S::TrimmedText));
    addField(Field{m_txt[NameBox], QStringLiteral("公司名称"), QStringLiteral("公司名称"), Field::Text}
                 .savedAs(QStringLiteral("公司名称"), S::TrimmedText));
    addField(Field{m_txt[AddressBox], QStringLiteral("公司地址"), QStringLiteral("公司地址")}.savedAs(QStringLiteral("地址"),
                                                                                                   S::Text));
    addField(Field{m_txt[ContactBox], QStringLiteral("联系人"), QStringLiteral("联系人")}.savedAs(QStringLiteral("联系人"),
                                                                                               S::Text));
    addField(Field{m_txt[PhoneBox], QStringLiteral("联系电话"), QStringLiteral("联系电话")}.savedAs(QStringLiteral("电话号码"),
                                                                                                 S::Text));
    addField({m_txt[OpeningBox]});
    addField(Field{m_txt[RemarkBox], QStringLiteral("备注"), QStringLiteral("备注")}.savedAs(QStringLiteral("附注"), S::Text));
    addField(Field{disabled, QStringLiteral("是否停用")}.savedAs(QStringLiteral("是否停用"), S::Flag));
    // A code or a name is the partner's alone, whatever the kind.
    addUniqueCheck(m_txt[CodeBox], QStringLiteral("公司编号"), QStringLiteral("公司编号重复,请检查!"));
    addUniqueCheck(m_txt[NameBox], QStringLiteral("公司名称"), QStringLiteral("公司名称重复,请检查!"));
    setFirstBox(m_txt[CodeBox]);

    // The opening receivable is an amount: the box refuses what does not read as one.
    m_txt[OpeningBox]->Setup()->setDataType(EditTextRules::TypeCurrency);
    m_txt[OpeningBox]->Setup()->setJudgeType(TextBoxSetup::JudgeByType);

    // The contact type is looked up; typed text must name a type of the card's kind.
    connect(m_txt[TypeBox], &jqTxt_S::HelpRequest, this, [this](int, QVariant, QVariant, QString* text, QVariant* value) {
        if (PartnerLookups::typeHelp(system(), progId(), m_kind, text, value))
            markDirty();
    });
    connect(m_txt[TypeBox], &jqTxt_S::ValidateText, this,
            [this](int, QString text, QString, QString, QVariant* value, QString* shown) {
                PartnerLookups::typeValidate(system(), progId(), m_kind, text, text, value, shown);
                markDirty();
            });
    buildVehicleGrid();
}

void Wldw::buildVehicleGrid()
{
    auto* label = new QLabel(QStringLiteral("  车辆信息："), this);
    label->setObjectName(QStringLiteral("Label"));
    label->setGeometry(10, 216, 200, 22);
    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid"));
    m_grid->setGeometry(10, 240, 640, 230);
    m_grid->setFormatString(
        QStringLiteral("序号|车牌号      |车名      |车型      |颜色  |车架号      |发动机号      |行驶里程    |车辆ID"));
    m_grid->setRowNumbers(true);
    m_grid->setColWidth(NoCol, 500);
    m_grid->setColHidden(IdCol, true);
    for (int col : {MakeCol, ModelCol, ColourCol}) {
        GridColumnSetup* setup = m_grid->ColumnSetupOf(col);
        setup->setLookup(true);
        const QString title = m_grid->FormatString().split(QLatin1Char('|')).value(col).trimmed();
        setup->setErrorMessage(QStringLiteral("输入的") + title + QStringLiteral("有误，请重试?"));
    }
    addLineGrid({m_grid, IdCol,
                 {{MakeCol, QStringLiteral("车名")}, {ModelCol, QStringLiteral("车型")}, {ColourCol, QStringLiteral("颜色")}}});
}

bool Wldw::initCard()
{
    setCaptionsByKind();
    Recordset rs = database()
                       ->Command(QStringLiteral("SELECT 编码,联系类型 FROM PDMLXLX WHERE 联系类型ID=:id"))
                       .bind(QStringLiteral("id"), m_typeId)
                       .Recordset();
    m_typeName.clear();
    m_typeCode.clear();
    if (rs.isValid() && !rs.IsEmpty()) {
        m_typeName = ValueConverter::ToText(rs.Fields(QStringLiteral("联系类型")));
        m_typeCode = ValueConverter::ToText(rs.Fields(QStringLiteral("编码")));
    }
    m_restriction = PartnerRecords::cardRestriction(*system());
    return true;
}

void Wldw::setCaptionsByKind()
{
    if (m_kind == PartnerRecords::Supplier) {
        m_lbl->setText(QStringLiteral("供应商信息管理"));
        m_txt[CodeBox]->setCaption(QStringLiteral("供应商编号"));
        m_txt[NameBox]->setCaption(QStringLiteral("供应商名称"));
    } else if (m_kind == PartnerRecords::Customer) {
        m_lbl->setText(QStringLiteral("客户信息管理"));
        m_txt[CodeBox]->setCaption(QStringLiteral("  客户编号"));
        m_txt[NameBox]->setCaption(QStringLiteral("  客户名称"));
    } else {
        m_lbl->setText(QStringLiteral("客户信息管理"));
        m_txt[CodeBox]->setCaption(QStringLiteral("客户编码"));
        m_txt[NameBox]->setCaption(QStringLiteral("客户名称"));
    }
}

void Wldw::takeParameters(ParameterCollection* parameters)
{
    if (parameters->Exists(QStringLiteral("lLx")))
        m_kind = ValueConverter::ToLong(parameters->value(QStringLiteral("lLx")));
    if (parameters->Exists(QStringLiteral("lLbID")))
        m_typeId = ValueConverter::ToLong(parameters->value(QStringLiteral("lLbID")));
}

// The partners the card moves among: those of the card's kind, under its contact type when it has
// one, within the data rights.
SqlCondition Wldw::recordSet() const
{
    SqlCondition set;
    set.text = QStringLiteral(" 属性=:ps_kind");
    set.values.insert(QStringLiteral("ps_kind"), m_kind);
    if (!m_typeCode.isEmpty()) {
        set.text += QStringLiteral(" and ") + database()->dialect().substr(QStringLiteral("编码"), 1, int(m_typeCode.size()))
                    + QStringLiteral("=(select 编码 from pdmlxlx where 联系类型ID=:ps_type)");
        set.values.insert(QStringLiteral("ps_type"), m_typeId);
    }
    if (!m_restriction.isEmpty()) {
        set.text += QStringLiteral(" and 往来ID in(select 往来ID from pdmwlxsy where 销售员ID")
                    + PartnerRecords::inList(m_restriction, QStringLiteral("ps_r"), set.values) + QStringLiteral(")");
    }
    return set;
}

void Wldw::showRecord(const Recordset&)
{
    Database& db = *database();
    if (!PartnerRecords::tableExists(db, QStringLiteral("pdmcar")))
        return;
    Recordset rs = db.Command(QStringLiteral("SELECT * FROM PDMcar WHERE 往来ID=:id order by ID"))
                       .bind(QStringLiteral("id"), currentId())
                       .Recordset();
    fillLines(m_grid, rs, PartnerVehicles::columns(), PlateCol);
    m_vehicles.keep(rs);
}

void Wldw::clearRecord()
{
    m_vehicles.clear();
}

void Wldw::newStarted(bool copied)
{
    if (!copied) {
        m_txt[TypeBox]->setValue(m_typeId);
        m_txt[TypeBox]->setText(m_typeName);
    }
    const QString code = PartnerRecords::highestCode(*database(), ValueConverter::ToLong(m_txt[TypeBox]->Value()), m_kind);
    if (!code.isEmpty()) {
        const QString next = NextCode(code);
        m_txt[CodeBox]->setValue(next);
        m_txt[CodeBox]->setText(next);
    }
}

QList<Wldw::GridPlate> Wldw::gridPlates() const
{
    QList<GridPlate> plates;
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        const QString text = trimmedCell(m_grid, row, PlateCol);
        const qint64 vehicle = ValueConverter::ToId(m_grid->CellValue(row, IdCol));
        const bool typed = m_vehicles.plateTyped(m_grid, row, vehicle);
        // Blanks and the invisible marks of a paste alone are no plate.
        if (typed ? VehiclePlate::stored(text).isEmpty() : text.isEmpty())
            continue;
        plates.append({row, vehicle, text, typed ? VehiclePlate::typedKey(text) : VehiclePlate::key(text), typed});
    }
    return plates;
}

void Wldw::sendGridTo(int row)
{
    m_grid->setRow(row);
    m_grid->setCol(PlateCol);
    m_grid->setFocus();
}

// Every partner has at least one vehicle, and a plate the clerk typed is no longer than a plate
// can be. Whether a plate is another's is asked inside the save's transaction (typedValuesFree).
bool Wldw::canSave()
{
    const QList<GridPlate> plates = gridPlates();
    if (plates.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("无车辆信息,请输入!"), DialogService::OKOnly, QStringLiteral("提示："));
        m_grid->setFocus();
        return false;
    }
    for (const GridPlate& plate : plates) {
        if (plate.typed && VehiclePlate::tooLong(plate.text)) {
            DialogService::MsgBox(VehiclePlate::tooLongText(), DialogService::OKOnly, QStringLiteral("提示："));
            sendGridTo(plate.row);
            return false;
        }
    }
    return true;
}

QList<ValueLock::Value> Wldw::typedValues() const
{
    QList<ValueLock::Value> values;
    for (const GridPlate& plate : gridPlates()) {
        if (plate.typed)
            values.append(ValueLock::plate(plate.text));
    }
    return values;
}

// A plate is its vehicle's alone and stands once in the grid, "浙a 12345" being the car 浙A12345
// as on the vehicle card. Asked under the locks of the typed plates, so that a vehicle of one of
// them that another workstation saved meanwhile (a customer card, a vehicle card, a repair order)
// is found; the plates are looked up together, not row by row, and the first row in the grid's
// order that breaks either rule is refused.
bool Wldw::typedValuesFree(bool, QString* error)
{
    const QList<GridPlate> plates = gridPlates();
    QStringList typed;
    QSet<qint64> shown(removedLines().cbegin(), removedLines().cend());
    for (const GridPlate& plate : plates) {
        if (plate.typed)
            typed << plate.key;
        if (plate.vehicle > 0)
            shown.insert(plate.vehicle);
    }
    QSet<QString> taken;
    if (!PartnerRecords::platesTaken(*database(), typed, shown, &taken, error))
        return false;
    const PlateRefusal refusal = firstPlateRefusal(plates, taken);
    if (refusal.row == 0)
        return true;
    sendGridTo(refusal.row);
    refuseSave(refusal.text, m_grid, QStringLiteral("提示："), DialogService::OKOnly);
    return false;
}

bool Wldw::writeLines(qint64 id, bool, QString* error)
{
    Database& db = *database();
    // A removed vehicle that a document took since it was removed from the grid stays, and so
    // does the rest of the save.
    for (const qint64 vehicle : removedLines()) {
        MasterUse::Use use;
        if (!MasterUse::lockAndFind(db, MasterUse::Master::Vehicle, vehicle, &use, error))
            return false;
        if (use.found()) {
            refuseSave(VehicleInUse, m_grid, QStringLiteral("操作提示"), DialogService::Information);
            return false;
        }
    }
    if (!PartnerRecords::deleteVehicles(db, id, removedLines()))
        return false;
    for (const GridPlate& plate : gridPlates()) {
        const int row = plate.row;
        qint64 vehicle = plate.vehicle;
        if (vehicle > 0) {
            FieldWriteBack::Conflict conflict;
            if (!m_vehicles.writeBack(db, m_grid, row, vehicle, id, &conflict, error))
                return false;
            if (conflict.stale) {
                refuseVehicleChange(row, vehicle, conflict);
                return false;
            }
            continue;
        }
        *error = records().NewID(QStringLiteral("PDMcar"), QStringLiteral("ID"), vehicle);
        if (!error->isEmpty())
            return false;
        const QVariantMap values{
            {QStringLiteral("plate"), VehiclePlate::stored(plate.text)},
            {QStringLiteral("make"), trimmedCell(m_grid, row, MakeCol)},
            {QStringLiteral("model"), trimmedCell(m_grid, row, ModelCol)},
            {QStringLiteral("colour"), trimmedCell(m_grid, row, ColourCol)},
            {QStringLiteral("frame"), trimmedCell(m_grid, row, FrameCol)},
            {QStringLiteral("engine"), trimmedCell(m_grid, row, EngineCol)},
            {QStringLiteral("mileage"), trimmedCell(m_grid, row, MileageCol)},
        };
        if (!PartnerRecords::insertVehicle(db, id, vehicle, values))
            return false;
    }
    return true;
}

// Another workstation changed a field of a vehicle that the clerk changed too. Nothing is written;
// once the save is rolled back the clerk is told the vehicle, the fields and what each holds now,
// and may take the vehicle as it stands now with the cells the clerk changed kept, which the next
// save then writes over it.
void Wldw::refuseVehicleChange(int row, qint64 vehicle, const FieldWriteBack::Conflict& conflict)
{
    const QString plate = m_vehicles.plateRead(vehicle);
    if (conflict.gone) {
        refuseSave(VehicleWriteBack::goneRefusal(plate), m_grid, model().staleTitle);
        return;
    }
    refuseSaveAsking(VehicleWriteBack::changedRefusal(plate, conflict, m_vehicles.changedFields(m_grid, row, vehicle)),
                     model().staleTitle, [this, vehicle] {
                         for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
                             if (ValueConverter::ToId(m_grid->CellValue(row, IdCol)) != vehicle)
                                 continue;
                             QString error;
                             if (!m_vehicles.reread(*database(), m_grid, row, vehicle, &error))
                                 fail(QStringLiteral("LoadCar"), error);
                             return;
                         }
                     });
}

bool Wldw::deleteRecord(qint64 id, QStringList* done, QString* error)
{
    return PartnerRecords::deletePartner(*database(), id, done, error);
}

QString Wldw::recordName() const
{
    return m_txt[NameBox]->Text();
}

// A stored vehicle goes at the next save, unless a document uses it.
bool Wldw::canRemoveLine(qint64 vehicle)
{
    MasterUse::Use use;
    QString error;
    if (!MasterUse::find(*database(), MasterUse::Master::Vehicle, vehicle, &use, &error)) {
        fail(QStringLiteral("DeleteMx"), error);
        return false;
    }
    if (use.found()) {
        DialogService::MsgBox(VehicleInUse, DialogService::Information, QStringLiteral("操作提示"));
        return false;
    }
    return true;
}

void Wldw::resizeEvent(QResizeEvent* event)
{
    CardForm::resizeEvent(event);
    ScaleControlLayout(this);
}

#include "moc_Wldw.cpp"
