/*
 * Lets the user add a product category beside or below another one, or edit one, in a modal
 * dialog. Ux_Init is the way in: it stores the system, the mode and the code scheme, resets the
 * controls, fills in the parent code and runs the dialog. SaveCategory joins the parent code and
 * the typed part into the full code, has Cansave check the entries, writes them through
 * ProductCategories::save and emits ReturnData before it closes. The hidden id label tells an edit
 * from an addition, where it holds 0.
 */
#include "FrmCplb.h"

#include "Database.h"
#include "DialogService.h"
#include "LogLevel.h"
#include "PickerField.h"
#include "ProductCategories.h"
#include "Recordset.h"
#include "Setting.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ThemeManager.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString CplbWindowTitle = QStringLiteral("产品类别");
const QString CplbHint = QStringLiteral("提示：");
// Indexed like the option buttons. chosenKind turns a button into its code and showKind goes the
// other way, so both must keep this order.
const char* const Kinds[3] = {"5001", "5051", "5301"};

}  // namespace

// The controls are built once and reused. Until Ux_Init hands over a system, the popup, lookup and
// save handlers do nothing.
FrmCplb::FrmCplb(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmCplb"));
    setWindowTitle(CplbWindowTitle);
    setModal(true);
    buildControls();
}

FrmCplb::~FrmCplb() = default;

void FrmCplb::buildControls()
{
    setFixedSize(400, 330);
    auto* caption = new QLabel(QStringLiteral("产品类别设置"), this);
    caption->setObjectName(QStringLiteral("lblCaption"));
    caption->setGeometry(12, 10, 120, 22);
    m_lblPattern = new QLabel(this);
    m_lblPattern->setObjectName(QStringLiteral("lbl(5)"));
    m_lblPattern->setGeometry(140, 10, 240, 22);
    auto* parentCaption = new QLabel(QStringLiteral("上级编码"), this);
    parentCaption->setObjectName(QStringLiteral("lbl(3)"));
    parentCaption->setGeometry(12, 40, 70, 22);
    m_lblParent = new QLabel(this);
    m_lblParent->setObjectName(QStringLiteral("lbl(1)"));
    m_lblParent->setGeometry(90, 40, 200, 22);
    m_lblId = new QLabel(QStringLiteral("0"), this);
    m_lblId->setObjectName(QStringLiteral("lbl(0)"));
    m_lblId->setVisible(false);

    const char* captions[BoxCount] = {"类别编码(Q)", "类别名称", "备注", "对应材料科目", "对应应收科目", "对应应付科目", "主供应商"};
    // Only the shown boxes move top on, by 30 each. Four of them take it from 68 to 188, so the
    // frame below starts at 192.
    int top = 68;
    for (int i = 0; i < BoxCount; ++i) {
        m_box[i] = new jqTxt_S(this);
        m_box[i]->setObjectName(QStringLiteral("jqT(%1)").arg(i));
        m_box[i]->setCaption(QString::fromUtf8(captions[i]));
        // The ledger accounts stay hidden; they carry the stored ids through an edit.
        if (i == MaterialBox || i == ReceivableBox || i == PayableBox) {
            m_box[i]->setVisible(false);
            continue;
        }
        m_box[i]->setGeometry(12, top, 370, 24);
        top += 30;
        connect(m_box[i], &jqTxt_S::PopupRequest, this, [this](int, QVariant v, QVariant a, QVariant b, QVariant c) {
            QVariant result;
            if (m_system)
                m_system->ShowPopup(c.toString(), v, a, b, 0, result);
        });
    }
    for (int i : {int(CodeBox), int(NameBox), int(RemarkBox)}) {
        // The answer is written through the two pointers, so this connection has to stay a direct
        // one.
        connect(m_box[i], &jqTxt_S::ValidateText, this,
                [this, i](int, QString text, QString text2, QString text3, QVariant* value, QString* shown) {
                    if (m_system)
                        m_system->LookupText(text, text2, text3, m_box[i]->Text(), *value, *shown);
                });
    }
    // The main supplier is a supplier chosen through the partner picker.
    m_box[SupplierBox]->Setup()->setHelpFlag(true);
    m_box[SupplierBox]->Setup()->setHelpMenuFlag(true);
    // Both lambdas fetch the system and the program id at the moment of use, because Ux_Init sets
    // them only after the box is bound here.
    PickerField{.name = QStringLiteral("pdmwldw"),
                .parameters = {{QStringLiteral("属性"), QStringLiteral("1")}},
                .typed = PickerField::IdWhenFound}
        .bindBox(m_box[SupplierBox], [this] { return m_system.data(); }, [this] { return m_progId; });

    auto* lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg(2)"));
    lblMsg->setVisible(false);

    auto* frame = new QGroupBox(QStringLiteral("基本类型"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(12, top + 4, 370, 56);
    const char* options[3] = {"维修项目", "材料配件", "其它"};
    for (int i = 0; i < 3; ++i) {
        m_opt[i] = new QRadioButton(QString::fromUtf8(options[i]), frame);
        m_opt[i]->setObjectName(QStringLiteral("Opt(%1)").arg(i));
        m_opt[i]->setGeometry(12 + i * 110, 24, 100, 24);
    }
    m_opt[0]->setChecked(true);

    m_cmdSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    m_cmdSave->setObjectName(QStringLiteral("Cmd(0)"));
    m_cmdSave->setGeometry(200, 290, 85, 28);
    m_cmdClose = new QPushButton(QStringLiteral("关闭(&Q)"), this);
    m_cmdClose->setObjectName(QStringLiteral("Cmd(1)"));
    m_cmdClose->setGeometry(295, 290, 85, 28);
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { SaveCategory(); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

int FrmCplb::codeMaxLength() const
{
    return m_box[CodeBox]->Setup()->MaxLength();
}

// The hidden label is where the id is kept. Text that is no number gives 0, which reads as a new
// category.
qint64 FrmCplb::shownId() const
{
    return m_lblId->text().toLongLong();
}

// The same dialog object can be opened again and again, so what the last opening left is undone
// here, including option buttons that showKind hid or LoadCategory disabled.
void FrmCplb::resetControls()
{
    for (jqTxt_S* box : m_box) {
        box->setText(QString());
        box->setValue(QVariant());
    }
    m_box[CodeBox]->Setup()->setMaxLength(0);
    m_lblId->setText(QStringLiteral("0"));
    m_nameRead.clear();
    m_lblParent->clear();
    for (QRadioButton* option : m_opt) {
        option->setVisible(true);
        option->setEnabled(true);
    }
    m_opt[0]->setChecked(true);
}

// True means the dialog was shown, whether or not anything was saved; a saved category is reported
// through ReturnData. False means it did not open: there was no system, or CheckCategoryInUse said
// no.
bool FrmCplb::Ux_Init(SystemObject* pcSystem, int plCzID, const QString& psLbCode, int plType, qint64 plID)
{
    m_system = pcSystem;
    m_progId = plCzID;
    m_openedCode = psLbCode.trimmed();
    m_mode = plType;
    m_scheme = ProductCodeScheme(pcSystem);
    m_lblPattern->setText(m_scheme.starPattern());
    resetControls();
    if (!pcSystem)
        return false;

    switch (plType) {
    case AddBelow:
        if (!CheckCategoryInUse(m_openedCode))
            return false;
        m_lblParent->setText(m_openedCode);
        m_box[CodeBox]->Setup()->setMaxLength(m_scheme.childPartLength(m_openedCode));
        break;
    case AddBeside:
        m_lblParent->setText(m_scheme.ParentCode(m_openedCode));
        // A sibling's own part is as long as the chosen category's.
        m_box[CodeBox]->Setup()->setMaxLength(m_scheme.childPartLength(m_lblParent->text()));
        break;
    case EditCategory:
        // LoadCategory fills in the parent label, and the length limit is worked out from that
        // label, so the order matters.
        LoadCategory(plID);
        m_box[CodeBox]->Setup()->setMaxLength(m_scheme.childPartLength(m_lblParent->text()));
        m_lblId->setText(QString::number(plID));
        break;
    default:
        break;
    }
    const QString parent = m_lblParent->text();
    // A new category under a parent takes the parent's kind: showKind ticks that option and hides
    // the other two. Without a parent the user is free to choose.
    if ((plType == AddBelow || plType == AddBeside) && !parent.isEmpty()) {
        const QString kind = ValueConverter::ToText(pcSystem->Database()
                                                        ->Command(QStringLiteral("select 对应科目编号 from pdmcplb where 类别编码=:code"))
                                                        .bind(QStringLiteral("code"), parent)
                                                        .Scalar());
        showKind(kind, true);
    }
    // Given back before the modal dialog opens, which may stay open for as long as the user likes.
    pcSystem->Database()->ReleaseConnection();
    DialogService::showModal(this, parentWidget());
    return true;
}

// The theme is applied at each showing, since the constructor has no system to take it from.
void FrmCplb::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
}

void FrmCplb::showKind(const QString& kind, bool onlyThis)
{
    // A code other than 5001 and 5051, an empty one included, selects the third option.
    const int index = kind.trimmed() == QLatin1String("5001") ? 0 : kind.trimmed() == QLatin1String("5051") ? 1 : 2;
    m_opt[index]->setChecked(true);
    if (onlyThis) {
        for (int i = 0; i < 3; ++i)
            m_opt[i]->setVisible(i == index);
    }
}

QString FrmCplb::chosenKind() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_opt[i]->isChecked())
            return QString::fromLatin1(Kinds[i]);
    }
    // Reached only when no option is ticked; the third kind is the fallback, as in showKind.
    return QString::fromLatin1(Kinds[2]);
}

// True lets the addition go on: the category has no products, or the user agreed to have them
// moved into the new one. A failed check counts as a no.
bool FrmCplb::CheckCategoryInUse(const QString& code)
{
    bool used = false;
    QString error;
    if (!ProductCategories::hasProducts(*m_system->Database(), code, &used, &error))
        return false;
    if (!used)
        return true;
    return DialogService::MsgBox(QStringLiteral("该产品类别已启用,新增下级后将该产品类别下的产品放到新增的产品类别下,是否继续?"),
                                 DialogService::Exclamation | DialogService::YesNo, QStringLiteral("操作提示"))
           == DialogService::Yes;
}

void FrmCplb::LoadCategory(qint64 id)
{
    Database& db = *m_system->Database();
    Recordset rs = db.Command(QStringLiteral("SELECT * FROM PDMCPLB WHERE 类别ID=:id")).bind(QStringLiteral("id"), id).Recordset();
    if (!rs.isValid()) {
        emit ErrMessage(QStringLiteral("更新屏幕时出错，原因：") + db.Errors().Description(), LogLevelError, CplbWindowTitle);
        return;
    }
    if (rs.IsEmpty())
        return;
    const QString code = ValueConverter::ToText(rs.Fields(QStringLiteral("类别编码"))).trimmed();
    const QString parent = m_scheme.ParentCode(code);
    m_lblParent->setText(parent);
    m_lblId->setText(QString::number(id));
    // The box holds only the category's own part. With code 0103 under parent 01 it shows 03, and
    // SaveCategory puts the two together again.
    m_box[CodeBox]->setText(code.mid(parent.size()));
    m_nameRead = ValueConverter::ToText(rs.Fields(QStringLiteral("类别名称"))).trimmed();
    m_box[NameBox]->setText(m_nameRead);
    m_box[RemarkBox]->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("备注"))));
    // Keeps the id as the box's value and shows the name found for it; SaveCategory later reads
    // the ids back from the values.
    auto lookup = [&](int box, const QVariant& id, const QString& sql) {
        m_box[box]->setValue(ValueConverter::ToLong(id));
        m_box[box]->setText(ValueConverter::ToText(db.Command(sql).bind(QStringLiteral("id"), id).Scalar()));
    };
    lookup(PayableBox, rs.Fields(QStringLiteral("应付科目ID")), QStringLiteral("select 科目名称 from pdmkjkm where 科目ID=:id"));
    lookup(ReceivableBox, rs.Fields(QStringLiteral("应收科目ID")), QStringLiteral("select 科目名称 from pdmkjkm where 科目ID=:id"));
    // The stored main supplier is shown, so that a save keeps it unless the user changes it.
    lookup(SupplierBox, rs.Fields(QStringLiteral("主供应商ID")), QStringLiteral("select 公司名称 from pdmwldw where 往来ID=:id"));
    showKind(ValueConverter::ToText(rs.Fields(QStringLiteral("对应科目编号"))), false);
    // Under a parent the kind is fixed, so the options are visible but locked. Only a category
    // without a parent can change its kind here.
    if (!parent.isEmpty()) {
        for (QRadioButton* option : m_opt)
            option->setEnabled(false);
    }
    db.ReleaseConnection();
}

// Checks the code length, the name, duplicates and last a changed code, and stops at the first
// objection after telling the user. A new category is checked with id 0, so the condition
// 类别ID<>:id leaves no stored category out.
bool FrmCplb::Cansave(const QString& fullCode)
{
    if (m_scheme.ValidLevel(fullCode) <= 0) {
        emit ErrMessage(QStringLiteral("编码长度不对,请检查!"), LogLevelNotice, CplbHint);
        return false;
    }
    const QString name = m_box[NameBox]->Text().trimmed();
    if (name.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("没有具体的类别名称,请录入!"), DialogService::Information, CplbHint);
        return false;
    }
    Database& db = *m_system->Database();
    const qint64 id = qMax<qint64>(shownId(), 0);
    const QList<ValueLock::Unique> unique = uniqueValues(fullCode);
    // uniqueValues puts the code first and the name second, and the name only when it must be
    // checked, so a second entry is the name. othersHolding answers below 0 for a failed read and
    // above 0 for a name already taken.
    if (unique.size() > 1) {
        const qint64 named = unique.at(1).othersHolding(db, id);
        if (named < 0) {
            emit ErrMessage(QStringLiteral("Cansave中出错，原因：") + db.Errors().Description(), LogLevelError, CplbWindowTitle);
            return false;
        }
        if (named > 0) {
            DialogService::MsgBox(QStringLiteral("类别名称重复,请检查!"), DialogService::Information, CplbHint);
            return false;
        }
    }
    // The code is looked up with its own query so that the message can name the category that
    // holds it.
    Recordset same = db.Command(QStringLiteral("select 类别名称 from pdmcplb where 类别ID<>:id and 类别编码=:code"))
                         .bind(QStringLiteral("id"), id)
                         .bind(QStringLiteral("code"), fullCode)
                         .Recordset();
    if (!same.isValid()) {
        emit ErrMessage(QStringLiteral("Cansave中出错，原因：") + db.Errors().Description(), LogLevelError, CplbWindowTitle);
        return false;
    }
    if (!same.IsEmpty()) {
        DialogService::MsgBox(QStringLiteral("已经存在此编码,类别名称(") + ValueConverter::ToText(same.Fields(0))
                                  + QStringLiteral("),请检查!"),
                              DialogService::Information, CplbHint);
        m_box[CodeBox]->setFocus();
        return false;
    }
    // A category that is not 是否明细 has others below it whose codes begin with its own, so a new
    // code would cut them off from it. Its name and other fields may still change.
    if (id > 0) {
        Recordset rs = db.Command(QStringLiteral("select 类别编码,是否明细 from pdmcplb where 类别ID=:id")).bind(QStringLiteral("id"), id).Recordset();
        if (rs.isValid() && !rs.IsEmpty() && !ValueConverter::ToBoolean(rs.Fields(1))
            && ValueConverter::ToText(rs.Fields(0)).trimmed() != fullCode) {
            DialogService::MsgBox(QStringLiteral("不能修改非明细级编码,请检查!"), DialogService::OKOnly, QString());
            return false;
        }
    }
    return true;
}

// Lists the values no other category may hold. Cansave relies on the order, code before name, and
// ProductCategories::save gets a list built the same way.
QList<ValueLock::Unique> FrmCplb::uniqueValues(const QString& fullCode) const
{
    const QString table = QStringLiteral("pdmcplb");
    const QString key = QStringLiteral("类别ID");
    QList<ValueLock::Unique> unique{{QStringLiteral("类别编码"), table, key, QStringLiteral("类别编码"), fullCode}};
    const QString name = m_box[NameBox]->Text().trimmed();
    const bool namesApart =
        ValueConverter::ToLong(m_system->Setting(QStringLiteral("cplbnameuniquely"), QStringLiteral("pdm")).Value()) == 1;
    // An edit that keeps its name is not checked for it, so a duplicate already stored does not
    // block the save of other fields.
    if (namesApart && (shownId() <= 0 || name != m_nameRead))
        unique.append({QStringLiteral("类别名称"), table, key, QStringLiteral("类别名称"), name});
    return unique;
}

bool FrmCplb::SaveCategory()
{
    if (!m_system)
        return false;
    ProductCategories::Category category;
    category.parentCode = m_lblParent->text().trimmed();
    category.code = category.parentCode + m_box[CodeBox]->Text().trimmed();
    if (!Cansave(category.code))
        return false;
    category.id = qMax<qint64>(shownId(), 0);
    category.name = m_box[NameBox]->Text().trimmed();
    category.remark = m_box[RemarkBox]->Text();
    category.kind = chosenKind();
    category.supplier = ValueConverter::ToLong(m_box[SupplierBox]->Value());
    // Taken from the text and not from the id, which keeps a typed supplier without an id apart
    // from an empty box.
    category.supplierGiven = !m_box[SupplierBox]->Text().isEmpty();
    category.payable = ValueConverter::ToLong(m_box[PayableBox]->Value());
    category.receivable = ValueConverter::ToLong(m_box[ReceivableBox]->Value());
    category.level = m_scheme.LevelCount(category.code);
    // True only for a new category directly under the one the dialog was opened on. Opened on 01
    // to add below, the parent is 01 and matches; opened on 0103 to add beside it, the parent is
    // 01 and does not.
    category.addBelow = category.id <= 0 && !category.parentCode.isEmpty() && category.parentCode == m_openedCode;
    category.unique = uniqueValues(category.code);

    Database& db = *m_system->Database();
    ProductCategories::SaveStep failed = ProductCategories::SaveStep::None;
    QString error;
    const bool saved = ProductCategories::save(db, category, &failed, &error);
    // Released before the messages below, so the connection is not held while a box waits for the
    // user.
    db.ReleaseConnection();
    if (!saved) {
        // A value can be taken between Cansave's check and the save, so the same refusal is
        // handled here once more.
        if (failed == ProductCategories::SaveStep::Taken)
            DialogService::MsgBox(error, DialogService::Information, CplbHint);
        else if (failed == ProductCategories::SaveStep::NewId || failed == ProductCategories::SaveStep::Supplier)
            DialogService::MsgBox(error, DialogService::OKOnly, QString());
        else
            emit ErrMessage(QStringLiteral("数据库操作错误，原因：") + error, LogLevelError, CplbWindowTitle);
        return false;
    }
    m_box[CodeBox]->Setup()->setMaxLength(0);
    m_lblId->setText(QString::number(category.id));
    // Emitted before accept, so a directly connected list has handled the category by the time
    // Ux_Init returns to it.
    emit ReturnData(category.id, category.parentCode, category.code, category.name, m_mode);
    accept();
    return true;
}

#include "moc_FrmCplb.cpp"
