/*
 * Shows the member levels in a tree beside a card and lets the user add, edit and delete them.
 * Selecting a node sends its ID through onSelected to readBack; showRecord fills the boxes from a
 * row and writeRecord gathers them again for LevelRecords. After a save or delete the tree is
 * changed in place, while Refresh rebuilds it. The tree is disabled during editing, so the
 * selected node and the level on the card stay the same one.
 */
#include "HyJb.h"

#include "Database.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "FormState.h"
#include "LayoutFile.h"
#include "LevelRecords.h"
#include "LogLevel.h"
#include "MasterFormsClasses.h"
#include "Money.h"
#include "RecordDelete.h"
#include "Recordset.h"
#include "ShadowLabel.h"
#include "Splitter.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "cTreeView.h"
#include "cVBALImageList.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>

MASTERFORMS_CLASS(HyJb);

namespace {

const QString HyJbTitle = QStringLiteral("会员级别");
// Level nodes are attached under this key. Their own keys are digits followed by "k", so none can
// equal it.
const QString HyJbRootKey = QStringLiteral("ROOT");
const QString InUseText = QStringLiteral("当前会员级别已有会员使用，不能删除!");

// Where each box stands in the frame: column, row.
struct Place
{
    // Names the box in the HyJb enumeration and also forms its object name, jqT(index).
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
// The boxes that clearRecord sets to 100 for a new level.
constexpr int PercentBoxes[] = {HyJb::SalesDiscountBox, HyJb::SalesPointsBox, HyJb::ServiceDiscountBox,
                                HyJb::ServicePointsBox};
// What a level's numbers mean: its discounts are percentages of the price, 0 to 100 at two
// decimals; its points are percentages of what a member pays, nothing or more (a level may earn
// double points); the stored value and the card's price are amounts and the points a count,
// nothing or more.
constexpr NumberDomain LevelRate = NumberDomains::Percent.withDecimals(2);
constexpr NumberDomain LevelPointsRate = NumberDomains::NotNegative.withDecimals(2);
constexpr NumberDomain LevelAmount = NumberDomains::NotNegative.withDecimals(2);
constexpr NumberDomain LevelPoints = NumberDomains::NotNegative;

// The number boxes: the column each shows as a plain number, its key for the write and what it
// means. Rates, amounts and points alike are four-decimal columns, read and written as such.
constexpr struct
{
    int index;
    const char* column;
    const char* key;
    NumberDomain domain;
} HyJbNumbers[] = {
    {HyJb::SalesDiscountBox, "销售折扣系数", "salesDiscount", LevelRate},
    {HyJb::SalesPointsBox, "销售积分系数", "salesPoints", LevelPointsRate},
    {HyJb::ServiceDiscountBox, "服务折扣系数", "serviceDiscount", LevelRate},
    {HyJb::ServicePointsBox, "服务积分系数", "servicePoints", LevelPointsRate},
    {HyJb::OpeningValueBox, "初始储值", "openingValue", LevelAmount},
    {HyJb::OpeningPointsBox, "初始积分", "openingPoints", LevelPoints},
    {HyJb::CardPriceBox, "售卡金额", "cardPrice", LevelAmount},
};

// Drawn at 16 by 16, the icon size given to the image list in buildForm. The style belongs to the
// application, so a QApplication must exist.
QImage standardImage(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(16, 16).toImage();
}

// A free function, because CardForm needs the model before any member of HyJb is constructed.
CardForm::Model levelModel()
{
    CardForm::Model model;
    model.table = QStringLiteral("PDMHyjb");
    model.keyColumn = QStringLiteral("会员级别ID");
    model.select = QStringLiteral("PDMHyjb");
    model.formTitle = QStringLiteral("HyJb");
    model.libraryTitle = HyJbTitle;
    model.layoutName = QStringLiteral("HyJb");
    model.noRecordToEdit = QStringLiteral("无选择项目,不能进行编辑!");
    model.noRecordTitle = QStringLiteral("提示：");
    model.statusMessages = false;
    model.tellsLists = false;
    model.versionColumn = QStringLiteral("rowver");
    return model;
}

} // namespace

HyJb::HyJb(QWidget* parent) : CardForm(levelModel(), parent)
{
    setObjectName(QStringLiteral("HyJb"));
    buildForm();
}

// The members, the image list among them, are destroyed before QWidget deletes the tree and the
// wrapper. The wrapper therefore lets go of both here, while they still exist. Clear may already
// have done the same.
HyJb::~HyJb()
{
    if (m_tvWrapper)
        m_tvWrapper->UnHookCtrl();
}

// Runs once, from the constructor. The sizes set here fit a form of 720 by 420; resizeEvent and
// onSplitterMoved adjust them afterwards.
void HyJb::buildForm()
{
    resize(720, 420);
    auto* title = new ShadowLabel(this);
    title->setObjectName(QStringLiteral("ShadowLabel1"));
    title->setCaption(QStringLiteral("会员级别设置"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->move(12, 8);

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

    for (const Place& place : Places) {
        auto* b = new jqTxt_S(m_view);
        b->setObjectName(QStringLiteral("jqT(%1)").arg(place.index));
        b->setCaption(QString::fromUtf8(place.caption));
        b->Setup()->setCaptionWidth(1200);
        // Columns are 232 apart and rows 34: the service points box, column 1 and row 2, lands at
        // 244, 82.
        b->setGeometry(12 + place.column * 232, 14 + place.row * 34, 220, 24);
        if (place.index == ValidityBox) {
            // The chosen item of the list is taken as it stands.
            addField({b, {}, {}, Field::Optional, Field::OwnLookup});
            // The connection has to be direct, because display points at a variable of the emitter
            // and must be filled before the emit returns.
            connect(b, &jqTxt_S::ValidateText, this,
                    [b](int, const QString&, const QString&, const QString&, QVariant*, QString* display) {
                        *display = b->Text();
                    },
                    Qt::DirectConnection);
            continue;
        }
        if (place.index == CodeBox || place.index == NameBox) {
            // These two boxes are tied to their columns by name; neither showRecord nor
            // clearRecord fills them.
            addField({b, place.index == CodeBox ? QStringLiteral("级别编号") : QStringLiteral("级别名称")});
            continue;
        }
        b->Setup()->setDataType(EditTextRules::TypeDouble);
        b->Setup()->setJudgeType(TextBoxSetup::JudgeByType);
        // The domain is found by box index, so a number box added to Places also needs a row in
        // HyJbNumbers to get its limits.
        for (const auto& number : HyJbNumbers) {
            if (number.index == place.index)
                b->Setup()->setDomain(number.domain);
        }
        b->setAlignment(1);
        // No column is named for a number box: showRecord fills it and writeRecord reads it.
        addField({b});
    }
    // Hidden but still in use: showRecord puts the months into it and writeRecord saves them from
    // there.
    box(ValidityBox)->hide();
    addUniqueCheck(box(CodeBox), QStringLiteral("级别编号"), QStringLiteral("级别编号重复,请检查!"));
    addUniqueCheck(box(NameBox), QStringLiteral("级别名称"), QStringLiteral("级别名称重复,请检查!"));
    setFirstBox(box(CodeBox));

    auto* rights = new QLabel(QStringLiteral("会员权益"), m_view);
    rights->setObjectName(QStringLiteral("Label1"));
    // Placed below the five rows of boxes, at 14 + 5 * 34 = 184; the remark follows 22 lower.
    rights->setGeometry(12, 14 + 5 * 34, 100, 20);
    m_remark = new QPlainTextEdit(m_view);
    m_remark->setObjectName(QStringLiteral("txt(0)"));
    m_remark->setGeometry(12, 14 + 5 * 34 + 22, 452, 130);
    // Stays disabled until setEditableMore turns editing on.
    m_remark->setEnabled(false);

    m_images = std::make_unique<cVBALImageList>();
    m_images->setIconSizeX(16);
    m_images->setIconSizeY(16);
    m_images->Create();
    m_images->AddFromHandle(standardImage(QStyle::SP_DirClosedIcon), 0);
    m_images->AddFromHandle(standardImage(QStyle::SP_DirOpenIcon), 0);
    m_images->AddFromHandle(standardImage(QStyle::SP_FileIcon), 0, QStringLiteral("DRAGICON"));

    m_tvWrapper = new cTreeView(this);
    // The tree and the image list must both exist by now, as the wrapper takes a pointer to each.
    m_tvWrapper->HookCtrl(m_tv, m_images.get());
    connect(m_tvWrapper, &cTreeView::Selected, this, &HyJb::onSelected);
}

bool HyJb::initCard()
{
    TextBoxSetup* validity = box(ValidityBox)->Setup();
    validity->setHelpType(TextBoxSetup::ListHelp);
    validity->setHelpFlag(true);
    // Each entry pairs a caption with its months, and 永久 stands for 0. showRecord builds its text
    // in the same form, so captions changed here have to be changed there too.
    validity->setListText(QStringLiteral("永久;0|3个月;3|6个月;6|12个月;12|24个月;24|36个月;36"));
    validity->setErrorMessage(box(ValidityBox)->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"));
    return true;
}

// The wrapper is detached from the tree before the base class clears the form; the destructor may
// ask for it once more.
bool HyJb::Clear()
{
    if (m_tvWrapper)
        m_tvWrapper->UnHookCtrl();
    return CardForm::Clear();
}

// Failures go out as errors under the title of the form, while notice sends a warning for
// something the user can put right.
void HyJb::failure(const QString& text)
{
    emit ErrMessage(text, LogLevelError, HyJbTitle);
}

void HyJb::notice(const QString& text)
{
    emit ErrMessage(text, LogLevelWarning, QStringLiteral("提示："));
}

void HyJb::popupRequested(const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c)
{
    // ShowPopup needs somewhere to put its result; this form does not use it.
    QVariant result;
    system()->ShowPopup(v.toString(), a, b, c, -1, result);
}

// --- the tree -------------------------------------------------------------------------------

bool HyJb::Refresh()
{
    Database* db = database();
    if (!db)
        return false;
    // Drawing is off while the nodes are replaced, and both ways out below turn it on again.
    m_tvWrapper->Redraw(false);
    m_tvWrapper->ClearTreeView();
    // The root comes first, because the levels are attached to it by its key.
    QTreeWidgetItem* root = m_tvWrapper->NodeAdd(QString(), cTreeView::tvwFirst, HyJbRootKey, HyJbTitle, {}, {}, 1, false,
                                                 false, false, true);
    const Recordset rs = LevelRecords::levels(*db);
    // An error is noticed only after the old nodes are gone, so a failed read leaves just the root
    // in the tree.
    if (!db->Errors().isEmpty()) {
        m_tvWrapper->Redraw(true);
        failure(db->Errors().Description());
        db->ReleaseConnection();
        return false;
    }
    // The cursor moves on this copy, since rs is const.
    Recordset rows = rs;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const qint64 id = ValueConverter::ToLong(rows.Fields(QStringLiteral("会员级别ID")));
        const QString text = ValueConverter::ToText(rows.Fields(QStringLiteral("级别编号"))) + QLatin1Char(' ')
                             + ValueConverter::ToText(rows.Fields(QStringLiteral("级别名称")));
        // A level with ID 17, code 01 and name A gets the key "17k", the text "01 A" and the tag
        // 17, which onSelected reads back. saveCommitted adds nodes with the same arguments, so
        // the two calls must be kept alike.
        m_tvWrapper->NodeAdd(HyJbRootKey, cTreeView::tvwChild, QString::number(id) + QLatin1Char('k'), text, 1, 2, id);
    }
    m_tvWrapper->Redraw(true);
    if (root) {
        root->setExpanded(true);
        m_tv->setCurrentItem(root);
    }
    // The root has just been made current; selecting it again lets the card follow the new tree.
    m_tvWrapper->ReSelectItem(nullptr);
    db->ReleaseConnection();
    return true;
}

// The level of the node becomes the record shown; the root shows none.
void HyJb::onSelected(QTreeWidgetItem* node)
{
    // Only the root has no parent, and a null node is treated like it: both pass ID 0.
    readBack(node && node->parent() ? ValueConverter::ToLong(node->data(0, cTreeView::TagRole)) : 0);
}

bool HyJb::Find(const QVariant&)
{
    // The criteria are ignored and NodeFind starts with an empty text. What it finds is not looked
    // at, so the answer is true either way.
    QTreeWidgetItem* found = nullptr;
    QString text;
    m_tvWrapper->NodeFind(found, text, QString(), true);
    return true;
}

bool HyJb::RecordPrevious()
{
    // The order of the nodes is the order of the records, so stepping moves through the tree. The
    // answer is true even when there is no node to move to.
    m_tvWrapper->MoveNodePrevious();
    return true;
}

bool HyJb::RecordNext()
{
    m_tvWrapper->MoveNodeNext();
    return true;
}

// --- showing and entering a level -----------------------------------------------------------

void HyJb::showRecord(const Recordset& rs)
{
    // 12 becomes "12个月" and 0 becomes "永久". A number that the list does not offer, such as 18, is
    // still shown, as "18个月".
    const int months = ValueConverter::ToLong(rs.Fields(QStringLiteral("有效期")));
    box(ValidityBox)->setValue(months);
    box(ValidityBox)->setText(months != 0 ? QString::number(months) + QStringLiteral("个月") : QStringLiteral("永久"));
    for (const auto& number : HyJbNumbers) {
        box(number.index)->setText(rs.money(QString::fromUtf8(number.column)).text());
    }
    m_remark->setPlainText(ValueConverter::ToText(rs.Fields(QStringLiteral("备注"))));
}

// A new level starts at the full rates.
void HyJb::clearRecord()
{
    m_remark->clear();
    // A discount of 100 percent means the full price. The amount boxes and the opening points are
    // not touched here.
    for (int index : PercentBoxes)
        box(index)->setText(QStringLiteral("100"));
}

void HyJb::setEditableMore(bool on)
{
    m_remark->setEnabled(on);
    // Locking the tree keeps the current node on the level being edited, which saveCommitted
    // relies on when it renames that node.
    m_tv->setEnabled(!on);
}

void HyJb::editStarted()
{
    box(CodeBox)->setFocus();
}

bool HyJb::FileCancel()
{
    // When the base class declines to cancel, the card and the tree stay as they are.
    if (!CardForm::FileCancel())
        return false;
    // What the tree selects is shown, the root (nothing) included.
    m_tvWrapper->ReSelectItem(nullptr);
    return true;
}

// Whether a code or a name is another level's is asked as the card asks its unique values
// (addUniqueCheck), before the save and again under their locks inside it.
bool HyJb::canSave()
{
    // Trimmed as in writeRecord, so a code of nothing but spaces counts as empty and cannot be
    // stored as a blank.
    if (trimmedText(box(CodeBox)).isEmpty()) {
        refuse(QStringLiteral("没有具体的级别编号,请录入!"));
        return false;
    }
    if (trimmedText(box(NameBox)).isEmpty()) {
        refuse(QStringLiteral("没有具体的级别名称,请录入!"));
        return false;
    }
    return true;
}

bool HyJb::writeRecord(qint64 id, bool isNew)
{
    // The months are taken from the value of the validity box, not from its text, which is a
    // caption such as "12个月".
    QVariantMap values{
        {QStringLiteral("code"), trimmedText(box(CodeBox))},
        {QStringLiteral("name"), trimmedText(box(NameBox))},
        {QStringLiteral("months"), qint64(ValueConverter::leadingNumber(box(ValidityBox)->Value().toString()))},
        {QStringLiteral("remark"), m_remark->toPlainText().trimmed()},
    };
    // The numbers travel as Money in a map of their own, each under the key from its HyJbNumbers
    // row.
    QMap<QString, Money> numbers;
    for (const auto& number : HyJbNumbers)
        numbers.insert(QString::fromLatin1(number.key), Money::leadingNumber(box(number.index)->Text()));
    return LevelRecords::writeLevel(*database(), id, isNew, values, numbers);
}

void HyJb::saveFailed(const SaveFailure& failure)
{
    // The parameter hides the method of the same name, hence this->.
    this->failure(QStringLiteral("数据库操作错误，原因：") + failure.text);
}

// The node of the level takes its new text; a new level gets its node under the root, selected.
void HyJb::saveCommitted(qint64 id)
{
    const QString text = trimmedText(box(CodeBox)) + QLatin1Char(' ') + trimmedText(box(NameBox));
    QTreeWidgetItem* node = nullptr;
    // An ID above 0 means that an existing level was edited, and the current node is its node.
    // Otherwise the level is new, and the ID passed in is used to build its node.
    if (currentId() > 0) {
        node = m_tv->currentItem();
        if (node)
            node->setText(0, text);
    } else {
        node = m_tvWrapper->NodeAdd(HyJbRootKey, cTreeView::tvwChild, QString::number(id) + QLatin1Char('k'), text, 1, 2, id);
        if (node)
            m_tv->setCurrentItem(node);
    }
    // Either branch can leave the node null, in which case the tree is not scrolled.
    if (node)
        m_tv->scrollToItem(node);
}

// --- delete ---------------------------------------------------------------------------------

bool HyJb::deleteRecord(qint64 id, QStringList*, QString* error)
{
    // The list argument goes unused; the result and the error text come straight from
    // LevelRecords.
    return LevelRecords::deleteLevel(*database(), id, error);
}

// The level of the selected node, asked about by its node's text; a level that memberships
// name (a cancelled one included) stays, also when one was given it since the question.
bool HyJb::FileDelete()
{
    // Deleting is possible only while a level is being viewed, not during an edit or a new entry.
    if (!system() || state() != State::Viewing)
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
    // The ID comes from the card and the node from the tree; onSelected keeps the two in step.
    const qint64 id = currentId();
    Database& db = *database();
    // The same tests serve the check before the question and the run after it.
    const RecordDelete::Tests tests{MasterUse::Master::MemberLevel, {}, InUseText};
    bool used = false;
    QString refusal;
    QString error;
    // There are three results: false means the check itself failed, true with used set means the
    // level is taken and refusal says why, and true without it lets the question be asked.
    if (!RecordDelete::test(db, id, tests, &used, &refusal, &error)) {
        // Without knowing whether members name the level it stays.
        failure(QStringLiteral("iscandelete出错，原因：") + error);
        return false;
    }
    if (used) {
        notice(refusal);
        return false;
    }
    // Answering no is not a failure, so the method still returns true.
    if (DialogService::MsgBox(node->text(0) + QStringLiteral("是否删除当前记录:"),
                              DialogService::YesNo + DialogService::Question, QStringLiteral("提示:"))
        != DialogService::Yes)
        return true;

    // The deletion is handed over as a function, so that run decides when it happens and can leave
    // it out if the tests now refuse.
    const RecordDelete outcome = RecordDelete::run(
        db, id, tests, [this](qint64 level, QStringList* done, QString* why) { return deleteRecord(level, done, why); });
    // Released before the outcome is examined, so success and failure both give the connection
    // back.
    db.ReleaseConnection();
    if (!outcome.deleted) {
        // At notice level the text stands by itself; at any other level it is reported as an error
        // with the reason added.
        if (outcome.level == LogLevelNotice)
            notice(outcome.error);
        else
            failure(QStringLiteral("删除时出错，请检查,原因:") + outcome.error);
        return false;
    }
    // Only this node is removed, without reloading the tree. Selecting again then moves the card
    // from the deleted level to whatever the tree has selected now.
    m_tvWrapper->NodeDelete(node, true);
    m_tvWrapper->ReSelectItem(nullptr);
    return true;
}

// --- print, layout --------------------------------------------------------------------------

bool HyJb::DoPrint(bool)
{
    // Printing is answered with a message and false; PrintSetup does the same.
    emit Message(QStringLiteral("暂无打印功能!"));
    return false;
}

bool HyJb::PrintSetup()
{
    emit Message(QStringLiteral("暂无打印功能!"));
    return false;
}

// Restoring and saving both take the path from here, so they use the same file.
QString HyJb::layoutFile() const
{
    return GetLayoutFileName(QStringLiteral("HyJb"), system());
}

void HyJb::DoGetFormStatus()
{
    RestoreFormState(layoutFile(), this, true, system());
    // After the restore the selected level is read again, along the same path as a selection in
    // the tree.
    if (QTreeWidgetItem* node = m_tv->currentItem())
        onSelected(node);
}

void HyJb::DoSaveFormStatus()
{
    SaveFormState(layoutFile(), this, false);
}

void HyJb::resizeEvent(QResizeEvent* event)
{
    CardForm::resizeEvent(event);
    // A resize can arrive before buildForm has made the tree, and then there is nothing to
    // arrange.
    if (!m_tv)
        return;
    // At a height of 420 the tree gets 420 - 48 - 11 = 361; it does not shrink below 40.
    const int treeHeight = std::max(40, height() - m_tv->y() - 11);
    m_tv->resize(m_tv->width(), treeHeight);
    m_sp->setGeometry(m_sp->x(), m_tv->y(), m_sp->width(), treeHeight);
    // With a form 720 wide and a tree 200 wide this gives 720 - 24 - 200 - 6 - 10 = 480, the width
    // set in buildForm. The frame is kept 7 taller than the tree, as it is there.
    m_view->resize(std::max(100, width() - 2 * m_tv->x() - m_tv->width() - m_sp->width() - 10), treeHeight + 7);
}

void HyJb::onSplitterMoved(bool changed, int distance)
{
    if (!changed)
        return;
    // The order matters: the splitter is placed by the new width of the tree, and the frame by the
    // new place of the splitter. Moving by 30 from the starting layout makes the tree 230 wide,
    // puts the splitter at 243 and the frame at 250, and narrows the frame to 450. A negative
    // distance works the other way.
    m_tv->resize(m_tv->width() + distance, m_tv->height());
    m_sp->move(m_tv->x() + m_tv->width() + 1, m_sp->y());
    m_view->setGeometry(m_sp->x() + m_sp->width() + 1, m_view->y(), std::max(100, m_view->width() - distance),
                        m_view->height());
}

#include "moc_HyJb.cpp"
