/*
 * Builds a frameless splash window and fills it from the settings, the language texts, the program
 * version and the system account. Everything is loaded in the constructor, controls first, so the
 * window is complete before it is shown. Without a SystemObject the texts fall back to their
 * defaults and the settings read as empty. The window does not start its own timer: the caller
 * starts Timer1, and its first tick closes the window.
 */
#include "frmSplash.h"

#include "AppSettings.h"
#include "ProgramFile.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "bTransForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <QVersionNumber>

#include <algorithm>
#include <cmath>

#include <pwd.h>
#include <unistd.h>

frmSplash::frmSplash(SystemObject* system, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_system(system)
{
    setObjectName(QStringLiteral("frmSplash"));
    buildControls();
    Form_Load();
}

void frmSplash::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->lower();
    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    // Hidden until Form_Load finds a picture file; a hidden widget takes no room in the layout.
    Img->setVisible(false);
    outer->addWidget(Img);
    // The three name labels are one caption: a shadow below and to the right, a light edge above
    // and to the left, and the name itself on top, so that the name reads once.
    auto* names = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QStringLiteral("应用程序名"), this);
        l->setObjectName(QStringLiteral("lblProductName_B(%1)").arg(i));
        lblProductName_B.append(l);
        names->addWidget(l, 0, 0);
    }
    lblProductName_B[0]->setForegroundRole(QPalette::Mid);
    // The margins shift the left-aligned text: it starts at x = 2 for the shadow, 0 for the light
    // edge and 1 for the name, so each copy lies one pixel to either side of the name.
    lblProductName_B[0]->setContentsMargins(2, 2, 0, 0);
    lblProductName_B[1]->setForegroundRole(QPalette::Light);
    lblProductName_B[1]->setContentsMargins(0, 0, 2, 2);
    lblProductName_B[2]->setContentsMargins(1, 1, 1, 1);
    lblProductName_B[2]->raise();
    outer->addLayout(names);
    // Each label joins the layout as it is made, so the order of the calls below is the order on
    // screen.
    auto make = [&](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        outer->addWidget(l);
        return l;
    };
    lblVersion = make("lblVersion", QStringLiteral("版本"));
    lblCopyright = make("lblCopyright", QString());
    lblLicenseTo = make("lblLicenseTo", QStringLiteral("使用权属于："));
    lblWarning = make("lblWarning", QStringLiteral("警告:"));
    lblPlatform = make("lblPlatform", QString());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

QString frmSplash::text(const QString& key, const QString& defaultText) const
{
    return m_system ? m_system->GetText(key, defaultText) : defaultText;
}

QString frmSplash::setting(const QString& key) const
{
    return m_system && m_system->AppSettings() ? m_system->AppSettings()->Item(key).toString() : QString();
}

QString frmSplash::currentUserName()
{
    // getpwuid returns null when the user id has no entry, and its result lives in storage that a
    // later call may overwrite, so the name is copied into a QString at once.
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

double frmSplash::nameFontSize(int length)
{
    if (length <= 8)
        return 21.75;
    if (length <= 12)
        return 16.75;
    if (length <= 16)
        return 14.75;
    return 12.75;
}

// Uses the same length limits as nameFontSize, and the two must change together: a 10-character
// name gets 16.75 points and a height of 23, while a 17-character one gets 12.75 points and 18.
int frmSplash::nameLabelHeight(int length)
{
    if (length <= 8)
        return 29;
    if (length <= 12)
        return 23;
    if (length <= 16)
        return 20;
    return 18;
}

void frmSplash::Form_Load()
{
    Timer1->stop();

    const QString picture = setting(QStringLiteral("background.splash")).trimmed();
    if (!picture.isEmpty()) {
        const QString file = StartupHooks::ExpandPath(picture, false);
        if (QFileInfo(file).isFile()) {
            Img->setPixmap(QPixmap(file));
            Img->setVisible(true);
        }
    }

    const QString user = currentUserName();
    // An unknown user clears the whole line, including the caption set in buildControls, so no
    // label is left without a name.
    lblLicenseTo->setText(user.isEmpty() ? QString() : text(QStringLiteral("/splash/user"), QStringLiteral("使用权属于: ")) + user);
    lblCopyright->setText(text(QStringLiteral("/splash/right"), QStringLiteral("版权所有:"))
                          + text(QStringLiteral("/main/copyright"), setting(QStringLiteral("application.developer"))));
    const QVersionNumber version = ProgramFile::version();
    // Only the first two parts are shown: 3.2.7 appears as 3.2.
    lblVersion->setText(text(QStringLiteral("/splash/version"), QStringLiteral("版本 "))
                        + QStringLiteral("%1.%2").arg(version.majorVersion()).arg(version.minorVersion()));

    const QVariant alpha = m_system && m_system->AppSettings()
        ? m_system->AppSettings()->node({QStringLiteral("settings"), QStringLiteral("splashalpha")})
        : QVariant();
    // Without a configured value the translucency is left alone. Clamping comes before the
    // conversion to int, since converting a double outside int's range is undefined: 180.4 gives
    // 180, 300 gives 255, and -5 or text that is no number gives 0.
    if (!alpha.isNull()) {
        bool isNumber = false;
        const double number = alpha.toString().trimmed().toDouble(&isNumber);
        // A value past a byte's range is taken as the largest byte, which is opaque anyway.
        int percent = isNumber ? int(std::clamp(std::nearbyint(number), 0.0, 255.0)) : 0;
        SetTranslucency(this, percent);
    }

    const QString name = setting(QStringLiteral("application.appname"));
    // All three copies need the same text, font and height, or the shadow and the light edge would
    // no longer line up with the name.
    for (QLabel* l : lblProductName_B) {
        l->setText(name);
        QFont f = l->font();
        f.setPointSizeF(nameFontSize(int(name.size())));
        l->setFont(f);
        l->setFixedHeight(nameLabelHeight(int(name.size())));
    }
}

void frmSplash::Timer1_Timer()
{
    // A QTimer repeats by default, so it is stopped before closing to keep it from ticking on
    // behind a closed window.
    Timer1->stop();
    close();
}

#include "moc_frmSplash.cpp"
