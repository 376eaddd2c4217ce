#include "Wldw.h"

#include "ControlLayout.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "FindCriteria.h"
#include "FindFields.h"
#include "FormBackColor.h"
#include "FormMessage.h"
#include "FormState.h"
#include "LayoutFile.h"
#include "MasterFormsClasses.h"
#include "MasterFormsTitle.h"
#include "ParameterCollection.h"
#include "PartnerLookups.h"
#include "PartnerRecords.h"
#include "Recordset.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "SqlCommand.h"
#include "TextBoxSetup.h"
#include "TransactionGuard.h"
#include "AppInfo.h"
#include "CodeRoutines.h"
#include "GridColumnSetup.h"
#include "UiHelper.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QScopedValueRollback>

MASTERFORMS_CLASS(Wldw);

namespace {

const QString KeyColumn = QStringLiteral("往来ID");
const QString CardTitle = QStringLiteral("WldwAdd");

// The partner with its contact type, salesperson and the columns the find dialog offers.
const QString PartnerSelect = QStringLiteral(
    " SELECT pdmlxlx.属性, pdmlxlx.编码, pdmlxlx.联系类型 As 所属类别,pdmwldw.联系类型ID,公司编号,公司名称,地址 As 公司地址,联系人,"
    "pdmwldw.电话号码 As 联系电话,"
    "        传真号码 As 公司传真,pdmwldw.交货地点 AS 送货地址,PDMGY.姓名 AS 销售员,pdmwldw.信用额度,pdmwldw.是否停用,附注 As 备注,"
    "pdmwldw.销售员ID,往来ID,经济性质"
    "   FROM (pdmwldw INNER JOIN pdmlxlx ON pdmwldw.联系类型ID = pdmlxlx.联系类型ID) LEFT JOIN PDMGY ON pdmwldw.销售员ID = PDMGY.雇员ID");

enum Box { TypeBox, CodeBox, NameBox, AddressBox, ContactBox, PhoneBox, OpeningBox, RemarkBox, BoxCount };
enum VehicleCol { NoCol, PlateCol, MakeCol, ModelCol, ColourCol, FrameCol, EngineCol, MileageCol, IdCol };

// The dictionary kind of a make, model or colour column.
QString dictionaryKind(int col)
{
    switch (col) {
    case MakeCol: return QStringLiteral("车名");
    case ModelCol: return QStringLiteral("车型");
    default: return QStringLiteral("颜色");
    }
}

QString trimmedCell(jqGrid* grid, int row, int col)
{
    return grid->CellValue(row, col).toString().trimmed();
}

}  // namespace

Wldw::Wldw(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Wldw"));
    paintOwnBackground(this);
    declareFindFields(this, {{"公司编号", "单位编号", "text"}, {"公司名称", "单位名称", "text"}, {"所属类别", "所属类别", "text"},
                             {"联系人", "联系人", "text"}, {"联系电话", "联系电话", "text"},
                             {"公司地址", "公司地址", "text"}, {"销售员", "销售员", "text"}});
    buildControls();
    RecordControlLayout(this);
    setEditable(false);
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
    m_lblRecord = new QLabel(QStringLiteral("记录：0/0"), this);
    m_lblRecord->setObjectName(QStringLiteral("lblRecord"));
    m_lblRecord->setGeometry(500, 12, 150, 22);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setGeometry(10, 40, 640, 170);
    const QStringList captions{QStringLiteral("联系类型"), QStringLiteral("客户编码"), QStringLiteral("客户名称"),
                               QStringLiteral("联系地址"), QStringLiteral("主联系人"), QStringLiteral("联系电话"),
                               QStringLiteral("期初应收"), QStringLiteral("客户备注")};
    const QList<QRect> places{{10, 10, 300, 24},  {330, 10, 300, 24}, {10, 40, 300, 24},  {330, 40, 300, 24},
                              {10, 70, 300, 24},  {330, 70, 300, 24}, {10, 100, 300, 24}, {330, 100, 300, 24}};
    for (int i = 0; i < BoxCount; ++i) {
        auto* box = new jqTxt_S(m_frame);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(i));
        box->setCaption(captions.at(i));
        box->setGeometry(places.at(i));
        connect(box, &jqTxt_S::TextChanged, this, [this](int) {
            if (!m_loading)
                m_dirty = true;
        });
        connect(box, &jqTxt_S::PopupRequest, this, [this](int, QVariant v, QVariant a, QVariant b, QVariant c) {
            QVariant result;
            if (m_system)
                m_system->ShowPopup(c.toString(), v, a, b, 0, result);
            m_dirty = true;
        });
        if (i != TypeBox) {
            connect(box, &jqTxt_S::ValidateText, this,
                    [this](int, QString text, QString text2, QString text3, QVariant* value, QString* shown) {
                        if (m_system)
                            m_system->LookupText(text, text2, text3, text, *value, *shown);
                        m_dirty = true;
                    });
        }
        m_txt << box;
    }
    m_chkJY = new QCheckBox(QStringLiteral("禁用"), m_frame);
    m_chkJY->setObjectName(QStringLiteral("chkJY"));
    m_chkJY->setGeometry(10, 135, 80, 24);
    m_chk = new QCheckBox(QStringLiteral("数据引用"), m_frame);
    m_chk->setObjectName(QStringLiteral("chk"));
    m_chk->setGeometry(100, 135, 100, 24);
    connect(m_chkJY, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            m_dirty = true;
    });

    // The opening receivable is an amount: the box refuses what does not read as one.
    m_txt[OpeningBox]->Setup()->setDataType(EditTextRules::TypeCurrency);
    m_txt[OpeningBox]->Setup()->setJudgeType(TextBoxSetup::JudgeByType);

    // The contact type is looked up; typed text must name a type of the card's kind.
    TextBoxSetup* type = m_txt[TypeBox]->Setup();
    type->setHelpFlag(true);
    type->setHelpMenuFlag(true);
    type->setHelpType(TextBoxSetup::LookupHelp);
    type->setJudgeType(TextBoxSetup::JudgeByEvent);
    type->setErrorMessage(captions.at(TypeBox).trimmed() + QStringLiteral("输入有误,请重新输入！"));
    connect(m_txt[TypeBox], &jqTxt_S::HelpRequest, this,
            [this](int, QVariant, QVariant, QString* text, QVariant* value) {
                if (PartnerLookups::typeHelp(m_system, m_progId, m_kind, text, value))
                    m_dirty = true;
            });
    connect(m_txt[TypeBox], &jqTxt_S::ValidateText, this,
            [this](int, QString text, QString, QString, QVariant* value, QString* shown) {
                PartnerLookups::typeValidate(m_system, m_progId, m_kind, text, text, value, shown);
                m_dirty = true;
            });

    m_label = new QLabel(QStringLiteral("  车辆信息："), this);
    m_label->setObjectName(QStringLiteral("Label"));
    m_label->setGeometry(10, 216, 200, 22);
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
    connect(m_grid, &jqGrid::CellValidateText, this,
            [this](int, QString text, QString text2, QString text3, QString, QVariant* value, QString* shown) {
                const int col = m_grid->Col();
                if (col >= MakeCol && col <= ColourCol)
                    PartnerLookups::dictionaryCell(m_system, m_progId, dictionaryKind(col), text, value, shown, false);
                else if (m_system)
                    m_system->LookupText(text, text2, text3, text, *value, *shown);
            });
    connect(m_grid, &jqGrid::CellPopupRequest, this, [this](int, QVariant v, QVariant a, QVariant b, QVariant c) {
        QVariant result;
        if (m_system)
            m_system->ShowPopup(c.toString(), v, a, b, 0, result);
    });
    connect(m_grid, &jqGrid::CellHelpRequest, this, [this](int, QVariant, QVariant, QString* text, QVariant* value) {
        const int col = m_grid->Col();
        if (col < MakeCol || col > ColourCol)
            return;
        QString shown;
        PartnerLookups::dictionaryCell(m_system, m_progId, dictionaryKind(col), *text, value, &shown, true);
        if (!shown.isEmpty())
            *text = shown;
    });
    connect(m_grid, &jqGrid::RowDeleting, this, [this](int, int row, bool* allow) { *allow = vehicleRowDeleting(row); });
    connect(m_grid, &jqGrid::RowAdding, this, [](int, int, bool* allow) { *allow = true; });
    connect(m_grid, &jqGrid::CellEdited, this, [this](int, int, int) {
        if (!m_loading)
            m_dirty = true;
    });
}

bool Wldw::Init(SystemObject* pcSystem, int plCzID, int plID)
{
    if (!pcSystem || !pcSystem->Database()) {
        DialogService::MsgBox(QStringLiteral("Init::没有数据库连接"), DialogService::OKOnly, masterFormsTitle());
        return false;
    }
    m_system = pcSystem;
    m_records.Init(pcSystem->Database());
    m_progId = plCzID;
    m_openedFor = plID;
    setCaptionsByKind();

    Recordset rs = pcSystem->Database()
                       ->Command(QStringLiteral("SELECT 编码,联系类型 FROM PDMLXLX WHERE 联系类型ID=:id"))
                       .bind(QStringLiteral("id"), m_typeId)
                       .Recordset();
    m_typeName.clear();
    m_typeCode.clear();
    if (rs.isValid() && !rs.IsEmpty()) {
        m_typeName = ValueConverter::ToText(rs.Fields(QStringLiteral("联系类型")));
        m_typeCode = ValueConverter::ToText(rs.Fields(QStringLiteral("编码")));
    }
    m_restriction = PartnerRecords::cardRestriction(*pcSystem);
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

bool Wldw::Clear()
{
    m_records.Init(nullptr);
    m_system.clear();
    return true;
}

void Wldw::setDesignParameters(ParameterCollection* RHS)
{
    if (!RHS)
        return;
    applyBackColor(this, RHS);
    if (RHS->Exists(QStringLiteral("lLx")))
        m_kind = ValueConverter::ToLong(RHS->value(QStringLiteral("lLx")));
    if (RHS->Exists(QStringLiteral("lLbID")))
        m_typeId = ValueConverter::ToLong(RHS->value(QStringLiteral("lLbID")));
    m_sender.read(*RHS);
}

QWidgetList Wldw::Controls()
{
    return FormControls(this);
}

void Wldw::setEditable(bool editable)
{
    for (jqTxt_S* box : std::as_const(m_txt))
        box->setEnabled(editable);
    m_chkJY->setEnabled(editable);
    m_grid->setEditable(editable);
    m_chk->setEnabled(!editable);
}

void Wldw::clearCard()
{
    QScopedValueRollback<bool> loading(m_loading, true);
    m_previousId = m_id;
    m_id = 0;
    m_removedVehicles.clear();
    m_openedFor = 0;
    for (jqTxt_S* box : std::as_const(m_txt)) {
        box->setValue(0);
        box->setText(QString());
    }
    m_chkJY->setChecked(false);
    m_chk->setChecked(false);
    m_grid->Clear();
    m_lblRecord->setText(QStringLiteral("记录：0/0"));
}

// The partners that navigation and find move among: those of the card's kind, under its contact
// type when it has one, the bound partner while the card is bound, within the data rights.
QString Wldw::partnerSet(bool withBinding, QVariantMap& values) const
{
    const Dialect& dialect = m_system->Database()->dialect();
    QString set = QStringLiteral(" 属性=:ps_kind");
    values.insert(QStringLiteral("ps_kind"), m_kind);
    if (!m_typeCode.isEmpty()) {
        set += QStringLiteral(" and ") + dialect.substr(QStringLiteral("编码"), 1, int(m_typeCode.size()))
               + QStringLiteral("=(select 编码 from pdmlxlx where 联系类型ID=:ps_type)");
        values.insert(QStringLiteral("ps_type"), m_typeId);
    }
    if (withBinding && m_openedFor > 0) {
        set += QStringLiteral(" AND  往来ID=:ps_for");
        values.insert(QStringLiteral("ps_for"), m_openedFor);
    }
    if (!m_restriction.isEmpty()) {
        QStringList names;
        for (qsizetype i = 0; i < m_restriction.size(); ++i) {
            names << QStringLiteral(":ps_r%1").arg(i);
            values.insert(QStringLiteral("ps_r%1").arg(i), m_restriction.at(i));
        }
        set += QStringLiteral(" and 往来ID in(select 往来ID from pdmwlxsy where 销售员ID in(") + names.join(QLatin1Char(','))
               + QStringLiteral("))");
    }
    return set;
}

void Wldw::display(const Recordset& rs, const QString& position)
{
    QScopedValueRollback<bool> loading(m_loading, true);
    m_id = ValueConverter::ToLong(rs.Fields(KeyColumn));
    m_previousId = m_id;
    m_txt[TypeBox]->setValue(rs.Fields(QStringLiteral("联系类型ID")));
    m_txt[TypeBox]->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("所属类别"))));
    const QList<QPair<int, const char*>> texts{{CodeBox, "公司编号"},   {NameBox, "公司名称"},  {AddressBox, "公司地址"},
                                               {ContactBox, "联系人"},  {PhoneBox, "联系电话"}, {RemarkBox, "备注"}};
    for (const auto& [box, field] : texts) {
        m_txt[box]->setValue(rs.Fields(QString::fromUtf8(field)));
        m_txt[box]->setText(ValueConverter::ToText(rs.Fields(QString::fromUtf8(field))));
    }
    m_chkJY->setChecked(ValueConverter::ToLong(rs.Fields(QStringLiteral("是否停用"))) == 1);
    m_lblRecord->setText(QStringLiteral("记录：") + (position.isEmpty() ? QStringLiteral("0/0") : position));
    loadVehicles();
}

void Wldw::loadVehicles()
{
    m_grid->Clear();
    m_removedVehicles.clear();
    Database* db = m_system->Database();
    if (!PartnerRecords::tableExists(*db, QStringLiteral("pdmcar")))
        return;
    Recordset rs = db->Command(QStringLiteral("SELECT * FROM PDMcar WHERE 往来ID=:id order by ID"))
                       .bind(QStringLiteral("id"), m_id)
                       .Recordset();
    const QStringList fields{QStringLiteral("车牌号"), QStringLiteral("车名"),     QStringLiteral("车型"),
                             QStringLiteral("颜色"),   QStringLiteral("车架号"),   QStringLiteral("发动机号"),
                             QStringLiteral("行驶里程"), QStringLiteral("ID")};
    int row = m_grid->FirstDataRow();
    for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext(), ++row) {
        if (m_grid->Rows() <= row)
            m_grid->setRows(row + 1);
        for (int i = 0; i < fields.size(); ++i)
            m_grid->SetCell(row, PlateCol + i, ValueConverter::ToText(rs.Fields(fields.at(i))));
    }
}

bool Wldw::move(int direction)
{
    if (!m_system)
        return false;
    QString position;
    Recordset rs;
    QVariantMap values;
    const QString set = partnerSet(true, values);
    const QVariant result = m_records.MoveRecord(position, rs, PartnerSelect, set, values, direction, m_id, KeyColumn, 1);
    if (result.isNull()) {
        clearCard();
    } else if (!result.toString().isEmpty()) {
        emit ErrMessage(result.toString(), 8, masterFormsTitle());
    } else {
        clearCard();
        if (!rs.IsEmpty())
            display(rs, position);
    }
    m_dirty = false;
    update();
    emit FormRefreshed(nullptr);
    m_system->Database()->ReleaseConnection();
    return true;
}

bool Wldw::Find(const QVariant& pvData)
{
    if (!m_system || pvData.isNull() || !pvData.isValid())
        return false;
    const SqlCondition condition = FindCriteria::condition(pvData, FindCriteria::FindKind,
                                                           m_system->Database()->dialect(), QStringLiteral("fd"));
    if (!condition.isValid()) {
        emit ErrMessage(CardTitle + QStringLiteral("-->FindData::") + condition.error, 8, masterFormsTitle());
        return false;
    }
    m_findCondition = condition.text;
    m_findValues = condition.values;
    return findWith(m_findCondition, m_findValues, false);
}

bool Wldw::FindNext()
{
    if (!m_system || m_findCondition.isEmpty())
        return false;
    QVariantMap values = m_findValues;
    values.insert(QStringLiteral("fd_after"), m_id);
    return findWith(QStringLiteral("(") + m_findCondition + QStringLiteral(") AND 往来ID > :fd_after"), values, true);
}

bool Wldw::findWith(const QString& condition, const QVariantMap& values, bool keepOnMiss)
{
    QString position;
    Recordset rs;
    QVariantMap bound = values;
    const QString set = partnerSet(false, bound);
    const QVariant result = m_records.FindRecord(position, rs, PartnerSelect, set, condition, bound, KeyColumn);
    if (result.isNull()) {
        if (!keepOnMiss)
            clearCard();
    } else if (!result.toString().isEmpty()) {
        emit ErrMessage(result.toString(), 8, masterFormsTitle());
    } else {
        clearCard();
        if (!rs.IsEmpty())
            display(rs, position);
    }
    m_system->Database()->ReleaseConnection();
    return true;
}

bool Wldw::readBack(qint64 id)
{
    return findWith(QStringLiteral("往来ID=:fd_id"), {{QStringLiteral("fd_id"), id}}, false);
}

bool Wldw::Filter(const QVariant& pvData)
{
    if (pvData.isNull() || !pvData.isValid())
        return false;
    return move(RecordHelper::Last);
}

bool Wldw::FileNew()
{
    if (!m_system)
        return false;
    setEditable(true);
    if (m_chk->isChecked()) {
        m_previousId = m_id;
        m_id = 0;
        m_grid->Clear();
        m_removedVehicles.clear();
    } else {
        clearCard();
        QScopedValueRollback<bool> loading(m_loading, true);
        m_txt[TypeBox]->setValue(m_typeId);
        m_txt[TypeBox]->setText(m_typeName);
    }
    const qint64 type = ValueConverter::ToLong(m_txt[TypeBox]->Value());
    SqlCommand highest = type == 0
        ? m_system->Database()->Command(QStringLiteral("select max(公司编号) from vtpdmwldw where 属性=:kind")).bind(QStringLiteral("kind"), m_kind)
        : m_system->Database()->Command(QStringLiteral("select max(公司编号) from vtpdmwldw where 联系类型ID=:type")).bind(QStringLiteral("type"), type);
    const QString code = ValueConverter::ToText(highest.Scalar());
    if (!code.isEmpty()) {
        QScopedValueRollback<bool> loading(m_loading, true);
        const QString next = NextCode(code);
        m_txt[CodeBox]->setValue(next);
        m_txt[CodeBox]->setText(next);
    }
    UiHelper::FocusNext(m_txt[CodeBox]);
    m_lblRecord->setText(QStringLiteral("新建记录..."));
    m_dirty = false;
    emit Message(QStringLiteral("正在新建单据中..."));
    return true;
}

bool Wldw::FileEdit()
{
    if (m_id <= 0) {
        DialogService::MsgBox(QStringLiteral("没有具体的往来数据，不能编辑! "), DialogService::Information,
                              masterFormsTitle());
        return false;
    }
    setEditable(true);
    m_dirty = false;
    m_removedVehicles.clear();
    emit Message(QStringLiteral("正在修改单据中..."));
    return true;
}

bool Wldw::FileSave()
{
    if (!m_system)
        return false;
    if (!canSave() || !writePartner())
        return false;
    if (!readBack(m_id))
        return false;
    setEditable(false);
    m_dirty = false;
    return true;
}

bool Wldw::FileCancel()
{
    if (!m_system)
        return false;
    if (!readBack(m_previousId))
        return false;
    setEditable(false);
    m_dirty = false;
    emit Message(QString());
    return true;
}

bool Wldw::FileDelete()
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
    Database& db = *m_system->Database();
    bool inUse = false;
    QString error;
    if (!PartnerRecords::isInUse(db, m_id, &inUse, &error)) {
        emit ErrMessage(QStringLiteral("sCulterUse::") + error, 8, CardTitle);
        return false;
    }
    if (inUse) {
        emit ErrMessage(QStringLiteral("不能删除已启用的往来单位!"), 2, CardTitle);
        return false;
    }
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + m_txt[NameBox]->Text(),
                              DialogService::Question | DialogService::YesNo, QStringLiteral("提示:")) != DialogService::Yes)
        return false;

    const qint64 id = m_id;
    QStringList done;
    if (!PartnerRecords::deletePartner(db, id, &done, &error)) {
        emit ErrMessage(error, 1, CardTitle);
        return false;
    }
    // Reported only now: until the commit nothing was deleted.
    for (const QString& text : std::as_const(done))
        emit ErrMessage(text, 1, CardTitle);
    emit SendMessage(m_sender.number(m_progId), FormMessageRecordDeleted, QString::number(id), 0);
    return move(RecordHelper::Next);
}

bool Wldw::DoPrint(bool pbRealPrint)
{
    Q_UNUSED(pbRealPrint);
    if (!m_system)
        return false;
    const QString folder = m_system->AppInfo()->AppPath() + QStringLiteral("/selfPrint");
    QDir().mkpath(folder);
    m_printName = folder + QLatin1Char('/') + QString::number(m_progId) + QStringLiteral(".txt");
    return false;
}

bool Wldw::DoSetStatus(const QString& psStatusName, bool pbStatus)
{
    Q_UNUSED(pbStatus);
    if (!m_system)
        return false;
    if (psStatusName.compare(QLatin1String("change"), Qt::CaseInsensitive) == 0)
        return readBack(m_id);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit Message(QStringLiteral("数据正在切换状态"));
    setEditable(false);
    const bool done = move(RecordHelper::Last);
    emit Message(QString());
    QApplication::restoreOverrideCursor();
    return done;
}

QString Wldw::layoutFile() const
{
    return GetLayoutFileName(QStringLiteral("Wldw") + QString::number(m_progId), m_system);
}

void Wldw::DoGetFormStatus()
{
    RestoreCardGridWidths(layoutFile(), this);
}

void Wldw::DoSaveFormStatus()
{
    SaveCardGridWidths(layoutFile(), this);
}

void Wldw::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ScaleControlLayout(this);
}

bool Wldw::canSave()
{
    for (jqTxt_S* box : std::as_const(m_txt))
        if (box->IsActive() && !box->IsValid())
            return false;
    if (m_grid->IsActive() && !m_grid->IsValid())
        return false;
    for (int box : {TypeBox, CodeBox, NameBox}) {
        if (m_txt[box]->Text().trimmed().isEmpty()) {
            DialogService::MsgBox(m_txt[box]->Caption().trimmed() + QStringLiteral("不能为空，请修改后重试！"),
                                  DialogService::Information, QStringLiteral("操作提示"));
            m_txt[box]->setFocus();
            return false;
        }
    }
    Database& db = *m_system->Database();
    auto taken = [&](const QString& column, const QString& value) {
        return ValueConverter::ToLong(db.Command(QStringLiteral("select count(*) from pdmwldw where 往来ID<>:id and %1=:v").arg(column))
                                          .bind(QStringLiteral("id"), m_id)
                                          .bind(QStringLiteral("v"), value)
                                          .Scalar())
               > 0;
    };
    if (taken(QStringLiteral("公司编号"), m_txt[CodeBox]->Text().trimmed())) {
        DialogService::MsgBox(QStringLiteral("公司编号重复,请检查!"), DialogService::Information, QStringLiteral("提示："));
        UiHelper::FocusNext(m_txt[CodeBox]);
        return false;
    }
    if (taken(QStringLiteral("公司名称"), m_txt[NameBox]->Text().trimmed())) {
        DialogService::MsgBox(QStringLiteral("公司名称重复,请检查!"), DialogService::Information, QStringLiteral("提示："));
        UiHelper::FocusNext(m_txt[NameBox]);
        return false;
    }
    bool anyVehicle = false;
    const bool haveVehicles = PartnerRecords::tableExists(db, QStringLiteral("pdmcar"));
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        const QString plate = trimmedCell(m_grid, row, PlateCol);
        if (plate.isEmpty())
            continue;
        anyVehicle = true;
        const qint64 others = !haveVehicles ? 0
            : ValueConverter::ToLong(db.Command(QStringLiteral("select count(*) from PDMcar where 往来ID<>:id and 车牌号=:plate"))
                                         .bind(QStringLiteral("id"), m_id)
                                         .bind(QStringLiteral("plate"), plate)
                                         .Scalar());
        if (others > 0) {
            DialogService::MsgBox(QStringLiteral("第%1行车牌号已存在,请检查!").arg(row), DialogService::OKOnly,
                                  QStringLiteral("提示："));
            m_grid->setRow(row);
            m_grid->setCol(PlateCol);
            m_grid->setFocus();
            return false;
        }
        for (int other = row + 1; other < m_grid->Rows(); ++other) {
            if (trimmedCell(m_grid, other, PlateCol) == plate) {
                DialogService::MsgBox(QStringLiteral("第%1行车牌号与第%2行重复,请检查!").arg(row).arg(other),
                                      DialogService::OKOnly, QStringLiteral("提示："));
                m_grid->setRow(other);
                m_grid->setCol(PlateCol);
                m_grid->setFocus();
                return false;
            }
        }
    }
    if (!anyVehicle) {
        DialogService::MsgBox(QStringLiteral("无车辆信息,请输入!"), DialogService::OKOnly, QStringLiteral("提示："));
        m_grid->setFocus();
        return false;
    }
    return true;
}

bool Wldw::writePartner()
{
    Database& db = *m_system->Database();
    const bool isNew = m_id <= 0;
    qint64 id = m_id;
    if (isNew) {
        const QString error = m_records.NewID(QStringLiteral("pdmWLDW"), KeyColumn, id).trimmed();
        if (!error.isEmpty()) {
            DialogService::MsgBox(error, DialogService::OKOnly, masterFormsTitle());
            return false;
        }
    }
    TransactionGuard transaction(db);
    SqlCommand partner = db.Command(isNew
        ? QStringLiteral(" InSert Into pdmWLDW (往来ID,联系类型ID,公司编号,公司名称,地址,联系人,电话号码,是否停用,附注)"
                         " Values (:id,:type,:code,:name,:address,:contact,:phone,:off,:remark)")
        : QStringLiteral(" update pdmWLDW SET 联系类型ID=:type, 公司编号=:code, 公司名称=:name, 地址=:address,"
                         " 联系人=:contact, 电话号码=:phone, 是否停用=:off, 附注=:remark WHERE 往来ID=:id"));
    partner.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("type"), ValueConverter::ToLong(m_txt[TypeBox]->Value()))
        .bind(QStringLiteral("code"), m_txt[CodeBox]->Text().trimmed())
        .bind(QStringLiteral("name"), m_txt[NameBox]->Text().trimmed())
        .bind(QStringLiteral("address"), m_txt[AddressBox]->Text())
        .bind(QStringLiteral("contact"), m_txt[ContactBox]->Text())
        .bind(QStringLiteral("phone"), m_txt[PhoneBox]->Text())
        .bind(QStringLiteral("off"), m_chkJY->isChecked() ? 1 : 0)
        .bind(QStringLiteral("remark"), m_txt[RemarkBox]->Text());
    if (!transaction.active() || partner.Execute() < 0) {
        DialogService::MsgBox(db.Errors().Description(), DialogService::OKOnly, masterFormsTitle());
        return false;
    }
    auto fail = [&] {
        const QString error = db.Errors().Description().isEmpty() ? m_records.lastError() : db.Errors().Description();
        transaction.rollback();
        emit ErrMessage(error, 8, masterFormsTitle());
        db.ReleaseConnection();
        return false;
    };
    if (!m_removedVehicles.isEmpty()) {
        QVariantMap values;
        const QString ids = PartnerRecords::inList(m_removedVehicles, QStringLiteral("v"), values);
        QStringList statements;
        // A removed vehicle's reminders go with it, as when the vehicle card deletes it.
        if (PartnerRecords::tableExists(db, QStringLiteral("t_zx"))) {
            const QString reminders = QStringLiteral("select 杂项ID from t_zx where 前置单据ID") + ids
                + QStringLiteral(" and 前置单据 in(select ProgID from xt_objects where progClsID='masterforms.Car')");
            if (PartnerRecords::tableExists(db, QStringLiteral("t_zxmx")))
                statements << QStringLiteral("delete from t_zxmx where 杂项ID in(") + reminders + QLatin1Char(')');
            statements << QStringLiteral("delete from t_zx where 杂项ID in(") + reminders + QLatin1Char(')');
        }
        statements << QStringLiteral("Delete from PDMcar Where 往来ID=:owner and ID") + ids;
        values.insert(QStringLiteral("owner"), id);
        for (const QString& sql : std::as_const(statements)) {
            SqlCommand command = db.Command(sql);
            PartnerRecords::bindAll(command, values);
            if (command.Execute() < 0)
                return fail();
        }
        m_removedVehicles.clear();
    }
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        if (trimmedCell(m_grid, row, PlateCol).isEmpty())
            continue;
        qint64 vehicle = ValueConverter::ToLong(m_grid->CellValue(row, IdCol));
        const bool newVehicle = vehicle <= 0;
        if (newVehicle && !m_records.NewID(QStringLiteral("PDMcar"), QStringLiteral("ID"), vehicle).isEmpty())
            return fail();
        SqlCommand command = db.Command(newVehicle
            ? QStringLiteral(" InSert Into PDMcar(ID,往来ID,车牌号,车名,车型,颜色,车架号,发动机号,行驶里程)"
                             " Values (:id,:owner,:plate,:make,:model,:colour,:frame,:engine,:mileage)")
            : QStringLiteral("Update PDMcar set 车牌号=:plate,车名=:make,车型=:model,颜色=:colour,车架号=:frame,"
                             "发动机号=:engine,行驶里程=:mileage WHERE ID=:id and 往来ID=:owner"));
        command.bind(QStringLiteral("id"), vehicle).bind(QStringLiteral("owner"), id);
        const QStringList names{QStringLiteral("plate"), QStringLiteral("make"),   QStringLiteral("model"),
                                QStringLiteral("colour"), QStringLiteral("frame"), QStringLiteral("engine"),
                                QStringLiteral("mileage")};
        for (int i = 0; i < names.size(); ++i)
            command.bind(names.at(i), trimmedCell(m_grid, row, PlateCol + i));
        if (command.Execute() < 0)
            return fail();
    }
    if (!transaction.commit())
        return fail();
    m_id = id;
    emit SendMessage(m_sender.number(m_progId), isNew ? FormMessageDocument : FormMessageRecordChanged, QString::number(id), 0);
    db.ReleaseConnection();
    return true;
}

bool Wldw::vehicleRowDeleting(int row)
{
    const qint64 vehicle = ValueConverter::ToLong(m_grid->CellValue(row, IdCol));
    if (vehicle <= 0)
        return true;
    Database& db = *m_system->Database();
    for (const char* table : {"qxdj", "qxbj", "qxjs"}) {
        const QString name = QString::fromLatin1(table);
        if (!PartnerRecords::tableExists(db, name))
            continue;
        const QVariant used = db.Command(QStringLiteral("select count(*) from %1 where 车牌ID=:id").arg(name))
                                  .bind(QStringLiteral("id"), vehicle)
                                  .Scalar();
        if (!db.Errors().isEmpty()) {
            emit ErrMessage(CardTitle + QStringLiteral("-->DeleteMx::") + db.Errors().Description(), 8,
                            masterFormsTitle());
            return false;
        }
        if (ValueConverter::ToLong(used) > 0) {
            DialogService::MsgBox(QStringLiteral("该车辆信息已经被使用，不能删除!"), DialogService::Information,
                                  QStringLiteral("操作提示"));
            return false;
        }
    }
    m_removedVehicles << vehicle;
    m_dirty = true;
    return true;
}
