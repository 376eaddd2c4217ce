#include "Car.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FindCriteria.h"
#include "FindFields.h"
#include "FormBackColor.h"
#include "FormState.h"
#include "LayoutFile.h"
#include "FormMessage.h"
#include "GridColumnSetup.h"
#include "MasterFormsClasses.h"
#include "MasterFormsTitle.h"
#include "ParameterCollection.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "TransactionGuard.h"
#include "UiHelper.h"
#include "ValueConverter.h"
#include "VehicleData.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

MASTERFORMS_CLASS(Car);

namespace {

const QString VehicleSelect = QStringLiteral(" SELECT A.*,B.公司名称,B.电话号码 FROM pdmcar A left join pdmwldw B on A.往来ID=B.往来ID");
const char* const DeleteTitle = "CarAdd";

struct BoxInfo
{
    const char* caption;
    const char* column;      // pdmcar column; empty: none
    const char* dictionary;  // the dictionary kind of a dictionary box
};

const BoxInfo Boxes[Car::BoxCount] = {
    {"车主姓名", "", ""},     {"车牌号码", "车牌号", ""},   {"联系电话", "", ""},
    {"车架号", "车架号", ""}, {"主驾驶人", "驾驶人姓名", ""}, {"准驾车型", "驾驶人准驾车型", ""},
    {"车辆颜色", "颜色", "颜色"}, {"联系电话", "驾驶人电话", ""}, {"车辆类型", "车辆类型", "车辆类型"},
    {"车名", "车名", "车名"}, {"车型", "车型", "车型"},       {"行驶证号", "行驶证号", ""},
    {"备注", "备注", ""},
};

QString dictionaryKind(int index)
{
    return index >= 0 && index < Car::BoxCount ? QString::fromUtf8(Boxes[index].dictionary) : QString();
}

} // namespace

Car::Car(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Car"));
    paintOwnBackground(this);
    declareFindFields(this, {{"车牌号", "车牌号", "text"}, {"车架号", "车架号", "text"}, {"发动机号", "发动机号", "text"},
                             {"车名", "车名", "text"}, {"车型", "车型", "text"}, {"颜色", "颜色", "text"},
                             {"驾驶人姓名", "驾驶人姓名", "text"}, {"公司名称", "车主", "text"}});
    buildControls();
    connectControls();
    // A card opens read-only; new and edit make it editable.
    setEditable(false);
}

Car::~Car()
{
    delete m_reminders;
}

void Car::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("车辆信息管理"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_title);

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
        box->setCaption(QString::fromUtf8(Boxes[index].caption));
        box->Setup()->setCaptionWidth(1100);
        m_boxes[index] = box;
        if (index == BoxRemark)
            boxes->addWidget(box, position / 2, 0, 1, 2);
        else
            boxes->addWidget(box, position / 2, position % 2);
    }
    outer->addLayout(boxes);

    auto* gridHeader = new QHBoxLayout;
    m_gridLabel = new QLabel(QStringLiteral("  车辆到期设置："), this);
    m_gridLabel->setObjectName(QStringLiteral("lblMx"));
    gridHeader->addWidget(m_gridLabel);
    gridHeader->addStretch();
    m_chk = new QCheckBox(QStringLiteral("数据引用"), this);
    m_chk->setObjectName(QStringLiteral("chk"));
    gridHeader->addWidget(m_chk);
    outer->addLayout(gridHeader);

    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid"));
    outer->addWidget(m_grid, 1);
    m_reminders = new CarReminders(m_grid);
    m_reminders->setUp();

    m_lblRecord = new QLabel(QStringLiteral("记录：0/0"), this);
    m_lblRecord->setObjectName(QStringLiteral("lblRecord"));
    outer->addWidget(m_lblRecord);
}

void Car::connectControls()
{
    for (jqTxt_S* box : std::as_const(m_boxes)) {
        connect(box, &jqTxt_S::TextChanged, this, [this](int) { m_dirty = true; });
        connect(box, &jqTxt_S::HelpRequest, this, &Car::onHelpRequest, Qt::DirectConnection);
        connect(box, &jqTxt_S::ValidateText, this, &Car::onValidateText, Qt::DirectConnection);
        connect(box, &jqTxt_S::PopupRequest, this,
                [this](int, const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c) {
                    QVariant result;
                    if (m_system)
                        m_system->ShowPopup(c.toString(), v, a, b, 0, result);
                });
    }
    connect(m_grid, &jqGrid::CellValidateText, this,
            [this](int, const QString& text, const QString& text2, const QString& text3, const QString& text4,
                   QVariant* value, QString* display) {
                if (m_system)
                    m_system->LookupText(text, text2, text3, text4, *value, *display);
            }, Qt::DirectConnection);
    connect(m_grid, &jqGrid::CellPopupRequest, this,
            [this](int, const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c) {
                QVariant result;
                if (m_system)
                    m_system->ShowPopup(c.toString(), v, a, b, 0, result);
            });
    connect(m_grid, &jqGrid::RowDeleting, this, [this](int, int row, bool* allow) {
        *allow = true;
        m_reminders->rowRemoved(row);
        m_dirty = true;
    }, Qt::DirectConnection);
    connect(m_grid, &jqGrid::CellEdited, this, [this](int, int, int) { m_dirty = true; });
}

bool Car::Init(SystemObject* pcSystem, int plCzID, int plID)
{
    m_system = pcSystem;
    m_progId = plCzID;
    m_openedFor = plID;
    if (!m_system || !m_system->Database()) {
        DialogService::MsgBox(QStringLiteral("Init::没有数据库连接"), DialogService::Critical, masterFormsTitle());
        return false;
    }
    m_records.Init(m_system->Database());
    for (int index : {int(BoxOwner), int(BoxColour), int(BoxType), int(BoxMake), int(BoxModel)}) {
        TextBoxSetup* setup = m_boxes[index]->Setup();
        setup->setHelpType(TextBoxSetup::LookupHelp);
        setup->setHelpFlag(true);
        setup->setHelpMenuFlag(true);
        setup->setJudgeType(TextBoxSetup::JudgeByEvent);
        setup->setErrorMessage(m_boxes[index]->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"));
    }
    // The owner's phone follows the owner; it is no column of the vehicle.
    m_boxes[BoxOwnerPhone]->setLocked(true);
    return true;
}

bool Car::Clear()
{
    m_records.Init(nullptr);
    m_system = nullptr;
    return false;
}

void Car::setDesignParameters(ParameterCollection* RHS)
{
    if (!RHS)
        return;
    applyBackColor(this, RHS);
    m_sender.read(*RHS);
}

QWidgetList Car::Controls()
{
    return FormControls(this);
}

void Car::setEditable(bool on)
{
    for (jqTxt_S* box : std::as_const(m_boxes))
        box->setEnabled(on);
    m_grid->setEditable(on);
    // "数据引用" is chosen before a new vehicle starts, never while one is being edited.
    m_chk->setEnabled(!on);
}

void Car::clearCard()
{
    for (jqTxt_S* box : std::as_const(m_boxes)) {
        box->setValue(0);
        box->setText(QString());
    }
    m_chk->setChecked(false);
    m_reminders->clear();
    if (m_id > 0)
        m_beforeId = m_id;
    m_id = 0;
    m_openedFor = 0;
    m_lblRecord->setText(QStringLiteral("记录：0/0"));
}

bool Car::navigate(int direction)
{
    if (!m_system)
        return false;
    Database* db = m_system->Database();
    QString condition = QStringLiteral("1=1");
    QVariantMap values;
    if (m_openedFor > 0) {
        condition += QStringLiteral(" AND ID=:gd_opened");
        values.insert(QStringLiteral("gd_opened"), m_openedFor);
    }
    QString position;
    Recordset rs;
    const QVariant result = m_records.MoveRecord(position, rs, VehicleSelect, condition, values, direction, m_id,
                                                 QStringLiteral("ID"));
    const bool shown = showResult(result, rs, position, true);
    update();
    emit FormRefreshed(nullptr);
    db->ReleaseConnection();
    return shown || result.isNull();
}

// What a move or a find brought: a row is shown, an error is told, no row clears the card when
// asked. True when a row is shown.
bool Car::showResult(const QVariant& result, const Recordset& rs, const QString& position, bool clearWhenMissing)
{
    bool shown = false;
    if (result.isNull()) {
        if (clearWhenMissing)
            clearCard();
    } else if (!result.toString().isEmpty()) {
        emit ErrMessage(result.toString(), 8, masterFormsTitle());
    } else {
        clearCard();
        if (!rs.Eof()) {
            display(rs, position);
            shown = true;
        }
    }
    m_dirty = false;
    return shown;
}

void Car::display(const Recordset& rs, const QString& position)
{
    m_id = rs.Fields(QStringLiteral("ID")).toLongLong();
    m_beforeId = m_id;
    auto field = [&rs](const char* name) { return ValueConverter::ToText(rs.Fields(QString::fromUtf8(name))); };
    for (int index = 0; index < BoxCount; ++index) {
        if (*Boxes[index].column)
            m_boxes[index]->setText(field(Boxes[index].column));
    }
    m_boxes[BoxOwner]->setValue(ValueConverter::ToLong(rs.Fields(QStringLiteral("往来ID"))));
    m_boxes[BoxOwner]->setText(field("公司名称"));
    m_boxes[BoxOwnerPhone]->setText(field("电话号码"));
    m_lblRecord->setText(QStringLiteral("记录：") + (position.isEmpty() ? QStringLiteral("0/0") : position));
    QString error;
    if (!m_reminders->load(*m_system->Database(), m_progId, m_id, error))
        emit ErrMessage(QStringLiteral("CarAdd-->LoadData::") + error, 8, masterFormsTitle());
}

bool Car::showVehicle(qint64 id)
{
    if (id <= 0) {
        clearCard();
        return false;
    }
    return locate(QStringLiteral("ID=:gd_shown"), {{QStringLiteral("gd_shown"), id}}, true);
}

bool Car::locate(const QString& findCondition, const QVariantMap& values, bool clearWhenMissing)
{
    if (!m_system)
        return false;
    QString position;
    Recordset rs;
    const QVariant result = m_records.FindRecord(position, rs, VehicleSelect, QStringLiteral("1=1"), findCondition,
                                                 values, QStringLiteral("ID"));
    const bool shown = showResult(result, rs, position, clearWhenMissing);
    emit FormRefreshed(nullptr);
    m_system->Database()->ReleaseConnection();
    return shown;
}

// The criteria of the editor's find (set 1) or filter (set 0) dialog. Field names and operators
// are checked and every value is bound, so nothing typed ever becomes statement text.
bool Car::criteriaOf(const QVariant& pvData, int set, QString& condition, QVariantMap& values)
{
    condition.clear();
    values.clear();
    const SqlCondition built = FindCriteria::condition(pvData, set == 1 ? FindCriteria::FindKind : FindCriteria::FilterKind,
                                                       m_system->Database()->dialect(),
                                                       set == 1 ? QStringLiteral("f") : QStringLiteral("g"));
    if (!built.isValid()) {
        emit ErrMessage(QStringLiteral("CarAdd-->FindData::") + built.error, 8, masterFormsTitle());
        return false;
    }
    condition = built.text;
    values = built.values;
    return !condition.isEmpty();
}

bool Car::Find(const QVariant& pvData)
{
    if (!m_system || pvData.isNull() || !pvData.isValid())
        return false;
    if (!criteriaOf(pvData, 1, m_findCondition, m_findValues))
        return false;
    locate(m_findCondition, m_findValues, true);
    return false;
}

bool Car::FindNext()
{
    if (!m_system || m_findCondition.isEmpty())
        return false;
    QVariantMap values = m_findValues;
    values.insert(QStringLiteral("gd_after"), m_id);
    locate(QStringLiteral("(%1) AND ID > :gd_after").arg(m_findCondition), values, false);
    return false;
}

bool Car::Filter(const QVariant& pvData)
{
    if (!m_system)
        return false;
    // Kept for the next find; navigation moves over every vehicle.
    criteriaOf(pvData, 0, m_filterCondition, m_filterValues);
    navigate(RecordHelper::Last);
    return false;
}

bool Car::FileNew()
{
    if (!m_system)
        return false;
    setEditable(true);
    if (m_chk->isChecked()) {
        // A copy of the vehicle shown: its texts stay, its reminders start afresh.
        if (m_id > 0)
            m_beforeId = m_id;
        m_id = 0;
        m_reminders->clear();
    } else {
        clearCard();
    }
    QString error;
    if (!m_reminders->offerItems(*m_system->Database(), m_progId, error))
        emit ErrMessage(QStringLiteral("CarAdd-->LoadData::") + error, 8, masterFormsTitle());
    UiHelper::FocusNext(m_boxes[BoxPlate]);
    m_lblRecord->setText(QStringLiteral("新建记录..."));
    m_dirty = false;
    emit Message(QStringLiteral("正在新建单据中..."));
    return true;
}

bool Car::FileEdit()
{
    if (m_id <= 0) {
        DialogService::MsgBox(QStringLiteral("没有具体的往来数据，不能编辑! "), DialogService::Information,
                              masterFormsTitle());
        return false;
    }
    setEditable(true);
    m_dirty = false;
    m_reminders->clear();
    QString error;
    if (m_system && !m_reminders->load(*m_system->Database(), m_progId, m_id, error))
        emit ErrMessage(QStringLiteral("CarAdd-->LoadData::") + error, 8, masterFormsTitle());
    emit Message(QStringLiteral("正在修改单据中..."));
    return true;
}

bool Car::validToSave()
{
    for (jqTxt_S* box : std::as_const(m_boxes)) {
        if (box->IsActive() && !box->IsValid())
            return false;
    }
    if (m_grid->IsActive() && !m_grid->IsValid())
        return false;
    for (int index : {int(BoxPlate), int(BoxOwner)}) {
        jqTxt_S* box = m_boxes[index];
        const bool missing = box->Text().trimmed().isEmpty()
                             || (index == BoxOwner && ValueConverter::ToLong(box->Value()) <= 0);
        if (missing) {
            DialogService::MsgBox(box->Caption().trimmed() + QStringLiteral("不能为空，请修改后重试！"),
                                  DialogService::Information, QStringLiteral("操作提示"));
            UiHelper::FocusNext(box);
            return false;
        }
    }
    Database* db = m_system->Database();
    SqlCommand twin = db->Command(QStringLiteral(" Select ID From PDMcar Where ID<>:id and 车牌号=:plate"));
    twin.bind(QStringLiteral("id"), m_id).bind(QStringLiteral("plate"), m_boxes[BoxPlate]->Text().trimmed());
    const QVariant other = twin.Scalar();
    if (!db->Errors().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("IsCanSave:") + db->Errors().Description(), DialogService::Critical,
                              masterFormsTitle());
        return false;
    }
    if (!other.isNull()) {
        DialogService::MsgBox(QStringLiteral("车牌号已存在,请检查!"), DialogService::Information, QStringLiteral("提示："));
        UiHelper::FocusNext(m_boxes[BoxPlate]);
        return false;
    }
    return true;
}

bool Car::writeVehicle(qint64& id, bool isNew, QString& error, bool& statementFailed)
{
    Database* db = m_system->Database();
    statementFailed = false;
    auto text = [this](int index) { return m_boxes[index]->Text().trimmed(); };
    SqlCommand command = db->Command(
        isNew ? QStringLiteral(" InSert Into pdmcar(ID,车牌号,行驶证号,发动机号,车架号,车型,车名,颜色,变速箱号,往来ID,行驶里程,"
                               "车辆类型,驾驶人姓名,驾驶人电话,驾驶人准驾车型,备注) Values (:id,:plate,:licence,'',:frame,"
                               ":model,:make,:colour,'',:owner,'',:type,:driver,:driverPhone,:licenceClass,:remark)")
              // The engine number, gearbox number and mileage that other forms keep stay as they are.
              : QStringLiteral(" update pdmcar  SET 车牌号=:plate,行驶证号=:licence,车架号=:frame,车型=:model,车名=:make,"
                               "颜色=:colour,往来ID=:owner,车辆类型=:type,驾驶人姓名=:driver,驾驶人电话=:driverPhone,"
                               "驾驶人准驾车型=:licenceClass,备注=:remark WHERE ID=:id"));
    command.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("plate"), text(BoxPlate))
        .bind(QStringLiteral("licence"), text(BoxLicence))
        .bind(QStringLiteral("frame"), text(BoxFrame))
        .bind(QStringLiteral("model"), text(BoxModel))
        .bind(QStringLiteral("make"), text(BoxMake))
        .bind(QStringLiteral("colour"), text(BoxColour))
        .bind(QStringLiteral("owner"), ValueConverter::ToLong(m_boxes[BoxOwner]->Value()))
        .bind(QStringLiteral("type"), text(BoxType))
        .bind(QStringLiteral("driver"), text(BoxDriver))
        .bind(QStringLiteral("driverPhone"), text(BoxDriverPhone))
        .bind(QStringLiteral("licenceClass"), text(BoxLicenceClass))
        .bind(QStringLiteral("remark"), text(BoxRemark));
    if (command.Execute() < 0) {
        error = db->Errors().Description();
        statementFailed = true;
        return false;
    }
    const QDate workDate = m_system->AppInfo()->LoginDate().isValid() ? m_system->AppInfo()->LoginDate()
                                                                       : QDate::currentDate();
    return m_reminders->save(*db, m_progId, id, workDate, m_system->AppInfo()->UserName(), error);
}

bool Car::FileSave()
{
    if (!m_system)
        return false;
    if (!validToSave())
        return false;
    Database* db = m_system->Database();
    const bool isNew = m_id <= 0;
    qint64 id = m_id;
    QString error;
    bool statementFailed = false;
    bool written = false;
    bool saved = false;
    {
        TransactionGuard transaction(*db);
        if (isNew) {
            error = m_records.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID"), id);
            if (!error.isEmpty()) {
                DialogService::MsgBox(error, DialogService::Information, masterFormsTitle());
                db->ReleaseConnection();
                return false;
            }
        }
        written = writeVehicle(id, isNew, error, statementFailed);
        saved = written && transaction.commit();
        if (written && !saved)
            error = db->Errors().Description();
    }
    db->ReleaseConnection();
    if (!saved) {
        // The vehicle's own statement shows the database's text; a reminder row the database
        // refused reports its text as it stands; anything else is a failure of the save itself.
        if (statementFailed)
            DialogService::MsgBox(error, DialogService::OKOnly, masterFormsTitle());
        else if (!written)
            emit ErrMessage(error, 8, masterFormsTitle());
        else
            emit ErrMessage(QStringLiteral("保存时出错：") + error, 8, masterFormsTitle());
        return false;
    }
    m_reminders->accept();
    m_id = id;
    emit SendMessage(m_sender.number(m_progId), isNew ? FormMessageDocument : FormMessageRecordChanged, QString::number(id), 0);
    showVehicle(id);
    setEditable(false);
    m_dirty = false;
    return true;
}

bool Car::FileCancel()
{
    if (m_beforeId > 0)
        showVehicle(m_beforeId);
    else
        clearCard();
    setEditable(false);
    m_dirty = false;
    emit Message(QString());
    return true;
}

bool Car::FileDelete()
{
    if (!m_system)
        return false;
    if (m_id <= 0) {
        DialogService::MsgBox(QStringLiteral("没有可删除的记录!"), DialogService::Information, QStringLiteral("提示:"));
        return false;
    }
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:"), DialogService::Question | DialogService::YesNo,
                              QStringLiteral("提示:")) != DialogService::Yes)
        return false;
    Database* db = m_system->Database();
    bool inUse = false;
    QString error;
    if (!VehicleData::vehicleInUse(*db, m_id, inUse, error)) {
        emit ErrMessage(QStringLiteral("sCulterUse::") + error, 8, QString::fromLatin1(DeleteTitle));
        return false;
    }
    if (inUse) {
        emit ErrMessage(QStringLiteral("不能删除已启用的往来单位!"), 2, QString::fromLatin1(DeleteTitle));
        return false;
    }
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + m_boxes[BoxPlate]->Text(),
                              DialogService::Question | DialogService::YesNo, QStringLiteral("提示:"))
        != DialogService::Yes)
        return false;
    const qint64 id = m_id;
    // The reminders are the card program's own: other programs' reminders of the same number stay.
    const bool deleted = VehicleData::deleteVehicle(*db, id, m_progId, error);
    db->ReleaseConnection();
    if (!deleted) {
        emit ErrMessage(QStringLiteral("删除数据时出错：") + error, 1, QString::fromLatin1(DeleteTitle));
        return false;
    }
    // Told only once the delete has committed.
    emit ErrMessage(QStringLiteral("成功删除数据,车辆ID号=%1").arg(id), 1, QString::fromLatin1(DeleteTitle));
    emit SendMessage(m_sender.number(m_progId), FormMessageRecordDeleted, QString::number(id), 0);
    navigate(RecordHelper::Next);
    return true;
}

bool Car::DoPrint(bool)
{
    if (!m_system)
        return false;
    const QString folder = m_system->AppInfo()->AppPath() + QStringLiteral("/selfPrint");
    QDir().mkpath(folder);
    m_printName = folder + QStringLiteral("/%1.txt").arg(m_progId);
    return false;
}

bool Car::DoSetStatus(const QString& psStatusName, bool)
{
    if (psStatusName.compare(QLatin1String("change"), Qt::CaseInsensitive) == 0)
        return showVehicle(m_id);
    setCursor(Qt::WaitCursor);
    emit Message(QStringLiteral("数据正在切换状态"));
    setEditable(false);
    const bool moved = navigate(RecordHelper::Last);
    emit Message(QString());
    unsetCursor();
    return moved;
}

void Car::onHelpRequest(int index, const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    if (!m_system)
        return;
    const bool owner = index == BoxOwner;
    const QString kind = dictionaryKind(index);
    if (!owner && kind.isEmpty())
        return;
    PickerService* picker = m_system->Picker(owner ? QStringLiteral("pdmwldw") : QStringLiteral("sel_sjzd"));
    if (!picker->Prepare(m_progId))
        return;
    if (owner)
        picker->Parameters()->Item(QStringLiteral("属性"))->setValue(2);
    else
        picker->Parameters()->Item(QStringLiteral("Lx"))->setValue(kind);
    if (!picker->Show(a, b, *text, *value))
        return;
    if (owner && picker->Selection())
        m_boxes[BoxOwnerPhone]->setText(picker->Selection()->property("s电话").toString());
    m_dirty = true;
}

void Car::onValidateText(int index, const QString& text, const QString& text2, const QString& text3,
                         QVariant* value, QString* display)
{
    if (!m_system)
        return;
    if (index == BoxOwner) {
        validateOwner(text, value, display);
        return;
    }
    const QString kind = dictionaryKind(index);
    if (kind.isEmpty()) {
        m_system->LookupText(text, text2, text3, m_boxes[index]->Text(), *value, *display);
        return;
    }
    QString code;
    QString name;
    PickerService* dictionary = m_system->Picker(QStringLiteral("sel_sjzd"));
    if (dictionary->Prepare(m_progId)) {
        dictionary->Parameters()->Item(QStringLiteral("Lx"))->setValue(kind);
        dictionary->ValidateText(text, text2, text3, m_boxes[index]->Text(), code, name);
    }
    // A name the dictionary does not know is kept as typed.
    if (ValueConverter::ToLong(code) == 0) {
        *value = text;
        *display = text;
    } else {
        *value = code;
        *display = name;
    }
}

bool Car::validateOwner(const QString& text, QVariant* value, QString* display)
{
    PickerService* partners = m_system->Picker(QStringLiteral("pdmwldw"));
    if (partners->Prepare(m_progId)) {
        partners->Parameters()->Item(QStringLiteral("属性"))->setValue(2);
        QString code;
        QString name;
        partners->ValidateText(text, QString(), QString(), m_boxes[BoxOwner]->Text(), code, name);
        if (ValueConverter::ToLong(code) <= 0)
            return false;
        *value = ValueConverter::ToLong(code);
        *display = name;
        if (QObject* chosen = partners->Selection())
            m_boxes[BoxOwnerPhone]->setText(chosen->property("s电话").toString());
        return true;
    }
    // Without a partner picker the typed name or code is looked up among the active customers.
    Database* db = m_system->Database();
    SqlCommand command = db->Command(QStringLiteral(
        "select 往来ID,公司名称,电话号码 from vtpdmwldw where (公司名称=:t or 公司编号=:t) and 属性=2 and 是否停用=0"
        " order by 公司编号"));
    command.bind(QStringLiteral("t"), text.trimmed());
    Recordset rs = command.Recordset();
    if (!rs.isValid() || rs.Eof())
        return false;
    *value = ValueConverter::ToLong(rs.Fields(QStringLiteral("往来ID")));
    *display = ValueConverter::ToText(rs.Fields(QStringLiteral("公司名称")));
    m_boxes[BoxOwnerPhone]->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("电话号码"))));
    return true;
}

QString Car::layoutFile() const
{
    return GetLayoutFileName(QStringLiteral("Car%1").arg(m_progId), m_system);
}

void Car::DoGetFormStatus()
{
    RestoreCardGridWidths(layoutFile(), this);
}

void Car::DoSaveFormStatus()
{
    SaveCardGridWidths(layoutFile(), this);
}
