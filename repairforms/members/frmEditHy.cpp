/*
 * Lets a clerk act on one existing member: swap the card, end the membership or change the level.
 * Ux_Init stores the mode, empties the fields, loads the member into the labels and shows the
 * dialog modally; the confirm button then runs save, which hands over to the method for the mode.
 * The labels are working state as well as display: card change and upgrade take an empty card
 * label as "no member loaded", and cancellation quotes the balance and points labels in its
 * question. The changes themselves go through MemberBook, whose error text finished turns into a
 * message and a result.
 */
#include "frmEditHy.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "MemberBook.h"
#include "ModuleInfo.h"
#include "PickerField.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "clsKjType.h"
#include "jqTxt_S.h"

namespace {

const QString EditHyHint = QStringLiteral("提示：");

// A null amount gives a blank label instead of a zero, so "nothing found" stays distinct from a
// sum that comes to nothing.
QString editHyAmount(const QVariant& value)
{
    return value.isNull() ? QString() : Money::fromVariant(value).text();
}

} // namespace

frmEditHy::frmEditHy(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditHy"));
    setModal(true);
    buildControls();
}

void frmEditHy::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("会员卡信息"), this);
    auto* infoLayout = new QFormLayout(frame);
    // Matched to the labels by position, so the order must follow the Info enum; boxCaptions below
    // follows Box in the same way.
    const char* captions[InfoCount] = {"会员卡号:", "会员姓名:", "会员等级:", "卡的类型:", "卡内余额:", "累计消费:", "当前积分:"};
    for (int i = 0; i < InfoCount; ++i) {
        m_info[i] = new QLabel(frame);
        m_info[i]->setObjectName(QStringLiteral("lblInfo(%1)").arg(i));
        infoLayout->addRow(QString::fromUtf8(captions[i]), m_info[i]);
    }
    for (int i : {CardInfo, NameInfo})
        m_info[i]->setStyleSheet(QStringLiteral("color: red;"));
    // The points are kept, not shown: the question at cancellation names them.
    infoLayout->setRowVisible(PointsInfo, false);
    outer->addWidget(frame);

    auto* fields = new QFormLayout;
    const char* boxCaptions[BoxCount] = {"新的卡号:", "旧卡密码:", "新卡密码:", "密码确认:", "新会员等级:"};
    for (int i = 0; i < BoxCount; ++i) {
        m_box[i] = new jqTxt_S(this);
        m_box[i]->setObjectName(QStringLiteral("jqTxt(%1)").arg(i));
        m_box[i]->setCaption(QString::fromUtf8(boxCaptions[i]));
        m_box[i]->Setup()->setCaptionWidth(1200);
        fields->addRow(m_box[i]);
    }
    for (int i : {OldPasswordBox, NewPasswordBox, ConfirmBox})
        m_box[i]->editor()->setEchoMode(QLineEdit::Password);
    outer->addLayout(fields);

    // The level is picked from a lookup: the box shows a text and carries the level's id as its
    // value, and upgrade relies on that id.
    TextBoxSetup* setup = m_box[NewLevelBox]->Setup();
    setup->setHelpType(TextBoxSetup::LookupHelp);
    setup->setHelpFlag(true);
    setup->setHelpMenuFlag(true);
    setup->setJudgeType(TextBoxSetup::JudgeByEvent);
    setup->setErrorMessage(m_box[NewLevelBox]->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"));
    // The system and program id are passed as lambdas because this runs in the constructor, before
    // Ux_Init has set either; plain values would stay null and 0.
    PickerField{.name = QStringLiteral("gy_hyjb"), .typed = PickerField::IdOrZero}
        .bindBox(m_box[NewLevelBox], [this] { return m_system.data(); }, [this] { return m_progId; });

    auto* buttons = new QHBoxLayout;
    m_done = new QPushButton(QStringLiteral("确认(&D)"), this);
    m_done->setObjectName(QStringLiteral("cmdDone"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    buttons->addWidget(cancelButton);
    outer->addLayout(buttons);
    // The dialog closes as accepted only when save succeeds. After a refusal it stays open with
    // the entries kept, so the clerk can correct them.
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmEditHy::info(int index) const
{
    return m_info[index]->text();
}

// The members must be set and the old contents cleared before loadMember, which reads the former
// and fills the labels. pcKjType is kept as a plain pointer, so it has to live as long as the
// dialog may still save; pcSystem is held in a QPointer and reads as null once destroyed.
void frmEditHy::Ux_Init(SystemObject* pcSystem, int plProgID, qint64 plHyID, clsKjType* pcKjType, int plMode)
{
    m_system = pcSystem;
    m_progId = plProgID;
    m_memberId = plHyID;
    m_accounts = pcKjType;
    m_mode = plMode;
    // Text and value are both emptied since upgrade tests both: a level id left from an earlier
    // use must not count for the next member.
    for (jqTxt_S* box : m_box) {
        box->setText(QString());
        box->setValue(QVariant());
    }
    for (QLabel* label : m_info)
        label->clear();
    const char* titles[] = {"会员换卡", "会员退会", "会员升级"};
    // Clamped to stay inside the array: mode 5 would take the title at index 2, though save still
    // refuses it.
    setWindowTitle(QString::fromUtf8(titles[qBound(0, m_mode, 2)]));
    // Cancellation shows none of the input boxes, just the member's details and the buttons.
    for (int i : {NewCardBox, OldPasswordBox, NewPasswordBox, ConfirmBox})
        m_box[i]->setVisible(m_mode == CardChange);
    m_box[NewLevelBox]->setVisible(m_mode == Upgrade);
    // A fixed text, the same for whichever member is opened.
    m_info[KindInfo]->setText(QStringLiteral("储值卡"));
    if (m_memberId > 0)
        loadMember();
    // The dialog is reused for every mode: it takes the size of the fields this one shows.
    layout()->activate();
    resize(minimumSizeHint());
    DialogService::showModal(this, parentWidget());
}

void frmEditHy::loadMember()
{
    if (!m_system || !m_accounts)
        return;
    MemberBook book(m_system, m_progId, *m_accounts);
    Database& db = *m_system->Database();
    // The inner join: a member whose level row is gone shows no card and cannot be changed.
    Recordset rs = db.Command(QStringLiteral("select 会员名称,级别名称,会员卡号,往来ID from pdmhy inner join PDMHyjb on "
                                             "pdmhy.会员级别ID=PDMHyjb.会员级别ID where pdmhy.会员ID=:id"))
                       .bind(QStringLiteral("id"), m_memberId)
                       .Recordset();
    // A failed query is reported, while a query that finds no row returns quietly below; either
    // way the labels stay blank.
    if (!rs.isValid()) {
        DialogService::MsgBox(QStringLiteral("Ux_Init:") + db.Errors().Description(), DialogService::Critical, EditHyHint);
        return;
    }
    if (rs.IsEmpty())
        return;
    // The two balances are kept by partner id, while the spent total below is summed by member id.
    const qint64 partner = rs.Fields(QStringLiteral("往来ID")).toLongLong();
    m_info[CardInfo]->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("会员卡号"))));
    m_info[NameInfo]->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("会员名称"))));
    m_info[LevelInfo]->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("级别名称"))));
    m_info[BalanceInfo]->setText(editHyAmount(book.balance(partner, book.cardAccount())));
    m_info[PointsInfo]->setText(editHyAmount(book.balance(partner, book.pointsAccount())));
    // With no matching entries the SQL sum is null, which shows as blank.
    m_info[SpentInfo]->setText(editHyAmount(
        db.Command(QStringLiteral("select sum(mc) from gl_accvouch where ibook=1 and mc<>0 and iperson_id=:id and ccode=:code"))
            .bind(QStringLiteral("id"), m_memberId)
            .bind(QStringLiteral("code"), book.cardAccount())
            .Scalar()));
}

// The three methods dereference the system and the accounts unchecked, so both are tested here
// first.
bool frmEditHy::save()
{
    if (!m_system || !m_accounts)
        return false;
    switch (m_mode) {
    case CardChange:
        return changeCard();
    case Cancellation:
        return cancel();
    case Upgrade:
        return upgrade();
    default:
        return false;
    }
}

// The result is always false, so a check can show its message and leave save in one statement. A
// focusBox of -1 means no field is to blame and the focus stays put.
bool frmEditHy::warn(const QString& text, int focusBox, int icon)
{
    DialogService::MsgBox(text, icon, EditHyHint);
    if (focusBox >= 0)
        m_box[focusBox]->setFocus();
    return false;
}

// An empty error means success. The signal goes out before save returns, so listeners hear of the
// change while the dialog is still open.
bool frmEditHy::finished(const QString& error, const QString& success)
{
    if (!error.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("DoSaveData:") + error, DialogService::Critical, EditHyHint);
        return false;
    }
    DialogService::MsgBox(success, DialogService::Information, EditHyHint);
    emit EvHasSelect(m_memberId);
    return true;
}

// Entries are checked before the database is asked, and the first failure ends the attempt with
// the focus on its field.
bool frmEditHy::changeCard()
{
    if (info(CardInfo).trimmed().isEmpty())
        return warn(QStringLiteral("错误的原卡会员信息"), -1, DialogService::Exclamation);
    const QString card = m_box[NewCardBox]->Text().trimmed();
    if (card.isEmpty())
        return warn(QStringLiteral("新卡号为空，不能换卡!"), NewCardBox, DialogService::Exclamation);
    if (m_box[NewPasswordBox]->Text().trimmed() != m_box[ConfirmBox]->Text().trimmed())
        return warn(QStringLiteral("新卡两次输入密码不相等，不能换卡!"), ConfirmBox, DialogService::Exclamation);
    MemberBook book(m_system, m_progId, *m_accounts);
    if (!book.passwordMatches(m_memberId, m_box[OldPasswordBox]->Text()))
        return warn(QStringLiteral("旧卡密码不正确，不能换卡!"), OldPasswordBox, DialogService::Exclamation);
    // Every other membership counts, cancelled ones too: a card number is never given twice.
    const QVariant taken = m_system->Database()
                               ->Command(QStringLiteral("select 会员ID from pdmhy where 会员ID<>:id and 会员卡号=:card"))
                               .bind(QStringLiteral("id"), m_memberId)
                               .bind(QStringLiteral("card"), card)
                               .Scalar();
    // No row found reads as id 0, meaning the number is free. The member's own row is left out of
    // the query, so retyping the present number passes this test.
    if (ValueConverter::ToLong(taken) != 0)
        return warn(QStringLiteral("新的会员卡号已存在,请检查!"), NewCardBox, DialogService::Information);
    return finished(book.changeCard(m_memberId, card, m_box[NewPasswordBox]->Text()), QStringLiteral("换卡成功！"));
}

bool frmEditHy::cancel()
{
    // The amounts quoted are those read when the dialog was opened, including the points label
    // that is filled but hidden.
    const QString question = QStringLiteral("是否确定当前会员退会？\n\n退会后将把卡内余额[") + info(BalanceInfo)
                             + QStringLiteral("]及积分[") + info(PointsInfo) + QStringLiteral("]都清零！！！");
    if (DialogService::MsgBox(question, DialogService::Information | DialogService::YesNo, EditHyHint) != DialogService::Yes)
        return false;
    MemberBook book(m_system, m_progId, *m_accounts);
    bool alreadyGone = false;
    const QString error = book.cancel(m_memberId, &alreadyGone);
    // Tested before the error text, so a membership that has already ended gets its own message
    // and EvHasSelect is not emitted.
    if (alreadyGone)
        return warn(QStringLiteral("当前会员已失效，不用退会，请返回会员列表刷新查看！"), -1, DialogService::Information);
    return finished(error, QStringLiteral("退会成功！"));
}

bool frmEditHy::upgrade()
{
    if (info(CardInfo).trimmed().isEmpty())
        return warn(QStringLiteral("错误的原卡会员信息"), -1, DialogService::Exclamation);
    if (m_box[NewLevelBox]->Text().trimmed().isEmpty())
        return warn(QStringLiteral("新会员等级为空，不能升级!"), NewLevelBox, DialogService::Exclamation);
    // A text the level picker did not resolve names no level: the member would drop out of every
    // read that joins its level.
    const qint64 level = m_box[NewLevelBox]->Value().toLongLong();
    // A value that is null or not a number converts to 0, so a typed text without a resolved level
    // stops here even though the box is not empty.
    if (level <= 0)
        return warn(m_box[NewLevelBox]->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"), NewLevelBox,
                    DialogService::Exclamation);
    MemberBook book(m_system, m_progId, *m_accounts);
    return finished(book.upgrade(m_memberId, level), QStringLiteral("升级成功！"));
}

#include "moc_frmEditHy.cpp"
