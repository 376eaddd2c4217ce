/*
 * Shows the modal form in which a member is enrolled or edited. Ux_Init is the way in: it clears
 * what the last use left, loads the member when its id is not 0, and then shows the dialog.
 * Confirming runs save, which checks the boxes, copies them into a MemberEntry, hands that to
 * MemberBook for the writing and signals the saved id before the dialog closes. The boxes hold
 * nearly all the state: a lookup box keeps the shown text and the chosen id apart, and the lock on
 * an opening box decides whether its ledger line may be replaced.
 */
#include "frmAddHy.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "Database.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "PickerField.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "clsKjType.h"
#include "jqTxt_S.h"

namespace {

const QString AddHyHint = QStringLiteral("提示：");
const QString AddHyAction = QStringLiteral("操作提示");
constexpr int AddHyDateType = 7;

// An account without a ledger row gives an empty box, so it can be told from a balance of 0.
QString addHyAmountText(const QVariant& value)
{
    return value.isNull() ? QString() : Money::fromVariant(value).text();
}

// Takes a date value or a text whose first ten characters are an ISO date: 2024-05-01 08:30:00
// shows as 2024-05-01. The day 1900-01-01 and earlier ones show as empty, because MemberBook
// stores that day for a date that was not set.
QString addHyDateText(const QVariant& value)
{
    const QDate date = value.toDate().isValid() ? value.toDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
    return !date.isValid() || date <= QDate(1900, 1, 1) ? QString() : date.toString(Qt::ISODate);
}

} // namespace

frmAddHy::frmAddHy(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddHy"));
    setWindowTitle(QStringLiteral("新增会员"));
    setModal(true);
    buildControls();
    bindLookups();
}

void frmAddHy::buildControls()
{
    // The order of the table is the order on the form, and the last column sends a box to the
    // member part or to the card group. Each box index needs an entry: other methods walk the
    // whole of m_box without testing for null, and a slot left out would have no box.
    const struct { int index; const char* caption; bool card; } boxes[] = {
        {CustomerBox, "关联客户", false}, {NumberBox, "会员编号", false}, {NameBox, "会员姓名", false},
        {LevelBox, "会员级别", false}, {PhoneBox, "手机号码", false}, {JoinedBox, "入会日期", false},
        {RemarkBox, "备注", false}, {CardBox, "会员卡号", true}, {IssuedBox, "发卡日期", true},
        {ClosingBox, "截止日期", true}, {PasswordBox, "密码", true}, {ConfirmBox, "确认密码", true},
        {SerialBox, "会员卡SN号", true}, {OpeningValueBox, "初始储值", true}, {ValueNowBox, "", true},
        {OpeningPointsBox, "初始积分", true}, {PointsNowBox, "", true}, {ValidBox, "有效期", true},
        {CreditBox, "信用额度", true}, {CardTypeBox, "会员卡类型", true}, {LastYearBox, "去年消费", true},
        {YearBeforeBox, "前年消费", true}};
    auto* outer = new QVBoxLayout(this);
    auto* member = new QFormLayout;
    auto* cardFrame = new QGroupBox(QStringLiteral("会员卡信息"), this);
    auto* card = new QFormLayout(cardFrame);
    for (const auto& placed : boxes) {
        auto* box = new jqTxt_S(this);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(placed.index));
        box->setCaption(QString::fromUtf8(placed.caption));
        // One caption width, so that the boxes start under each other.
        box->Setup()->setCaptionWidth(1200);
        m_box[placed.index] = box;
        (placed.card ? card : member)->addRow(box);
    }
    outer->addLayout(member);
    outer->addWidget(cardFrame);
    for (int index : {PasswordBox, ConfirmBox})
        m_box[index]->editor()->setEchoMode(QLineEdit::Password);
    // These stay out of sight but still take part: loadMember fills the credit and the card type
    // and entry() reads them back, so an edit does not blank them. isCanSave does not judge hidden
    // boxes.
    for (int index : {SerialBox, CreditBox, CardTypeBox, LastYearBox, YearBeforeBox})
        m_box[index]->setVisible(false);
    for (int index : {ValueNowBox, PointsNowBox})
        m_box[index]->setLocked(true);
    // The card's opening stored value and points are posted as its first ledger lines: nothing or
    // more, the value at the two decimals of an amount.
    const struct { int index; NumberDomain domain; } numbers[] = {
        {OpeningValueBox, NumberDomains::NotNegative.withDecimals(2)}, {OpeningPointsBox, NumberDomains::NotNegative}};
    for (const auto& number : numbers) {
        TextBoxSetup* setup = m_box[number.index]->Setup();
        setup->setDataType(EditTextRules::TypeDouble);
        setup->setJudgeType(TextBoxSetup::JudgeByType);
        setup->setDomain(number.domain);
    }
    for (int index : {JoinedBox, IssuedBox, ClosingBox, ValidBox}) {
        TextBoxSetup* setup = m_box[index]->Setup();
        setup->setHelpType(TextBoxSetup::DateHelp);
        setup->setDataType(AddHyDateType);
        setup->setJudgeType(TextBoxSetup::JudgeByType);
    }

    auto* buttons = new QHBoxLayout;
    m_done = new QPushButton(QStringLiteral("确认(&D)"), this);
    m_done->setObjectName(QStringLiteral("cmdDone"));
    m_cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    // The dialog closes only when save succeeds; a refusal leaves it open with everything typed.
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAddHy::bindLookups()
{
    for (int index : {CustomerBox, LevelBox}) {
        TextBoxSetup* setup = m_box[index]->Setup();
        setup->setHelpType(TextBoxSetup::LookupHelp);
        setup->setHelpFlag(true);
        setup->setHelpMenuFlag(true);
        setup->setJudgeType(TextBoxSetup::JudgeByEvent);
        setup->setErrorMessage(m_box[index]->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"));
    }
    // The level's typed code or name resolves through the level picker; an unknown text leaves no level.
    const PickerField level{.name = QStringLiteral("gy_hyjb"), .typed = PickerField::IdOrZero};
    // The system and the program are fetched when the picker runs, since Ux_Init sets them only
    // after this binding. bindBox comes before the two connects below because Qt runs direct slots
    // in the order of connection, and levelChosen needs the id the picker has put into *value.
    level.bindBox(m_box[LevelBox], [this] { return m_system.data(); }, [this] { return m_progId; });
    connect(m_box[LevelBox], &jqTxt_S::HelpRequest, this,
            [this](int, const QVariant&, const QVariant&, QString*, QVariant* value) { levelChosen(value->toLongLong()); },
            Qt::DirectConnection);
    connect(m_box[LevelBox], &jqTxt_S::ValidateText, this,
            [this](int, const QString&, const QString&, const QString&, QVariant* value, QString*) {
                levelChosen(value->toLongLong());
            },
            Qt::DirectConnection);

    const PickerField customer{.name = QStringLiteral("pdmwldw"), .parameters = {{QStringLiteral("属性"), 2}},
                               .typed = PickerField::IdOrZero};
    // The signal carries pointers to the caller's text and value, so the slot has to run directly,
    // before the emit returns; a queued one could find them gone.
    connect(m_box[CustomerBox], &jqTxt_S::HelpRequest, this,
            [this, customer](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
                QObject* record = nullptr;
                if (customer.pick(m_system, 0, a, b, text, value, &record))
                    customerChosen(record);
            },
            Qt::DirectConnection);
    connect(m_box[CustomerBox], &jqTxt_S::ValidateText, this,
            [this, customer](int, const QString& text, const QString&, const QString&, QVariant* value, QString* display) {
                QObject* record = nullptr;
                if (customer.lookUp(m_system, 0, text, QString(), QString(), text, value, display, &record)
                    == PickerField::Found)
                    customerChosen(record);
            },
            Qt::DirectConnection);
    for (jqTxt_S* box : m_box) {
        connect(box, &jqTxt_S::PopupRequest, this, [this](int, const QVariant& v, const QVariant& a, const QVariant& b,
                                                         const QVariant& c) {
            QVariant result;
            if (m_system)
                m_system->ShowPopup(v.toString(), a, b, c, -1, result);
        });
    }
}

void frmAddHy::customerChosen(QObject* record)
{
    QObject* first = PickerField::firstRecord(record);
    if (!first)
        return;
    // Number and name start as the customer's own code and company name. Each new choice
    // overwrites what was typed there, but both can be edited afterwards.
    m_box[NumberBox]->setText(PickerField::filled(first, QStringLiteral("s公司编号")));
    m_box[NameBox]->setText(PickerField::filled(first, QStringLiteral("s公司名称")));
}

void frmAddHy::levelChosen(qint64 levelId)
{
    if (levelId <= 0 || !m_system)
        return;
    Recordset rs = m_system->Database()->Command(QStringLiteral("select 初始积分,初始储值 from PDMHyjb where 会员级别ID=:id"))
                       .bind(QStringLiteral("id"), levelId)
                       .Recordset();
    if (rs.IsEmpty())
        return;
    // A level that grants 200 points and a value of 50 puts 200 and 50 into the opening boxes,
    // over anything typed. The save posts what the boxes hold by then, not what the level says.
    m_box[OpeningPointsBox]->setText(rs.money(QStringLiteral("初始积分")).text());
    m_box[OpeningValueBox]->setText(rs.money(QStringLiteral("初始储值")).text());
}

void frmAddHy::Ux_Init(SystemObject* pcSystem, int plProgID, qint64 plHyID, clsKjType* pcKjType)
{
    m_system = pcSystem;
    m_progId = plProgID;
    m_memberId = plHyID;
    m_accounts = pcKjType;
    m_numberRead.clear();
    m_cardRead.clear();
    // Text and value are both cleared, as a lookup box would otherwise keep the id of the last
    // member behind an empty text.
    for (jqTxt_S* box : m_box) {
        box->setText(QString());
        box->setValue(QVariant());
    }
    // These are the boxes loadMember locks; without the reset an enrolment after an edit would
    // find them still locked. The two boxes with the current balances are not listed, because they
    // stay locked for good.
    for (int index : {CustomerBox, LevelBox, CardBox, PasswordBox, ConfirmBox, ValidBox, SerialBox, OpeningValueBox,
                      OpeningPointsBox, LastYearBox, YearBeforeBox})
        m_box[index]->setLocked(false);
    if (m_memberId != 0)
        loadMember();
    else if (m_system)
        m_box[JoinedBox]->setText(m_system->AppInfo()->LoginDate().toString(Qt::ISODate));
    DialogService::showModal(this, parentWidget());
}

void frmAddHy::loadMember()
{
    if (!m_system || !m_accounts)
        return;
    Database& db = *m_system->Database();
    // Left joins keep a member whose customer or level row is missing; the box for that name is
    // then empty.
    Recordset rs = db.Command(QStringLiteral("select A.*,B.公司名称 as 往来单位,C.级别名称 as 会员级别名 from (pdmhy A left join pdmwldw B "
                                             "on A.往来ID=B.往来ID) left join PDMHyjb C on A.会员级别ID=C.会员级别ID where 会员ID=:id"))
                       .bind(QStringLiteral("id"), m_memberId)
                       .Recordset();
    if (!rs.isValid()) {
        DialogService::MsgBox(QStringLiteral("加载数据时出错：") + db.Errors().Description(), DialogService::Exclamation, AddHyHint);
        return;
    }
    if (rs.IsEmpty())
        return;
    MemberBook book(m_system, m_progId, *m_accounts);
    const qint64 partner = rs.Fields(QStringLiteral("往来ID")).toLongLong();
    m_box[CustomerBox]->setValue(partner);
    m_box[CustomerBox]->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("往来单位"))));
    m_box[LevelBox]->setValue(rs.Fields(QStringLiteral("会员级别ID")));
    m_box[LevelBox]->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("会员级别名"))));
    const struct { int box; const char* field; } texts[] = {
        {NumberBox, "会员编号"}, {NameBox, "会员名称"}, {PhoneBox, "手机号码"}, {RemarkBox, "备注"}, {CardBox, "会员卡号"},
        {SerialBox, "会员卡SN号"}, {CardTypeBox, "会员卡类型"}};
    for (const auto& text : texts)
        m_box[text.box]->setText(ValueConverter::ToText(rs.Fields(QString::fromUtf8(text.field))));
    // Kept as read and trimmed like the typed text, so that uniqueValues can tell a changed number
    // or card from an untouched one.
    m_numberRead = m_box[NumberBox]->Text().trimmed();
    m_cardRead = m_box[CardBox]->Text().trimmed();
    const struct { int box; const char* field; } dates[] = {
        {JoinedBox, "入会时间"}, {IssuedBox, "发卡时间"}, {ClosingBox, "截止时间"}, {ValidBox, "有效期"}};
    for (const auto& date : dates)
        m_box[date.box]->setText(addHyDateText(rs.Fields(QString::fromUtf8(date.field))));
    m_box[CreditBox]->setText(addHyAmountText(rs.Fields(QStringLiteral("信用额度"))));
    // These two columns hold the opening amounts, despite their general names; what the customer
    // has now is read from the ledger for the two boxes after them.
    m_box[OpeningPointsBox]->setText(addHyAmountText(rs.Fields(QStringLiteral("会员积分"))));
    m_box[OpeningValueBox]->setText(addHyAmountText(rs.Fields(QStringLiteral("会卡金额"))));
    m_box[PointsNowBox]->setText(addHyAmountText(book.balance(partner, book.pointsAccount())));
    m_box[ValueNowBox]->setText(addHyAmountText(book.balance(partner, book.cardAccount())));
    // The stored password stays where it is: an edit neither shows nor writes it.
    for (int index : {PasswordBox, ConfirmBox, LevelBox, ValidBox, CardBox, SerialBox, CustomerBox, LastYearBox,
                      YearBeforeBox})
        m_box[index]->setLocked(true);
    // Once a credit stands on the account, its opening can no longer be changed. entry() turns the
    // lock into a closed flag, and MemberBook asks for credits again inside the save.
    m_box[OpeningValueBox]->setLocked(book.hasCredit(partner, m_memberId, book.cardAccount()));
    m_box[OpeningPointsBox]->setLocked(book.hasCredit(partner, m_memberId, book.pointsAccount()));
}

bool frmAddHy::refuse(const QString& text, const QString& title, int focusBox)
{
    // The answer is always false, so a check can show its message and end in one return.
    DialogService::MsgBox(text, DialogService::Information, title);
    if (focusBox >= 0)
        m_box[focusBox]->setFocus();
    return false;
}

bool frmAddHy::isCanSave()
{
    for (jqTxt_S* box : m_box) {
        if (box->isVisible() && box->IsActive() && !box->IsValid())
            return false;
    }
    const QString empty = QStringLiteral("不能为空，请修改后重试！");
    if (m_box[CustomerBox]->Text().trimmed().isEmpty())
        return refuse(m_box[CustomerBox]->Caption().trimmed() + empty, AddHyAction, CustomerBox);
    Database& db = *m_system->Database();
    // A customer has at most one valid membership. The member's own row is left out by its id, so
    // editing member 7 of a customer passes, while enrolling a second member for that customer,
    // with id 0, is refused.
    const Recordset other = db.Command(QStringLiteral("select 会员编号,会员名称 from pdmhy where inactive=1 and 会员ID<>:id and 往来ID=:partner"))
                                .bind(QStringLiteral("id"), m_memberId)
                                .bind(QStringLiteral("partner"), m_box[CustomerBox]->Value().toLongLong())
                                .Recordset();
    if (!other.IsEmpty()) {
        return refuse(m_box[CustomerBox]->Caption().trimmed() + QStringLiteral("对应的会员已存在[")
                          + other.Fields(0).toString() + QLatin1Char(' ') + other.Fields(1).toString()
                          + QStringLiteral("],请检查!"),
                      AddHyHint, CustomerBox);
    }
    for (int index : {NumberBox, NameBox, LevelBox, CardBox}) {
        if (m_box[index]->Text().trimmed().isEmpty())
            return refuse(m_box[index]->Caption().trimmed() + empty, AddHyAction, index);
    }
    // A level text the picker did not resolve names no level.
    if (m_box[LevelBox]->Value().toLongLong() <= 0)
        return refuse(m_box[LevelBox]->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"), AddHyAction, LevelBox);
    // Compared for a new member only; an edit keeps both boxes blank and locked and writes no
    // password.
    if (m_memberId == 0 && m_box[PasswordBox]->Text() != m_box[ConfirmBox]->Text())
        return refuse(QStringLiteral("两次会员密码输入不同，请修改后重试！"), AddHyAction, ConfirmBox);
    QList<int> boxes;
    // This early question can point at the right box, but another workstation may still save the
    // value afterwards; MemberBook::save therefore locks the values and asks again.
    const QList<ValueLock::Unique> unique = uniqueValues(&boxes);
    for (qsizetype i = 0; i < unique.size(); ++i) {
        if (unique.at(i).othersHolding(db, m_memberId) > 0)
            return refuse(boxes.at(i) == NumberBox ? QStringLiteral("会员编号重复,请检查!") : QStringLiteral("会员卡号重复,请检查!"),
                          AddHyHint, boxes.at(i));
    }
    return true;
}

QList<ValueLock::Unique> frmAddHy::uniqueValues(QList<int>* boxes) const
{
    // An edit asks only for values that changed: a number read as A01 and still A01 is skipped,
    // while A02 is asked for. A new member is asked for both. The condition limits the question to
    // valid memberships, so the number of a cancelled one can be given again.
    QList<ValueLock::Unique> unique;
    const struct { const char* column; int box; const QString& read; } columns[] = {
        {"会员编号", NumberBox, m_numberRead}, {"会员卡号", CardBox, m_cardRead}};
    for (const auto& column : columns) {
        const QString typed = m_box[column.box]->Text().trimmed();
        if (m_memberId != 0 && typed == column.read)
            continue;
        unique.append({QString::fromUtf8(column.column), QStringLiteral("pdmhy"), QStringLiteral("会员ID"),
                       QString::fromUtf8(column.column), typed, QStringLiteral("inactive=1")});
        // Filled in step with the list, so boxes.at(i) is the box of unique.at(i); save relies on
        // this to find the box of a taken value.
        boxes->append(column.box);
    }
    return unique;
}

QDate frmAddHy::dateOf(int index) const
{
    // Blank or unreadable text gives an invalid date, which MemberBook stores as 1900-01-01 and
    // addHyDateText shows as blank again.
    return QDate::fromString(m_box[index]->Text().trimmed().left(10), Qt::ISODate);
}

MemberEntry frmAddHy::entry() const
{
    MemberEntry entry;
    entry.memberId = m_memberId;
    // The customer and level ids come from the value behind the lookup boxes, not from their text.
    entry.partnerId = m_box[CustomerBox]->Value().toLongLong();
    entry.levelId = m_box[LevelBox]->Value().toLongLong();
    entry.number = m_box[NumberBox]->Text();
    entry.name = m_box[NameBox]->Text();
    entry.card = m_box[CardBox]->Text();
    entry.phone = m_box[PhoneBox]->Text();
    entry.remark = m_box[RemarkBox]->Text();
    entry.password = m_memberId == 0 ? m_box[PasswordBox]->Text() : QString();
    entry.serial = ValueConverter::ToId(m_box[SerialBox]->Text());
    entry.cardType = ValueConverter::ToId(m_box[CardTypeBox]->Text());
    entry.credit = Money::leadingNumber(m_box[CreditBox]->Text());
    entry.valid = dateOf(ValidBox);
    entry.joined = dateOf(JoinedBox);
    entry.issued = dateOf(IssuedBox);
    entry.closing = dateOf(ClosingBox);
    entry.openingValue = Money::leadingNumber(m_box[OpeningValueBox]->Text());
    entry.openingPoints = Money::leadingNumber(m_box[OpeningPointsBox]->Text());
    // A locked opening box closes its account: the save then neither replaces nor adds a line for
    // it.
    entry.valueOpen = !m_box[OpeningValueBox]->Locked();
    entry.pointsOpen = !m_box[OpeningPointsBox]->Locked();
    return entry;
}

bool frmAddHy::save()
{
    if (!m_system || !m_accounts || !isCanSave())
        return false;
    MemberEntry member = entry();
    MemberBook book(m_system, m_progId, *m_accounts);
    QList<int> boxes;
    const QList<ValueLock::Unique> unique = uniqueValues(&boxes);
    qsizetype taken = -1;
    const QString error = book.save(member, unique, &taken);
    // Another workstation saved the number or the card since the check: the dialog stays as it is.
    if (taken >= 0)
        return refuse(error, AddHyHint, boxes.at(taken));
    if (!error.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("保存时出错：") + error, DialogService::OKOnly, QString());
        return false;
    }
    // Decided before m_memberId is overwritten; afterwards a new member could not be told from an
    // edited one.
    const bool added = m_memberId == 0;
    m_memberId = member.memberId;
    emit EvHasSelect(m_memberId, added);
    DialogService::MsgBox(QStringLiteral("会员保存成功！"), DialogService::Information, AddHyHint);
    return true;
}

#include "moc_frmAddHy.cpp"
