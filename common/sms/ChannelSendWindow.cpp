/*
 * Runs the modal window that sends one message with the saved account. Loading reads the account
 * into a member and fills the boxes, and from then on a click tests that member, not the boxes,
 * before the derived class sends. Only the numbers and the message can be edited; the signature is
 * shown for information. Both buttons stay locked from the start of a click until its refusal or
 * its send is over.
 */
#include "ChannelSendWindow.h"

#include "ChannelSettingsRow.h"
#include "ChannelWindowParts.h"
#include "DialogService.h"
#include "ProgramNumbers.h"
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

ChannelSendWindow::ChannelSendWindow(const ChannelProvider& provider, QWidget* parent)
    : QDialog(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("frmSend"));
    setWindowTitle(QStringLiteral("短信发送"));
    setModal(true);
    // Only lays out and connects: the derived class's sending is not available yet during
    // construction.
    buildControls();
}

ChannelSendWindow::~ChannelSendWindow() = default;

void ChannelSendWindow::buildControls()
{
    using namespace ChannelWindowParts;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    QStringList titles{QStringLiteral("短信发送")};
    // The second title depends on the provider, so the band is given a list of one or two.
    if (m_provider.sendHeaderShowsConfig)
        titles.append(QStringLiteral("发送配置"));
    layout->addWidget(headerBand(this, titles, m_provider, false));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 0);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    m_numbers = messageBox(grid, 0, QStringLiteral("TelNum_Text"), QStringLiteral("手机号码:"));
    m_message = messageBox(grid, 1, QStringLiteral("SendSms_Text"), QStringLiteral("信息描述:"));
    m_sign = accountBox(grid, 2, 3, QStringLiteral("用户签名:"), false);
    m_sign->setReadOnly(true);
    grid->addWidget(note(frame), 3, 0, 1, 2);
    body->addWidget(frame);

    auto* bottom = new QHBoxLayout;
    // Qualified because the member function of the same name would otherwise be found first.
    m_hint = ChannelWindowParts::hintLine(this);
    m_send = button(this, QStringLiteral("cmd"), QStringLiteral("发送(&S)"));
    m_close = button(this, QStringLiteral("cmdClose"), QStringLiteral("关闭(&C)"));
    bottom->addWidget(m_hint, 1);
    bottom->addWidget(m_send);
    bottom->addWidget(m_close);
    body->addLayout(bottom);
    layout->addLayout(body);

    connect(m_send, &QPushButton::clicked, this, [this] { cmd_Click(); });
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
    resize(420, sizeHint().height());
}

// The program number passed in is not used: the account is always read under the one number for
// text channels.
bool ChannelSendWindow::ux_init(SystemObject* pcSystem, int, const QString& mobiles, const QString& content,
                                QString* error)
{
    m_system = pcSystem;
    // Emptied before each load because reading an empty settings text leaves an account as it was;
    // values of an earlier load would otherwise survive.
    m_account = ChannelAccount();
    if (!ChannelSettingsRow::readAccount(pcSystem, ProgramNumber::TextChannels, m_provider, &m_account,
                                         error))
        return false;
    m_numbers->setPlainText(mobiles);
    m_message->setPlainText(content);
    m_sign->setText(m_account.sign);
    if (ThemeManager* theme = pcSystem->Theme())
        theme->ApplyToForm(this);
    DialogService::showModal(this);
    return true;
}

ProviderEndpoint ChannelSendWindow::endpoint() const
{
    // Null settings are handed on when there is no system, before loading or after it was
    // destroyed.
    return ProviderEndpoint::fromSettings(m_system ? m_system->AppSettings() : nullptr, m_provider.configName);
}

void ChannelSendWindow::setHint(const QString& text)
{
    m_hint->setText(text);
}

// Tests the saved account in the order name, password, signature and sends only when none is
// blank. The numbers and the message are not tested here; that is left to the provider's send.
void ChannelSendWindow::cmd_Click()
{
    m_send->setEnabled(false);
    m_close->setEnabled(false);
    setHint(QString());
    // Each row pairs a value with a short text for the hint line and a longer one for the message
    // box, which tells the user where to configure it. The values are references into the loaded
    // account, valid for the length of this call.
    const struct
    {
        const QString& value;
        const char* hint;
        const char* message;
    } checks[] = {
        {m_account.name, "未配置发送管理员名称！", "未配置发送管理员帐号，请在短信发送管理工具中配置"},
        {m_account.password, "发送密码为空，不能测试!", "未配置发送密码，请在短信发送管理工具中配置"},
        {m_account.sign, "发送签名不能为空!", "未配置发送签名，请在短信发送管理工具中配置"},
    };
    // A flag and a break instead of a return, so that a refusal also reaches the lines that enable
    // the buttons again. With name and password both blank, only the name is told.
    bool refused = false;
    for (const auto& check : checks) {
        if (check.value.trimmed().isEmpty()) {
            setHint(QString::fromUtf8(check.hint));
            DialogService::MsgBox(QString::fromUtf8(check.message),
                                  DialogService::OKOnly + DialogService::Information, QStringLiteral("提示:"));
            refused = true;
            break;
        }
    }
    if (!refused)
        sendMessage();
    // Reached after a refusal as well as after a send, so the user can correct the text and try
    // again or close.
    m_send->setEnabled(true);
    m_close->setEnabled(true);
}

#include "moc_ChannelSendWindow.cpp"
