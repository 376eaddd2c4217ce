/*
 * Runs the sign-in dialog and keeps what it remembers between starts. The constructor builds the
 * controls and then loads captions, today's date, the user list and the remembered password. OK or
 * Enter leads to CheckLogin, which tests the entries, signs in through SecurityObject, lets
 * plug-ins refuse, and writes the settings back before accepting; cancelling goes through
 * CancelLogin, which undoes a sign-in. Loading, saving and PasswordChanged must use the same
 * application name, section and value names, or one will not find what another stored.
 */
#include "frmLogin.h"

#include "ASpinnerBox.h"
#include "AppInfo.h"
#include "AppSettings.h"
#include "Button2.h"
#include "CheckBox_XP.h"
#include "Database.h"
#include "DialogService.h"
#include "ErrorInfo.h"
#include "SecurityObject.h"
#include "SetMemory.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "UserDirectory.h"
#include "UserSettings.h"
#include "XPCombo.h"
#include "bCommon.h"

#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {

// Names under which the settings are stored, so a changed spelling would orphan values already
// saved. kLogonUser alone holds the last user; with a number appended, from 1 up, it holds the
// list of users.
const QString kMain = QStringLiteral("main");
const QString kLogonUser = QStringLiteral("LogonUser");
const QString kRememberedPassword = QStringLiteral("remerberString");
const QString kRemember = QStringLiteral("remerber");

QWidget* frame(const QString& title, int index, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QStringLiteral("fra(%1)").arg(index));
    return box;
}

QLabel* label(const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    return l;
}

} // namespace

frmLogin::frmLogin(SystemObject* system, SecurityObject* security, QWidget* parent)
    : QDialog(parent), m_system(system), m_security(security)
{
    setObjectName(QStringLiteral("frmLogin"));
    buildControls();
    Form_Load();
}

frmLogin::~frmLogin() = default;

// Removes U+0020 blanks at both ends and nothing else, unlike QString::trimmed(), which also takes
// tabs and line breaks. Text made up of blanks gives empty text, since first then meets last.
QString frmLogin::trimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

void frmLogin::buildControls()
{
    auto* outer = new QVBoxLayout(this);

    // Background picture, kept out of the layout so that it can cover the whole window. It lies
    // behind the other controls and lets mouse events through, so it does not catch their clicks.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1->lower();

    // The two name labels are one caption: the first is its shadow, drawn a little lower and to
    // the right beneath the second, so that the name reads once.
    auto* names = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblProductName_B(%1)").arg(i));
        lblProductName_B.append(l);
        names->addWidget(l, 0, 0);
    }
    lblProductName_B[0]->setForegroundRole(QPalette::Mid);
    lblProductName_B[0]->setContentsMargins(2, 2, 0, 0);
    lblProductName_B[1]->setContentsMargins(0, 0, 2, 2);
    lblProductName_B[1]->raise();
    outer->addLayout(names);

    QWidget* identity = frame(QStringLiteral("身份验证"), 0, this);
    auto* grid = new QGridLayout(identity);
    CobUser = new XPCombo(identity);
    CobUser->setObjectName(QStringLiteral("CobUser"));
    auto* userLabel = label(QStringLiteral("操作员(&U)"), identity);
    userLabel->setBuddy(CobUser);
    m_password = new QLineEdit(identity);
    m_password->setObjectName(QStringLiteral("Txt(2)"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(SecurityObject::LongestPassword);
    // Qt reads this number as a character code: 42 shows '*' for each typed character.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Works together with eventFilter: the menu would offer the paste command that the filter
    // blocks on the keyboard.
    m_password->setContextMenuPolicy(Qt::NoContextMenu);
    m_password->installEventFilter(this);
    auto* passwordLabel = label(QStringLiteral("密码(&P)"), identity);
    passwordLabel->setBuddy(m_password);
    chkRemberme = new CheckBox_XP(identity);
    chkRemberme->setObjectName(QStringLiteral("chkRemberme"));
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(CobUser, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(chkRemberme, 2, 1);
    fra.append(identity);
    outer->addWidget(identity);

    QWidget* period = frame(QStringLiteral("期间数设置"), 1, this);
    auto* dateRow = new QHBoxLayout(period);
    dateRow->addWidget(label(QStringLiteral("报表期间"), period));
    // The day box has no unit label of its own: the window was drawn with 年 and 月 only.
    const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"), QString()};
    for (int i = 0; i < 3; ++i) {
        auto* s = new ASpinnerBox(period);
        s->setObjectName(QStringLiteral("Spinner(%1)").arg(i));
        // Month and day may step one past their ends so that the change handler can wrap them.
        if (i == 0) {
            s->setMin(1);
            s->setMax(9999);
        } else {
            s->setMin(0);
            s->setMax(i == 1 ? 13 : 32);
        }
        // Appended before the signal is connected, because Spinner_Change reaches the box through
        // this list by its index.
        Spinner.append(s);
        dateRow->addWidget(s);
        if (!units[i].isEmpty())
            dateRow->addWidget(label(units[i], period));
        connect(s, &ASpinnerBox::Change, this, [this, i](int, int value) { Spinner_Change(i, value); });
    }
    fra.append(period);
    outer->addWidget(period);

    lblMess = new QLabel(this);
    lblMess->setObjectName(QStringLiteral("lblMess"));
    lblMess->setWordWrap(true);
    outer->addWidget(lblMess);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    XPCmdOk = new Button2(this);
    XPCmdOk->setObjectName(QStringLiteral("XPCmdOk"));
    XPCmdCancel = new Button2(this);
    XPCmdCancel->setObjectName(QStringLiteral("XPCmdCancel"));
    buttons->addWidget(XPCmdOk);
    buttons->addWidget(XPCmdCancel);
    outer->addLayout(buttons);
    connect(XPCmdOk, &Button2::Click, this, [this] { CheckLogin(); });
    connect(XPCmdCancel, &Button2::Click, this, [this] { CancelLogin(); });
}

QString frmLogin::appName() const
{
    return UserSettings::applicationName(m_system);
}

QString frmLogin::systemSetting(const QString& key, const QString& section) const
{
    return m_system ? m_system->Setting(key, section).Value() : QString();
}

QString frmLogin::text(const QString& key, const QString& defaultText) const
{
    return m_system ? m_system->GetText(key, defaultText) : defaultText;
}

QString frmLogin::setSection() const
{
    return m_system ? SetMemory::section(*m_system) : kMain;
}

// Reads LogonUser1, LogonUser2 and so on up to count and stops at the first empty one, so a gap
// would hide the names after it. CheckLogin numbers the list from 1 without gaps.
QStringList frmLogin::storedUsers(int count) const
{
    QStringList users;
    const QString section = setSection();
    for (int i = 1; i <= count; ++i) {
        const QString name = UserSettings::GetSetting(appName(), section, kLogonUser + QString::number(i));
        if (name.isEmpty())
            break;
        users.append(name);
    }
    return users;
}

// Catches exceptions because this runs inside the constructor, where one failed step would
// otherwise keep the dialog from being created. What loadSteps did before the throw stays; the
// steps after it are skipped.
void frmLogin::Form_Load()
{
    try {
        loadSteps();
    } catch (const std::exception& e) {
        StartupHooks::Log(QStringLiteral("加载数据时出错,原因:") + QString::fromUtf8(e.what()), LogLevelWarning);
    }
}

void frmLogin::loadSteps()
{
    Image1->setGeometry(rect());

    const QString name = appName();
    // Never the executable's name: the program's name, or what the language file calls the window.
    setWindowTitle(text(QStringLiteral("/login/caption"), name.isEmpty() ? QStringLiteral("用户登录") : name));
    for (QLabel* l : lblProductName_B) {
        l->setText(name);
        l->setVisible(true);
        // Names over ten characters get a smaller font: 14 characters take off (14 - 8) / 2 = 3
        // points. By default nearbyint rounds a half to the even number, so 11 and 13 characters
        // both take off 2.
        if (name.size() > 10) {
            QFont f = l->font();
            f.setPointSizeF(f.pointSizeF() - std::nearbyint((name.size() - 8) / 2.0));
            l->setFont(f);
        }
    }

    const QString background = m_system && m_system->AppSettings()
        ? trimSpaces(m_system->AppSettings()->Item(QStringLiteral("background.login")).toString())
        : QString();
    if (!background.isEmpty()) {
        const QString file = StartupHooks::ExpandPath(background, false);
        // The name labels give way to the picture only when the file exists; otherwise they stay
        // as the heading.
        if (QFileInfo(file).isFile()) {
            Image1->setPixmap(QPixmap(file));
            for (QLabel* l : lblProductName_B)
                l->setVisible(false);
        }
    }

    const QString section = setSection();
    // Only "0" or "false" withdraws the offer to remember the password; an empty setting leaves it
    // on. When withdrawn, the hidden box holds 0, so the next successful sign-in also clears the
    // stored password.
    const QString remember = trimSpaces(systemSetting(kRemember, QStringLiteral("su"))).toLower();
    if (remember != QLatin1String("0") && remember != QLatin1String("false")) {
        chkRemberme->setCaption(text(QStringLiteral("/login/remember"), QStringLiteral("保存密码")));
        chkRemberme->setVisible(true);
        chkRemberme->setValue(UserSettings::GetNumber(name, section, kRemember) != 0 ? 1 : 0);
        const QString scrambled = UserSettings::GetSetting(name, section, kRememberedPassword);
        // The password box is filled only with the tick set, a stored text and a key from
        // Scrambler::userKey(); if one is lacking, it stays empty.
        if (chkRemberme->Value() && !scrambled.isEmpty()) {
            const QString key = Scrambler::userKey();
            if (!key.isEmpty())
                m_password->setText(m_scrambler.Unscramble(scrambled, key));
        }
    } else {
        chkRemberme->setValue(0);
        chkRemberme->setVisible(false);
    }

    const QDate today = QDate::currentDate();
    Spinner[0]->setValue(today.year());
    Spinner[1]->setValue(today.month());
    Spinner[2]->setValue(today.day());

    fillUserBox(LeadingNumber(systemSetting(QStringLiteral("loginuserstyle"), QStringLiteral("system"))));
    // The first entry is just the starting choice. A stored last user replaces it, so that step
    // has to come second.
    if (CobUser->ListCount() > 0)
        CobUser->setListIndex(0);
    if (const auto last = UserSettings::find(name, section, kLogonUser))
        CobUser->setText(*last);

    XPCmdOk->setCaption(text(QStringLiteral("/login/cmdok"), QStringLiteral("确定(&D)")));
    XPCmdCancel->setCaption(text(QStringLiteral("/login/cmdcancel"), QStringLiteral("取消(&C)")));
    lblMess->setText(text(QStringLiteral("/login/hint"), defaultHint()));

    StartupHooks::Log(QStringLiteral("正在执行登录前的插件..."), LogLevelInformation);
    // Appends the text returned by the plug-ins to the hint, which must therefore be set first.
    lblMess->setText(lblMess->text() + u' ' + StartupHooks::sfDoPlugUI(301));
}

// Style 1 gives a free entry box without names. Style 2 lists the names remembered from earlier
// sign-ins, at most loginusercount of them. Any other number lists the users from UserDirectory.
void frmLogin::fillUserBox(int style)
{
    if (style == 1) {
        CobUser->setStyle(XPCombo::FreeEntry);
        return;
    }
    CobUser->setStyle(XPCombo::DropDownCombo);
    if (style == 2) {
        const int count = LeadingNumber(systemSetting(QStringLiteral("loginusercount"), QStringLiteral("su")));
        for (const QString& user : storedUsers(count))
            CobUser->AddItem(user);
        return;
    }
    const UserList users = UserDirectory(m_system ? m_system->Database() : nullptr).Users();
    // UserList is counted from 1, so the loop includes Count() itself.
    for (int i = 1; i <= users.Count(); ++i)
        CobUser->AddItem(users.Item(i).UserName);
}

void frmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The layout may settle the window's size only when it is shown, after loadSteps measured it,
    // so the picture is fitted again.
    Image1->setGeometry(rect());
    Form_Activate();
}

// Puts the focus on what is still to be typed: the user name when it is blank, otherwise the
// password.
void frmLogin::Form_Activate()
{
    if (CobUser->Text().isEmpty())
        CobUser->setFocus();
    else
        m_password->setFocus();
}

// Wraps month and day at their ends: month 13 becomes 1 and 0 becomes 12, day 32 becomes 1 and 0
// becomes 31. The new value is in range, so a Change raised by setValue finds nothing more to do.
// The day is not matched to the month, so 31 February can stand here until CheckLogin refuses it.
void frmLogin::Spinner_Change(int index, int value)
{
    if (index == 1) {
        if (value > 12)
            Spinner[1]->setValue(1);
        else if (value < 1)
            Spinner[1]->setValue(12);
    } else if (index == 2) {
        if (value > 31)
            Spinner[2]->setValue(1);
        else if (value < 1)
            Spinner[2]->setValue(31);
    }
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // matches() compares with the platform's own bindings, so a second shortcut for the same
        // command is caught too. Returning true swallows the key.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The focus moves on first because CheckLogin may set it again: after a refused
            // password it returns to this box. Swallowing Enter keeps the dialog from acting on
            // the same key as well.
            focusNextChild();
            CheckLogin();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The order matters. Entries are tested before the security object is touched, AppInfo is filled
// before the plug-ins are asked, and settings are written after the last possible refusal, so a
// failed attempt leaves the remembered user and password as they were. Each early return keeps the
// dialog open for another try.
void frmLogin::CheckLogin()
{
    const int year = Spinner[0]->Value();
    const int month = Spinner[1]->Value();
    const int day = Spinner[2]->Value();
    const QString dateText = QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day);
    // QDate refuses days that the month lacks: 2023-2-29 is invalid, 2024-2-29 is valid.
    const QDate date(year, month, day);
    if (!date.isValid()) {
        StartupHooks::Log(QStringLiteral("操作日期") + dateText + QStringLiteral("不正确,请重新选择"), LogLevelWarning);
        return;
    }
    const QString userText = CobUser->Text();
    if (userText.isEmpty()) {
        StartupHooks::Log(QStringLiteral("用户名不能为空，请重试!"), LogLevelWarning);
        CobUser->setFocus();
        return;
    }
    if (!m_security)
        return;

    // Login() is given just the password, so the user name must be set beforehand.
    m_security->setUserName(trimSpaces(userText));
    if (!m_security->Login(trimSpaces(m_password->text()))) {
        const QString reason = m_security->LastError() ? m_security->LastError()->Description() : QString();
        if (!reason.isEmpty())
            StartupHooks::Log(reason, LogLevelWarning);
        else
            StartupHooks::Log(QStringLiteral("无效的密码或者用户名") + trimSpaces(userText) + QStringLiteral(" ，请重试!"),
                              LogLevelWarning);
        m_password->setFocus();
        m_password->selectAll();
        return;
    }

    if (m_system && m_system->AppInfo()) {
        AppInfo* info = m_system->AppInfo();
        // The date is the one chosen in the boxes, while the time is the database server's, or
        // this computer's when there is no database.
        info->setLoginDate(date);
        info->setLoginTime(m_system->Database() ? m_system->Database()->ServerTime() : QDateTime::currentDateTime());
        info->setUserID(m_security->UserID());
        info->setUserName(m_security->UserName());
    }

    // Any text other than blanks is taken as a reason to refuse the sign-in.
    const QString veto = trimSpaces(StartupHooks::sfDoPlugUI(302));
    if (!veto.isEmpty()) {
        // A vetoed sign-in must not count as one, whatever the user does with the window next.
        m_security->Logout();
        DialogService::MsgBox(veto, DialogService::Critical, QStringLiteral("登录检查"));
        return;
    }

    const QString name = appName();
    const QString section = setSection();
    UserSettings::SaveSetting(name, section, kLogonUser, userText);
    if (LeadingNumber(systemSetting(QStringLiteral("loginuserstyle"), QStringLiteral("system"))) == 2) {
        const int count = LeadingNumber(systemSetting(QStringLiteral("loginusercount"), QStringLiteral("su")));
        // The current user moves to the front and the oldest names drop off: with a count of 2,
        // stored a and b and new user c, LogonUser1 becomes c and LogonUser2 becomes a.
        const QStringList users = RememberedUsers(storedUsers(count), userText, count);
        for (int i = 0; i < users.size(); ++i)
            UserSettings::SaveSetting(name, section, kLogonUser + QString::number(i + 1), users.at(i));
    }
    const bool remember = chkRemberme->Value() != 0;
    UserSettings::SaveSetting(name, section, kRemember, remember ? QStringLiteral("1") : QStringLiteral("0"));
    const QString password = m_password->text();
    // Without the tick, a password or a key, empty text is written below, which wipes a password
    // stored earlier. The password is kept as typed, since the next sign-in trims it again.
    const QString key = remember && !password.isEmpty() ? Scrambler::userKey() : QString();
    UserSettings::SaveSetting(name, section, kRememberedPassword,
                              key.isEmpty() ? QString() : m_scrambler.Scramble(password, key));
    accept();
}

// Keeps the remembered password in step with a changed one; otherwise the next start would fill in
// the old one. It acts only when the user is the last one signed in, remembering is on and a
// password is already stored, so it does not begin storing one by itself. An empty new password or
// a missing key clears the stored text.
void frmLogin::PasswordChanged(SystemObject* system, const QString& user, const QString& password)
{
    if (!system)
        return;
    const QString name = UserSettings::applicationName(system);
    const QString section = SetMemory::section(*system);
    // The sign-in keeps the user as typed and signs in with it trimmed.
    if (trimSpaces(UserSettings::GetSetting(name, section, kLogonUser)) != trimSpaces(user)
        || UserSettings::GetNumber(name, section, kRemember) == 0
        || UserSettings::GetSetting(name, section, kRememberedPassword).isEmpty())
        return;
    const QString key = password.isEmpty() ? QString() : Scrambler::userKey();
    UserSettings::SaveSetting(name, section, kRememberedPassword,
                              key.isEmpty() ? QString() : Scrambler().Scramble(password, key));
}

QStringList frmLogin::RememberedUsers(const QStringList& stored, const QString& user, int count)
{
    // Kept as the bracketed text list it has always been, so that existing lists carry over
    // unchanged; names holding brackets or commas are not protected.
    QString joined;
    for (const QString& name : stored)
        joined += u'[' + name + QStringLiteral("],");
    // The brackets are part of the search, so user "an" is not found inside "[anna]". With a and b
    // stored and b signing in, "[a],[b]," becomes "[a],,", then "[a],", and "[b]," goes in front,
    // giving b, a. Removing the first name leaves a leading comma instead, which is cut off.
    const QString mine = u'[' + user + u']';
    if (joined.contains(mine)) {
        joined.replace(mine, QString());
        joined.replace(QStringLiteral(",,"), QStringLiteral(","));
        if (joined.startsWith(u','))
            joined.remove(0, 1);
    }
    const QStringList items = (mine + u',' + joined).split(u',');
    QStringList result;
    // The text ends in a comma, so the split yields an empty last item, which size() - 1 leaves
    // out. mid() drops the brackets: "[b]" has 3 characters, of which 1 is taken from position 1.
    for (int i = 0; i < items.size() - 1 && i < count; ++i)
        result.append(items.at(i).mid(1, items.at(i).size() - 2));
    return result;
}

void frmLogin::CancelLogin()
{
    if (m_security) {
        // Cleared even when nobody is signed in, because CheckLogin sets the name before trying
        // and a failed attempt leaves it behind.
        m_security->setUserName(QString());
        if (m_security->LoggedIn())
            m_security->Logout();
    }
    // Named with its class on purpose: a plain reject() would come back here through the override
    // and recurse without end.
    QDialog::reject();
}

// QDialog calls this for Esc and for the window's close box, so both also log out.
void frmLogin::reject()
{
    CancelLogin();
}

#include "moc_frmLogin.cpp"
