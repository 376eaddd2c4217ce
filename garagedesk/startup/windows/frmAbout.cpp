/*
 * Builds the about window and fills its lines while it is being constructed. Captions come from
 * text(), which looks up a key in the SystemObject and falls back to a built-in wording, and
 * values from setting(), which reads AppSettings; both accept a null SystemObject. The program
 * folder passes through CompactPath to fit its line, and databaseLines() asks the database and the
 * XML parser for their versions. The two links and the system information button act later, on a
 * click.
 */
#include "frmAbout.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "ProgramFile.h"
#include "Shell.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "UserSettings.h"
#include "XmlHelper.h"
#include "dLinkLabel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QVBoxLayout>
#include <QVersionNumber>

#include <algorithm>
#include <cmath>

frmAbout::frmAbout(SystemObject* system, QWidget* parent) : QDialog(parent), m_system(system)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    // The controls must exist first: Form_Load writes through their pointers without testing them.
    buildControls();
    Form_Load();
}

void frmAbout::buildControls()
{
    auto* grid = new QGridLayout(this);
    ImgLogo = new QLabel(this);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    grid->addWidget(ImgLogo, 0, 0, 2, 1);
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblTitle(%1)").arg(i));
        lblTitle.append(l);
    }
    grid->addWidget(lblTitle[0], 0, 1);
    // The second title sits under the first as its shadow.
    grid->addWidget(lblTitle[1], 0, 1);
    lblTitle[1]->lower();

    auto make = [&](const char* name, const QString& caption, int row) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        grid->addWidget(l, row, 1);
        return l;
    };
    lblVersion = make("lblVersion", QString(), 1);
    // Stays hidden: it lends its fixed 360 pixels as the width limit and holds the shortened text
    // that dlnkPath, in the same cell, displays. The asterisks remain when the path cannot be made
    // to fit.
    lblPath = make("lblPath", QStringLiteral("***********"), 2);
    lblPath->setWordWrap(false);
    lblPath->setFixedWidth(360);
    lblPath->setVisible(false);
    dlnkPath = new dLinkLabel(this);
    dlnkPath->setObjectName(QStringLiteral("dlnkPath"));
    grid->addWidget(dlnkPath, 2, 1);
    dlnkWeb = new dLinkLabel(this);
    dlnkWeb->setObjectName(QStringLiteral("dlnkWeb"));
    grid->addWidget(dlnkWeb, 3, 1);
    lblProduct = make("lblProduct", QString(), 4);
    lblDescription = make("lblDescription", QString(), 5);
    lblDisclaimer = make("lblDisclaimer", QString(), 6);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    grid->addWidget(Image1, 7, 0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdInfo = new Button2(this);
    cmdInfo->setObjectName(QStringLiteral("cmdInfo"));
    cmdInfo->setCaption(QStringLiteral("系统信息(&I)"));
    CmdOK = new Button2(this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setCaption(QStringLiteral("关闭(&C)"));
    buttons->addWidget(cmdInfo);
    buttons->addWidget(CmdOK);
    grid->addLayout(buttons, 8, 0, 1, 2);

    connect(CmdOK, &Button2::Click, this, [this] { accept(); });
    connect(cmdInfo, &Button2::Click, this, [this] { StartSysInfo(); });
    // The address is read at the click rather than captured here, because Form_Load sets it after
    // this connection is made. An empty one does nothing.
    for (dLinkLabel* link : {dlnkPath, dlnkWeb})
        connect(link, &dLinkLabel::Click, this, [this, link] {
            if (!link->Url().isEmpty())
                OpenURL(link->Url());
        });
}

QString frmAbout::text(const QString& key, const QString& defaultText) const
{
    return m_system ? m_system->GetText(key, defaultText) : defaultText;
}

QString frmAbout::setting(const QString& key) const
{
    return m_system && m_system->AppSettings() ? m_system->AppSettings()->Item(key).toString() : QString();
}

void frmAbout::Form_Load()
{
    // QVersionNumber gives 0 for a missing part, so a version of 2.5 reads 2.5.0.
    const QVersionNumber version = ProgramFile::version();
    lblVersion->setText(text(QStringLiteral("/frmabout/version"), QStringLiteral("版本")) + u':'
                        + QStringLiteral("%1.%2.%3").arg(version.majorVersion()).arg(version.minorVersion()).arg(version.microVersion())
                        + QStringLiteral(" 标准版"));

    const QString appName = setting(QStringLiteral("application.appname"));
    const QString installed = UserSettings::GetSetting(appName, QStringLiteral("main"), QStringLiteral("ISVERSION"));
    if (!installed.isEmpty()) {
        StartupHooks::Log(QStringLiteral("安装版本：") + installed, LogLevelInformation);
        lblVersion->setText(lblVersion->text() + u' ' + text(QStringLiteral("/frmabout/isversion"), QStringLiteral("安装版本:"))
                            + u' ' + installed);
    }

    const QString folder = m_system && m_system->AppInfo() ? m_system->AppInfo()->AppPath() : QString();
    lblPath->setToolTip(folder);
    bool fits = false;
    // The caption is shortened together with the folder. The default caption has no '/', so it
    // becomes part of the first segment, which CompactPath leaves whole when there are three
    // segments or more.
    const QString shortened = CompactPath(text(QStringLiteral("/frmabout/runpath"), QStringLiteral("安装目录:")) + folder,
                                          lblPath->width(), &fits);
    if (fits)
        lblPath->setText(shortened);
    dlnkPath->setCaption(lblPath->text());
    // The link keeps the full folder, whatever the caption lost.
    dlnkPath->setUrl(folder);

    const QString webHome = setting(QStringLiteral("application.webhome"));
    // A text found under this key replaces the address as well as the wording.
    dlnkWeb->setCaption(text(QStringLiteral("/frmabout/web"), QStringLiteral("升级网站:") + webHome));
    dlnkWeb->setUrl(text(QStringLiteral("/frmabout/weburl"), webHome));

    const QString title = text(QStringLiteral("/frmabout/title"), appName);
    // Half a point less for each character beyond eight, rounded: 14 characters take off 3 points,
    // while 4 characters give -2 and so enlarge the title. The floor of 1.0 below keeps a long
    // name from asking for a zero or negative size, which Qt does not accept.
    const double shrink = std::nearbyint((appName.size() - 8) / 2.0);
    for (QLabel* l : lblTitle) {
        l->setText(title);
        QFont f = l->font();
        f.setPointSizeF(std::max(1.0, f.pointSizeF() - shrink));
        l->setFont(f);
    }

    lblProduct->setText(text(QStringLiteral("/frmabout/program"), QStringLiteral("程序制作")) + QStringLiteral("：")
                        + text(QStringLiteral("/main/copyright"), setting(QStringLiteral("application.developer"))));

    lblDescription->setText(text(QStringLiteral("/filedescription"), ProgramFile::description())
                            + databaseLines());

    lblDisclaimer->setText(text(QStringLiteral("/main/legalcopyright"), QString()) + u' '
                           + setting(QStringLiteral("application.caption")));

    const QString logo = StartupHooks::ExpandPath(text(QStringLiteral("/logo"), QString()), false);
    if (!logo.isEmpty() && QFileInfo(logo).isFile()) {
        ImgLogo->setPixmap(QPixmap(logo));
    } else if (!lblProduct->text().contains(QStringLiteral("Veltra"))) {
        // With no logo file and without the tested name in the product line, the logo column is
        // given up: both titles move to column 0 and span the two columns, still with the shadow
        // beneath.
        ImgLogo->setVisible(false);
        auto* grid = static_cast<QGridLayout*>(layout());
        for (QLabel* l : lblTitle) {
            grid->removeWidget(l);
            grid->addWidget(l, 0, 0, 1, 2);
        }
        lblTitle[1]->lower();
    }

    CmdOK->setCaption(text(QStringLiteral("/frmabout/cmdok"), CmdOK->Caption()));
    cmdInfo->setCaption(text(QStringLiteral("/frmabout/cmdsysteminfo"), cmdInfo->Caption()));
}

// Every line starts with a break because the result is appended to the description. A missing
// database drops the schema line and a null answer leaves its number blank; the parser line does
// not depend on either.
QString frmAbout::databaseLines() const
{
    QString lines;
    Database* db = m_system ? m_system->Database() : nullptr;
    if (db) {
        // Descending order with a limit of one row picks the version with the highest upgradeid.
        // The limit clause comes from the dialect because its syntax differs between databases.
        const QVariant scheme = db->Command(QStringLiteral("SELECT version FROM xt_upgrade ORDER BY upgradeid DESC")
                                            + db->dialect().limit(1))
                                    .Scalar();
        lines += QStringLiteral("\r\ndbscheme ver：") + (scheme.isNull() ? QString() : scheme.toString());
    }
    XmlHelper xml;
    xml.Initialize(99);
    lines += QStringLiteral("\r\n xml   parser：") + QString::number(double(xml.ParserVersion()), 'f', 1);
    return lines + QStringLiteral("\r\n");
}

int frmAbout::OpenURL(const QString& address)
{
    // Above 32 has always meant the shell took the address.
    return Shell::open(address) ? 42 : 31;
}

void frmAbout::StartSysInfo()
{
    // The setting is passed whole as the program, with no arguments: a path containing blanks
    // needs no quotes, but switches after it would be taken as part of the file name. A failed
    // start falls through to the message.
    const QString program = setting(sysInfoSettingName()).trimmed();
    if (!program.isEmpty() && QProcess::startDetached(program, {}))
        return;
    DialogService::MsgBox(QStringLiteral("此时系统信息不可用"), DialogService::OKOnly);
}

// Starts at the folder before the last name and moves toward the front, cutting one name at a time
// until the joined path fits. "Docs" becomes "Do..", then "D..", then "..", and the next name is
// taken. After segment 1 comes the last name; with just two segments the first is cut and the last
// stays untouched. Text without a '/' gives an empty result even if it is short.
QString frmAbout::CompactPath(const QString& path, int maxWidth, bool* ok) const
{
    if (ok)
        *ok = false;
    QStringList parts = path.split(u'/');
    if (parts.size() < 2)
        return QString();
    const QFontMetrics metrics(font());
    const qsizetype last = parts.size() - 1;
    qsizetype current = last - 1;
    bool lastReversed = false;
    // Undoes the reversal on a copy, so that parts keeps the last name turned round for further
    // cutting.
    auto joined = [&] {
        QStringList shown = parts;
        if (lastReversed)
            std::reverse(shown[last].begin(), shown[last].end());
        return shown.join(u'/');
    };
    for (;;) {
        const QString candidate = joined();
        if (metrics.horizontalAdvance(candidate) <= maxWidth) {
            if (ok)
                *ok = true;
            return candidate;
        }
        QString& part = parts[current];
        if (part.endsWith(u'.')) {
            // The step below takes off the two dots and one letter and puts the dots back, so each
            // pass loses one letter. Fewer than three characters cannot be cut this way, which
            // ends the attempt.
            if (part.size() < 3)
                return QString();
            part = part.left(part.size() - 3) + QStringLiteral("..");
        } else {
            if (part.size() < 2)
                return QString();
            part = part.left(part.size() - 2) + QStringLiteral("..");
        }
        if (part.startsWith(u'.')) {
            if (current == 1 && !lastReversed) {
                current = last;
                // Turned round, the last name can be cut at its end like the others and still lose
                // letters from its front: "setup" is held as "putes", cut to "put..", and shown as
                // "..tup".
                std::reverse(parts[last].begin(), parts[last].end());
                lastReversed = true;
            } else if (current == last || current == 0) {
                return QString();
            } else {
                --current;
            }
        }
    }
}

#include "moc_frmAbout.cpp"
