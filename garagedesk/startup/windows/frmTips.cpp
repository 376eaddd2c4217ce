/*
 * Shows tips from a text file one at a time and keeps the position and the "do not show" choice in
 * the user settings. The constructor builds the controls, then restores both values, reads the
 * file and sets the link targets. m_tipIndex counts from 1, so the list is read at m_tipIndex - 1,
 * and the index has to be brought into range before showTip() is called. Closing by any result
 * goes through done(), which writes the settings back.
 */
#include "frmTips.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "Button2.h"
#include "CheckBox_XP.h"
#include "DialogService.h"
#include "RegEditText.h"
#include "Shell.h"
#include "SystemObject.h"
#include "UserSettings.h"
#include "bCommon.h"
#include "dLinkLabel.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString kSettings = QStringLiteral("settings");

// Accepts a line whose first character other than a space is not an apostrophe. Empty lines, lines
// of spaces and "  ' note" are dropped; a tab is not skipped, so a line holding only a tab counts
// as a tip.
bool isTipLine(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i) == u' ')
        ++i;
    return i < line.size() && line.at(i) != u'\'';
}

} // namespace

frmTips::frmTips(SystemObject* system, QWidget* parent) : QDialog(parent), m_system(system)
{
    setObjectName(QStringLiteral("frmTips"));
    setWindowTitle(QStringLiteral("提示"));
    buildControls();
    Form_Load();
}

void frmTips::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("你知道吗？"), this));
    txtTips = new QTextEdit(this);
    txtTips->setObjectName(QStringLiteral("txtTips"));
    txtTips->setReadOnly(true);
    outer->addWidget(txtTips);

    auto* links = new QHBoxLayout;
    dLinkLabel3 = new dLinkLabel(this);
    dLinkLabel3->setObjectName(QStringLiteral("dLinkLabel3"));
    dLinkLabel4 = new dLinkLabel(this);
    dLinkLabel4->setObjectName(QStringLiteral("dLinkLabel4"));
    links->addWidget(dLinkLabel3);
    links->addWidget(dLinkLabel4);
    links->addStretch();
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    links->addWidget(lblCount);
    outer->addLayout(links);
    // The address is read at the click, not here, because Form_Load sets it only after these
    // connections are made. A link without an address does nothing.
    for (dLinkLabel* link : {dLinkLabel3, dLinkLabel4})
        connect(link, &dLinkLabel::Click, this, [link] {
            if (!link->Url().isEmpty())
                Shell::open(link->Url());
        });

    auto* bottom = new QHBoxLayout;
    chkNoTip = new CheckBox_XP(this);
    chkNoTip->setObjectName(QStringLiteral("chkNoTip"));
    chkNoTip->setCaption(QStringLiteral("不再显示此窗口"));
    bottom->addWidget(chkNoTip);
    bottom->addStretch();
    const QString captions[2] = {QStringLiteral("下一提示(&N)"), QStringLiteral("关闭(&X)")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new Button2(this);
        b->setObjectName(QStringLiteral("btn(%1)").arg(i));
        b->setCaption(captions[i]);
        btn.append(b);
        bottom->addWidget(b);
        connect(b, &Button2::Click, this, [this, i] { btn_Click(i); });
    }
    outer->addLayout(bottom);
}

QString frmTips::appName() const
{
    return UserSettings::applicationName(m_system);
}

void frmTips::Form_Load()
{
    try {
        txtTips->setFrameShape(QFrame::NoFrame);
        const QString name = appName();
        m_tipIndex = LeadingNumber(UserSettings::GetSetting(name, kSettings, QStringLiteral("tipindex"), QStringLiteral("1")));
        chkNoTip->setValue(LeadingNumber(UserSettings::GetSetting(name, kSettings, QStringLiteral("tipsshow"), QStringLiteral("0"))));

        const QString folder = m_system && m_system->AppInfo() ? m_system->AppInfo()->AppPath() : QString();
        LoadTips(folder + QStringLiteral("/Tips.txt"));
        // The file may have become shorter since the index was saved: a stored 7 with 5 tips
        // starts again at 1. With no tips at all a positive index also falls back to 1, and
        // closing then saves that 1.
        if (m_tipIndex > m_tips.size())
            m_tipIndex = 1;
        if (m_tips.isEmpty()) {
            txtTips->clear();
            lblCount->clear();
        } else {
            // A stored index below 1 ends the loading in the message box below, so the link
            // targets are not set either. After a stored 0, the next-tip button moves on to tip 1.
            if (m_tipIndex < 1)
                throw std::out_of_range("下标越界");
            showTip();
        }

        const QString webHome = m_system && m_system->AppSettings()
            ? m_system->AppSettings()->Item(QStringLiteral("application.webhome")).toString()
            : QString();
        const auto target = [&](const QString& key) {
            return m_system ? m_system->GetText(key, QString()) : QString();
        };
        // The language text decides the address first, and the configured home page stands in when
        // that text is empty. The second link follows the same rule.
        const QString web = target(QStringLiteral("/frmtips/web"));
        if (!web.isEmpty())
            dLinkLabel3->setUrl(web);
        else if (!webHome.isEmpty())
            dLinkLabel3->setUrl(webHome);
        const QString bbs = target(QStringLiteral("/frmtips/bbs"));
        if (!bbs.isEmpty())
            dLinkLabel4->setUrl(bbs);
        else if (!webHome.isEmpty())
            dLinkLabel4->setUrl(webHome);
    } catch (const std::exception& e) {
        DialogService::MsgBox(QStringLiteral("加载时错误，原因：") + QString::fromUtf8(e.what()), DialogService::Exclamation);
    }
}

void frmTips::LoadTips(const QString& Path)
{
    // Cleared before the file is opened, so a failed open leaves no old tips behind. The index is
    // not adjusted here; the caller must do that.
    m_tips.clear();
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Tips files written on the old systems are in the GB18030 code page.
    const QString content = RegEditText::decode(file.readAll());
    QStringList lines = content.split(u'\n');
    for (QString& line : lines) {
        // The carriage return must go before the test: it is not a space, so a blank line ending
        // in CR LF would otherwise count as a tip.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (isTipLine(line))
            m_tips.append(line);
    }
}

void frmTips::showTip()
{
    // Needs an index from 1 to the number of tips. A tip takes one line in the file, so its line
    // breaks are written there as a backslash and an n, and turned into real ones here.
    txtTips->setPlainText(QString(m_tips.at(m_tipIndex - 1)).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    lblCount->setText(QStringLiteral("%1/%2").arg(m_tipIndex).arg(m_tips.size()));
}

void frmTips::btn_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    ++m_tipIndex;
    // After the last tip the first one follows. An empty list also gives 1 here, and the check
    // below then shows 0 and no count.
    if (m_tipIndex > m_tips.size())
        m_tipIndex = 1;
    if (!m_tips.isEmpty() && m_tipIndex >= 1) {
        showTip();
    } else {
        txtTips->setPlainText(QStringLiteral("0"));
        lblCount->clear();
    }
}

void frmTips::done(int result)
{
    // The settings are written on the first call only. The tips are dropped as well and only the
    // constructor loads them, so showing tips again takes a new window.
    if (!m_unloaded) {
        m_unloaded = true;
        const QString name = appName();
        UserSettings::SaveSetting(name, kSettings, QStringLiteral("tipsshow"), QString::number(chkNoTip->Value()));
        UserSettings::SaveSetting(name, kSettings, QStringLiteral("tipindex"), QString::number(m_tipIndex));
        m_tips.clear();
    }
    QDialog::done(result);
}

#include "moc_frmTips.cpp"
