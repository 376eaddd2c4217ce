/*
 * Builds and runs the modal window in which a channel's account is typed, tried out and saved. The
 * account boxes are addressed by a fixed index throughout: 0 account, 1 password, 2 service, 3
 * signature and, for a provider with channels, 4 channel. Loading fills them from the settings
 * row, and saving, the balance request and the test send work from what they hold at that moment,
 * so an account can be tried before it is saved. The derived class supplies the two requests,
 * while the refusals, the hint line and the locking of the buttons are shared here.
 */
#include "ChannelConfigWindow.h"

#include "ChannelSettingsRow.h"
#include "ChannelWindowParts.h"
#include "DialogService.h"
#include "SystemObject.h"
#include "ThemeManager.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ConfigWarning = DialogService::OKOnly + DialogService::Exclamation;
constexpr int ConfigInformation = DialogService::OKOnly + DialogService::Information;

} // namespace

ChannelConfigWindow::ChannelConfigWindow(const ChannelProvider& provider, QWidget* parent)
    : QDialog(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("短信发送参数配置"));
    setModal(true);
    // Runs before the derived part exists, so it may only lay out and connect; the provider's own
    // virtuals are first reached from a later click.
    buildControls();
}

ChannelConfigWindow::~ChannelConfigWindow() = default;

void ChannelConfigWindow::buildControls()
{
    using namespace ChannelWindowParts;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(headerBand(this, {QStringLiteral("发送配置")}, m_provider, true));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 0);
    auto* accountGrid = new QGridLayout;
    // Sized before the boxes are made because they are assigned by index and not in index order. A
    // provider without channels gets 4 entries, so index 4 must not be touched for it.
    m_txt.resize(m_provider.hasChannel ? 5 : 4);
    m_txt[0] = accountBox(accountGrid, 0, 0, m_provider.accountLabel, false);
    m_txt[1] = accountBox(accountGrid, 1, 1, QStringLiteral("发送密码："), true);
    // The second provider's service is the key its requests carry.
    m_txt[2] = accountBox(accountGrid, 2, 2, QStringLiteral("特服号："), m_provider.hasChannel);
    if (m_provider.hasChannel)
        m_txt[4] = accountBox(accountGrid, 3, 4, QStringLiteral("发送通道："), true);
    body->addLayout(accountGrid);

    auto* frame = new QGroupBox(QStringLiteral("发送测试"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameGrid = new QGridLayout(frame);
    // The signature sits in the test frame but belongs to the account: index 3 is loaded and saved
    // with the others.
    m_txt[3] = accountBox(frameGrid, 0, 3, QStringLiteral("用户签名:"), false);
    m_numbers = messageBox(frameGrid, 1, QStringLiteral("TelNum_Text"), QStringLiteral("手机号码:"));
    m_message = messageBox(frameGrid, 2, QStringLiteral("SendSms_Text"), QStringLiteral("信息描述:"));
    frameGrid->addWidget(note(frame), 3, 0, 1, 2);
    auto* testRow = new QHBoxLayout;
    QPushButton* balance = button(frame, QStringLiteral("cmdBalance"), QStringLiteral("显示余额"));
    QPushButton* send = button(frame, QStringLiteral("cmd"), QStringLiteral("发送(&S)"));
    testRow->addStretch();
    testRow->addWidget(balance);
    testRow->addWidget(send);
    frameGrid->addLayout(testRow, 4, 0, 1, 2);
    body->addWidget(frame);

    auto* bottom = new QHBoxLayout;
    // Qualified because the class has a member of the same name, which would be found before the
    // namespace's function.
    m_hint = ChannelWindowParts::hintLine(this);
    QPushButton* save = button(this, QStringLiteral("cmdSave"), QStringLiteral("保存"));
    QPushButton* close = button(this, QStringLiteral("cmdClose"), QStringLiteral("关闭(&C)"));
    bottom->addWidget(m_hint, 1);
    bottom->addWidget(save);
    bottom->addWidget(close);
    body->addLayout(bottom);
    layout->addLayout(body);
    // All four buttons, closing included, are locked together while a request runs.
    m_buttons = {balance, send, save, close};

    connect(balance, &QPushButton::clicked, this, [this] { cmdBalance_Click(); });
    connect(send, &QPushButton::clicked, this, [this] { cmd_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    resize(420, sizeHint().height());
}

QLineEdit* ChannelConfigWindow::txt(int index) const
{
    // An index without a box gives null: txt(4) for a provider without channels, for example.
    return m_txt.value(index);
}

void ChannelConfigWindow::ux_init(SystemObject* pcSystem, int plProgID)
{
    // Kept before the row is read, since saving later writes under the same program number.
    m_system = pcSystem;
    m_progId = plProgID;
    ChannelAccount account;
    QString error;
    if (!ChannelSettingsRow::readAccount(pcSystem, plProgID, m_provider, &account, &error)) {
        DialogService::MsgBox(QStringLiteral("加载错误:") + error, ConfigWarning, QStringLiteral("错误:"));
        return;
    }
    m_txt[0]->setText(account.name);
    m_txt[1]->setText(account.password);
    m_txt[2]->setText(account.service);
    m_txt[3]->setText(account.sign);
    if (m_provider.hasChannel)
        m_txt[4]->setText(account.channel);
    if (ThemeManager* theme = pcSystem->Theme())
        theme->ApplyToForm(this);
    DialogService::showModal(this);
}

ProviderEndpoint ChannelConfigWindow::endpoint() const
{
    // Without a system, before loading or after it was destroyed, null settings are handed on.
    return ProviderEndpoint::fromSettings(m_system ? m_system->AppSettings() : nullptr, m_provider.configName);
}

ChannelAccount ChannelConfigWindow::typedAccount() const
{
    // Values are taken exactly as typed, without trimming; the blank tests of the buttons trim
    // only for the comparison.
    ChannelAccount account;
    account.name = m_txt[0]->text();
    account.password = m_txt[1]->text();
    account.service = m_txt[2]->text();
    account.sign = m_txt[3]->text();
    if (m_provider.hasChannel)
        account.channel = m_txt[4]->text();
    return account;
}

void ChannelConfigWindow::setHint(const QString& text)
{
    m_hint->setText(text);
}

void ChannelConfigWindow::setBusy(bool busy)
{
    for (QPushButton* b : m_buttons)
        b->setEnabled(!busy);
}

// Writes the typed account to the settings row unless a required box is blank. The first blank box
// in the order account, password, signature decides the refusal, told in the hint line and a
// message box. Service and channel are not required and may be saved empty.
void ChannelConfigWindow::cmdSave_Click()
{
    const struct
    {
        int box;
        const char* refusal;
    } checks[] = {{0, "发送帐户名为空，不能保存!"}, {1, "发送密码为空，不能保存!"}, {3, "发送签名不能为空!"}};
    for (const auto& check : checks) {
        // A box holding only spaces counts as empty.
        if (m_txt[check.box]->text().trimmed().isEmpty()) {
            const QString refusal = QString::fromUtf8(check.refusal);
            setHint(refusal);
            DialogService::MsgBox(refusal, ConfigInformation, QStringLiteral("提示:"));
            return;
        }
    }
    // Takes away a refusal left by an earlier attempt before the outcome is known.
    setHint(QString());
    QString error;
    if (ChannelSettingsRow::write(m_system, m_progId, m_provider.key, typedAccount().settingsText(m_provider), &error)) {
        setHint(QStringLiteral("保存参数成功！"));
        DialogService::MsgBox(QStringLiteral("保存参数成功！"), ConfigInformation, QStringLiteral("提示"));
        return;
    }
    setHint(QStringLiteral("Error"));
    DialogService::MsgBox(QStringLiteral("错误发生,原因:") + error, ConfigWarning, QStringLiteral("提示:"));
}

// Asks with the boxes' account and password, saved or not, and makes no blank test of its own: the
// provider's answer decides.
void ChannelConfigWindow::cmdBalance_Click()
{
    setHint(QString());
    setBusy(true);
    const ProviderAnswer answer = requestBalance(m_txt[0]->text(), m_txt[1]->text());
    // Released before any message box opens, so the failure path needs no release of its own.
    setBusy(false);
    if (!answer.ok) {
        setHint(answer.failureHint());
        DialogService::MsgBox(QStringLiteral("错误,原因:") + answer.description, ConfigWarning, QStringLiteral("错误:"));
        return;
    }
    // The same shortened answer goes to the message box and the hint line, so both show one text.
    const QString balance = readableAnswer(answer.text);
    DialogService::MsgBox(QStringLiteral("当前的帐户发送余额:") + balance, DialogService::OKOnly);
    setHint(QStringLiteral("当前的余额:") + balance);
}

// Checks the boxes, then hands over to the provider's test send. Refusals appear only in the hint
// line here, whereas saving also opens a message box.
void ChannelConfigWindow::cmd_Click()
{
    setHint(QString());
    const struct
    {
        int box;
        const char* refusal;
    } checks[] = {{0, "发送帐户名为空，不能测试!"}, {1, "发送密码为空，不能测试!"}, {3, "发送签名不能为空!"}};
    for (const auto& check : checks) {
        if (m_txt[check.box]->text().trimmed().isEmpty()) {
            setHint(QString::fromUtf8(check.refusal));
            return;
        }
    }
    // The provider's additional boxes come after the shared three, so a blank account is told
    // before, say, a blank message.
    for (const auto& [refusal, box] : extraTestChecks()) {
        if (box->toPlainText().trimmed().isEmpty()) {
            setHint(refusal);
            return;
        }
    }
    // Locked only after every refusal has passed, so the early returns above leave the buttons
    // usable.
    setBusy(true);
    testSend();
    setBusy(false);
}

#include "moc_ChannelConfigWindow.cpp"
