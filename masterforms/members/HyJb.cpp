#include "HyJb.h"

#include "AppInfo.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FormBackColor.h"
#include "FormState.h"
#include "LayoutFile.h"
#include "MasterFormsClasses.h"
#include "MemberData.h"
#include "ParameterCollection.h"
#include "ShadowLabel.h"
#include "Splitter.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "TransactionGuard.h"
#include "UiHelper.h"
#include "ValueConverter.h"
#include "cTreeView.h"
#include "cVBALImageList.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>

MASTERFORMS_CLASS(HyJb);

namespace {

constexpr int TypeNumber = 5;
const QString Title = QStringLiteral("会员级别");
const QString RootKey = QStringLiteral("ROOT");

// Where each box stands in the frame: column, row.
struct Place
{
    int index;
    const char* caption;
    int column;
    int row;
};
constexpr Place Places[] = {
    {HyJb::CodeBox, "级别编号", 0, 0},          {HyJb::NameBox, "级别名称", 1, 0},
    {HyJb::SalesDiscountBox, "销售折扣(%)", 0, 1}, {HyJb::SalesPointsBox, "销售积分(%)", 1, 1},
    {HyJb::ServiceDiscountBox, "服务折扣(%)", 0, 2}, {HyJb::ServicePointsBox, "服务积分(%)", 1, 2},
    {HyJb::OpeningValueBox, "初始储值", 0, 3},   {HyJb::OpeningPointsBox, "初始积分", 1, 3},
    {HyJb::CardPriceBox, "售卡金额", 0, 4},      {HyJb::ValidityBox, "有效期", 1, 4},
};
constexpr int PercentBoxes[] = {HyJb::SalesDiscountBox, HyJb::SalesPointsBox, HyJb::ServiceDiscountBox,
                                HyJb::ServicePointsBox};

QString numberText(const QVariant& value)
{
    return ValueConverter::NumberText(ValueConverter::ToDouble(value));
}

QImage standardImage(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(16, 16).toImage();
}

} // namespace

HyJb::HyJb(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HyJb"));
    paintOwnBackground(this);
    buildForm();
    SetEditable(false);
}

HyJb::~HyJb()
{
    if (m_tvWrapper)
        m_tvWrapper->UnHookCtrl();
}

void HyJb::buildForm()
{
    resize(720, 420);
    m_title = new ShadowLabel(this);
    m_title->setObjectName(QStringLiteral("ShadowLabel1"));
    m_title->setCaption(QStringLiteral("会员级别设置"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->move(12, 8);

    m_tv = new QTreeWidget(this);
    m_tv->setObjectName(QStringLiteral("TV"));
    m_tv->setHeaderHidden(true);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);  // LabelEdit manual
    m_tv->setGeometry(12, 48, 200, 340);

    m_sp = new Splitter(this);
    m_sp->setObjectName(QStringLiteral("Sp"));
    m_sp->setGeometry(214, 48, 6, 340);
    connect(m_sp, &Splitter::Moved, this, &HyJb::onSplitterMoved);

    m_view = new QFrame(this);
    m_view->setObjectName(QStringLiteral("fView"));
    m_view->setFrameShape(QFrame::StyledPanel);
    m_view->setGeometry(222, 48, 480, 347);

    for (int i = 0; i < 10; ++i)
        m_boxes.append(nullptr);
    for (const Place& place : Places) {
        auto* b = new jqTxt_S(m_view);
        b->setObjectName(QStringLiteral("jqT(%1)").arg(place.index));
        b->setCaption(QString::fromUtf8(place.caption));
        b->Setup()->setCaptionWidth(1200);
        b->setGeometry(12 + place.column * 232, 14 + place.row * 34, 220, 24);
        if (place.index != CodeBox && place.index != NameBox && place.index != ValidityBox) {
            b->Setup()->setDataType(TypeNumber);
            b->Setup()->setJudgeType(TextBoxSetup::JudgeByType);
            b->setAlignment(1);
        }
        connect(b, &jqTxt_S::ValidateText, this,
                [this, b](int index, QString text, QString text2, QString text3, QVariant* value, QString* display) {
                    if (index == ValidityBox) {
                        // The chosen item of the list is taken as it stands.
                        *display = b->Text();
                        return;
                    }
                    if (m_system) {
                        QString shown = *display;
                        m_system->LookupText(text, text2, text3, b->Text(), *value, shown);
                        *display = shown;
                    }
                },
                Qt::DirectConnection);
        connect(b, &jqTxt_S::PopupRequest, this, [this](int, QVariant v, QVariant a, QVariant bb, QVariant c) {
            if (!m_system)
                return;
            QVariant result;
            m_system->ShowPopup(v.toString(), a, bb, c, -1, result);
        });
        m_boxes[place.index] = b;
    }
    m_boxes[ValidityBox]->hide();

    m_rightsLabel = new QLabel(QStringLiteral("会员权益"), m_view);
    m_rightsLabel->setObjectName(QStringLiteral("Label1"));
    m_rightsLabel->setGeometry(12, 14 + 5 * 34, 100, 20);
    m_remark = new QPlainTextEdit(m_view);
    m_remark->setObjectName(QStringLiteral("txt(0)"));
    m_remark->setGeometry(12, 14 + 5 * 34 + 22, 452, 130);

    m_images = new cVBALImageList();
    m_images->setIconSizeX(16);
    m_images->setIconSizeY(16);
    m_images->Create();
    m_images->AddFromHandle(standardImage(QStyle::SP_DirClosedIcon), 0);
    m_images->AddFromHandle(standardImage(QStyle::SP_DirOpenIcon), 0);
    m_images->AddFromHandle(standardImage(QStyle::SP_FileIcon), 0, QStringLiteral("DRAGICON"));

    m_tvWrapper = new cTreeView(this);
    m_tvWrapper->HookCtrl(m_tv, m_images);
    connect(m_tvWrapper, &cTreeView::Selected, this, &HyJb::onSelected);
}

bool HyJb::Init(SystemObject* pcSystem, int, int)
{
    m_system = pcSystem;
    m_recordHelper.Init(pcSystem ? pcSystem->Database() : nullptr);
    jqTxt_S* validity = box(ValidityBox);
    validity->Setup()->setHelpType(TextBoxSetup::ListHelp);
    validity->Setup()->setHelpFlag(true);
    validity->Setup()->setListText(QStringLiteral("永久;0|3个月;3|6个月;6|12个月;12|24个月;24|36个月;36"));
    validity->Setup()->setErrorMessage(validity->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"));
    return true;
}

bool HyJb::Clear()
{
    if (m_tvWrapper)
        m_tvWrapper->UnHookCtrl();
    m_system = nullptr;
    m_recordHelper.Init(nullptr);
    return false;
}

void HyJb::failure(const QString& text)
{
    emit ErrMessage(text, 8, Title);
}

void HyJb::notice(const QString& text)
{
    emit ErrMessage(text, 4, QStringLiteral("提示："));
}

bool HyJb::Refresh()
{
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return false;
    m_tvWrapper->Redraw(false);
    m_tvWrapper->ClearTreeView();
    QTreeWidgetItem* root = m_tvWrapper->NodeAdd(QString(), cTreeView::tvwFirst, RootKey, Title, {}, {}, 1, false,
                                                 false, false, true);
    const Recordset rs = db->Command(QStringLiteral("select * from PDMHyjb order by 会员级别ID")).Recordset();
    if (!db->Errors().isEmpty()) {
        m_tvWrapper->Redraw(true);
        failure(db->Errors().Description());
        db->ReleaseConnection();
        return false;
    }
    Recordset rows = rs;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const qint64 id = ValueConverter::ToLong(rows.Fields(QStringLiteral("会员级别ID")));
        const QString text = ValueConverter::ToText(rows.Fields(QStringLiteral("级别编号"))) + QLatin1Char(' ')
                             + ValueConverter::ToText(rows.Fields(QStringLiteral("级别名称")));
        m_tvWrapper->NodeAdd(RootKey, cTreeView::tvwChild, QString::number(id) + QLatin1Char('k'), text, 1, 2, id);
    }
    m_tvWrapper->Redraw(true);
    if (root) {
        root->setExpanded(true);
        m_tv->setCurrentItem(root);
    }
    m_tvWrapper->ReSelectItem(nullptr);
    db->ReleaseConnection();
    return true;
}

void HyJb::onSelected(QTreeWidgetItem* node)
{
    ClearFields();
    if (!node || !node->parent()) {
        m_currentId = 0;
        return;
    }
    m_currentId = ValueConverter::ToLong(node->data(0, cTreeView::TagRole));
    ShowLevel(m_currentId);
}

void HyJb::ShowLevel(qint64 id)
{
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return;
    const Recordset rs = db->Command(QStringLiteral("SELECT * FROM PDMHyjb WHERE 会员级别ID=:id"))
                             .bind(QStringLiteral("id"), id)
                             .Recordset();
    if (!db->Errors().isEmpty()) {
        failure(QStringLiteral("更新屏幕时出错，原因：") + db->Errors().Description());
    } else if (!rs.IsEmpty()) {
        auto field = [&rs](const char* name) { return rs.Fields(QString::fromUtf8(name)); };
        box(CodeBox)->setText(ValueConverter::ToText(field("级别编号")));
        box(NameBox)->setText(ValueConverter::ToText(field("级别名称")));
        const int months = ValueConverter::ToLong(field("有效期"));
        box(ValidityBox)->setValue(months);
        box(ValidityBox)->setText(months != 0 ? QString::number(months) + QStringLiteral("个月") : QStringLiteral("永久"));
        box(SalesDiscountBox)->setText(numberText(field("销售折扣系数")));
        box(SalesPointsBox)->setText(numberText(field("销售积分系数")));
        box(ServiceDiscountBox)->setText(numberText(field("服务折扣系数")));
        box(ServicePointsBox)->setText(numberText(field("服务积分系数")));
        box(OpeningValueBox)->setText(numberText(field("初始储值")));
        box(OpeningPointsBox)->setText(numberText(field("初始积分")));
        box(CardPriceBox)->setText(numberText(field("售卡金额")));
        m_remark->setPlainText(ValueConverter::ToText(field("备注")));
    }
    db->ReleaseConnection();
}

void HyJb::ClearFields()
{
    m_currentId = 0;
    for (jqTxt_S* b : m_boxes) {
        b->setValue(0);
        b->setText(QString());
    }
    m_remark->clear();
    for (int index : PercentBoxes)
        box(index)->setText(QStringLiteral("100"));
}

void HyJb::SetEditable(bool flag)
{
    for (jqTxt_S* b : m_boxes)
        b->setEnabled(flag);
    m_remark->setEnabled(flag);
    m_tv->setEnabled(!flag);
}

bool HyJb::FileNew()
{
    ClearFields();
    SetEditable(true);
    box(CodeBox)->setFocus();
    return true;
}

bool HyJb::FileEdit()
{
    if (!m_tvWrapper->IsSelected()) {
        DialogService::MsgBox(QStringLiteral("无选择项目,不能进行编辑!"), DialogService::Information,
                              QStringLiteral("提示："));
        return false;
    }
    SetEditable(true);
    box(CodeBox)->setFocus();
    return true;
}

bool HyJb::FileCancel()
{
    SetEditable(false);
    m_tvWrapper->ReSelectItem(nullptr);
    return true;
}

bool HyJb::Find(const QVariant&)
{
    QTreeWidgetItem* found = nullptr;
    QString text;
    m_tvWrapper->NodeFind(found, text, QString(), true);
    return true;
}

bool HyJb::RecordPrevious()
{
    m_tvWrapper->MoveNodePrevious();
    return true;
}

bool HyJb::RecordNext()
{
    m_tvWrapper->MoveNodeNext();
    return true;
}

bool HyJb::DoPrint(bool)
{
    emit Message(QStringLiteral("暂无打印功能!"));
    return false;
}

bool HyJb::PrintSetup()
{
    emit Message(QStringLiteral("暂无打印功能!"));
    return false;
}

qint64 HyJb::otherLevelWith(const QString& column, const QString& value, bool* ok)
{
    Database* db = m_system->Database();
    const QVariant id = db->Command(QStringLiteral("select 会员级别ID from PDMHyjb where ") + column
                                    + QStringLiteral("=:value and 会员级别ID<>:id"))
                            .bind(QStringLiteral("value"), value)
                            .bind(QStringLiteral("id"), m_currentId)
                            .Scalar();
    *ok = db->Errors().isEmpty();
    return ValueConverter::ToLong(id);
}

bool HyJb::Cansave()
{
    auto refuse = [](const QString& text) {
        DialogService::MsgBox(text, DialogService::Information, QStringLiteral("提示："));
    };
    const QString code = box(CodeBox)->Text().trimmed();
    const QString name = box(NameBox)->Text().trimmed();
    if (code.isEmpty()) {
        refuse(QStringLiteral("没有具体的级别编号,请录入!"));
        return false;
    }
    if (name.isEmpty()) {
        refuse(QStringLiteral("没有具体的级别名称,请录入!"));
        return false;
    }
    bool ok = true;
    const bool codeTaken = otherLevelWith(QStringLiteral("级别编号"), code, &ok) != 0;
    if (ok && codeTaken) {
        refuse(QStringLiteral("级别编号重复,请检查!"));
        UiHelper::FocusNext(box(CodeBox));
        return false;
    }
    const bool nameTaken = ok && otherLevelWith(QStringLiteral("级别名称"), name, &ok) != 0;
    if (ok && nameTaken) {
        refuse(QStringLiteral("级别名称重复,请检查!"));
        UiHelper::FocusNext(box(NameBox));
        return false;
    }
    if (!ok) {
        failure(QStringLiteral("Cansave中出错，原因：") + m_system->Database()->Errors().Description());
        return false;
    }
    return true;
}

bool HyJb::FileSave()
{
    if (!m_system || !Cansave())
        return false;
    Database* db = m_system->Database();
    const QString code = box(CodeBox)->Text().trimmed();
    const QString name = box(NameBox)->Text().trimmed();
    auto number = [this](int index) { return ValueConverter::leadingNumber(box(index)->Text()); };

    qint64 id = m_currentId;
    QString sql;
    if (id > 0) {
        sql = QStringLiteral("update PDMHyjb set 级别编号=:code,级别名称=:name,有效期=:months,销售积分系数=:sp,"
                             "销售折扣系数=:sd,服务积分系数=:vp,服务折扣系数=:vd,初始储值=:value,初始积分=:points,"
                             "售卡金额=:price,推荐人积分=0,是否启动推荐功能=0,备注=:remark where 会员级别ID=:id");
    } else {
        id = m_recordHelper.NewID(QStringLiteral("PDMHyjb"), QStringLiteral("会员级别ID"));
        if (id <= 0) {
            failure(QStringLiteral("数据库操作错误，原因：") + m_recordHelper.lastError());
            return false;
        }
        sql = QStringLiteral("insert into PDMHyjb (会员级别ID,级别编号,级别名称,有效期,销售积分系数,销售折扣系数,"
                             "服务积分系数,服务折扣系数,初始储值,初始积分,售卡金额,推荐人积分,是否启动推荐功能,备注)"
                             "values(:id,:code,:name,:months,:sp,:sd,:vp,:vd,:value,:points,:price,0,0,:remark)");
    }
    db->Command(sql)
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("name"), name)
        .bind(QStringLiteral("months"), qint64(ValueConverter::leadingNumber(box(ValidityBox)->Value().toString())))
        .bind(QStringLiteral("sp"), number(SalesPointsBox))
        .bind(QStringLiteral("sd"), number(SalesDiscountBox))
        .bind(QStringLiteral("vp"), number(ServicePointsBox))
        .bind(QStringLiteral("vd"), number(ServiceDiscountBox))
        .bind(QStringLiteral("value"), number(OpeningValueBox))
        .bind(QStringLiteral("points"), number(OpeningPointsBox))
        .bind(QStringLiteral("price"), number(CardPriceBox))
        .bind(QStringLiteral("remark"), m_remark->toPlainText().trimmed())
        .Execute();
    if (!db->Errors().isEmpty()) {
        failure(QStringLiteral("数据库操作错误，原因：") + db->Errors().Description());
        return false;
    }

    const QString text = code + QLatin1Char(' ') + name;
    if (m_currentId > 0) {
        if (QTreeWidgetItem* node = m_tv->currentItem()) {
            node->setText(0, text);
            m_tv->scrollToItem(node);
        }
    } else {
        m_currentId = id;
        if (QTreeWidgetItem* node = m_tvWrapper->NodeAdd(RootKey, cTreeView::tvwChild,
                                                         QString::number(id) + QLatin1Char('k'), text, 1, 2, id)) {
            m_tv->setCurrentItem(node);
            m_tv->scrollToItem(node);
        }
    }
    m_tvWrapper->ReSelectItem(nullptr);
    SetEditable(false);
    return true;
}

bool HyJb::iscandelete(qint64 id)
{
    Database* db = m_system->Database();
    const QVariant members = db->Command(QStringLiteral("select count(*) from pdmhy where 会员级别ID=:id"))
                                 .bind(QStringLiteral("id"), id)
                                 .Scalar();
    if (!db->Errors().isEmpty()) {
        // Without knowing whether members name the level it stays.
        failure(QStringLiteral("iscandelete出错，原因：") + db->Errors().Description());
        return false;
    }
    if (ValueConverter::ToLong(members) > 0) {
        notice(QStringLiteral("当前会员级别已有会员使用，不能删除!"));
        return false;
    }
    return true;
}

bool HyJb::FileDelete()
{
    if (!m_system)
        return false;
    QTreeWidgetItem* node = m_tv->currentItem();
    if (!node) {
        notice(QStringLiteral("请先选择要删除的会员级别!"));
        return false;
    }
    if (!node->parent()) {
        notice(QStringLiteral("根节点不能删除，请检查后重试!"));
        return false;
    }
    if (!iscandelete(m_currentId))
        return false;
    if (DialogService::MsgBox(node->text(0) + QStringLiteral("是否删除当前记录:"),
                              DialogService::YesNo + DialogService::Question, QStringLiteral("提示:"))
        != DialogService::Yes)
        return true;

    Database* db = m_system->Database();
    TransactionGuard transaction(*db);
    // A membership given the level since the question was asked keeps it.
    const qint64 deleted = db->Command(QStringLiteral("delete from PDMHyjb where 会员级别ID=:id and not exists"
                                                      " (select 1 from pdmhy where pdmhy.会员级别ID=:level)"))
                               .bind(QStringLiteral("id"), m_currentId)
                               .bind(QStringLiteral("level"), m_currentId)
                               .Execute();
    if (deleted < 0 || !transaction.commit()) {
        const QString reason = db->Errors().Description();
        transaction.rollback();
        failure(QStringLiteral("删除时出错，请检查,原因:") + reason);
        return false;
    }
    if (deleted == 0) {
        notice(QStringLiteral("当前会员级别已有会员使用，不能删除!"));
        return false;
    }
    m_tvWrapper->NodeDelete(node, true);
    m_tvWrapper->ReSelectItem(nullptr);
    return true;
}

QString HyJb::layoutFile() const
{
    return GetLayoutFileName(QStringLiteral("HyJb"), m_system);
}

void HyJb::DoGetFormStatus()
{
    RestoreFormState(layoutFile(), this, true, m_system);
    if (QTreeWidgetItem* node = m_tv->currentItem())
        onSelected(node);
}

void HyJb::DoSaveFormStatus()
{
    SaveFormState(layoutFile(), this, false);
}

QWidgetList HyJb::Controls()
{
    return FormControls(this);
}

void HyJb::setDesignParameters(ParameterCollection* RHS)
{
    applyBackColor(this, RHS);
}

void HyJb::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_tv)
        return;
    const int treeHeight = std::max(40, height() - m_tv->y() - 11);
    m_tv->resize(m_tv->width(), treeHeight);
    m_sp->setGeometry(m_sp->x(), m_tv->y(), m_sp->width(), treeHeight);
    m_view->resize(std::max(100, width() - 2 * m_tv->x() - m_tv->width() - m_sp->width() - 10), treeHeight + 7);
}

void HyJb::onSplitterMoved(bool changed, int distance)
{
    if (!changed)
        return;
    m_tv->resize(m_tv->width() + distance, m_tv->height());
    m_sp->move(m_tv->x() + m_tv->width() + 1, m_sp->y());
    m_view->setGeometry(m_sp->x() + m_sp->width() + 1, m_view->y(), std::max(100, m_view->width() - distance),
                        m_view->height());
}
