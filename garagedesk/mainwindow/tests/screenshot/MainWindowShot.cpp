// Runs the real start-up on an account set, signs in without the sign-in window and saves a
// picture of the main window once it is up:
//   gd_mainwindow_shot <program file> <config file> <user> <password file> <picture.png> [lock]
// With "lock" the picture shows the screen lock.
#include "AppInfo.h"
#include "MainWindowStartup.h"
#include "SecurityObject.h"
#include "SystemObject.h"
#include "bMain.h"
#include "frmMain.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 6)
        return 2;
    QFile passwordFile(args[4]);
    if (!passwordFile.open(QIODevice::ReadOnly))
        return 2;
    const QString password = QString::fromUtf8(passwordFile.readLine()).trimmed();
    const QString user = args[3];
    const QString picture = args[5];

    installMainWindow();
    StartupWindows& windows = startupWindows();
    windows.signIn = [user, password] {
        gSecurity->setUserName(user);
        if (!gSecurity->Login(password))
            return;
        gSystem->AppInfo()->setUserID(gSecurity->UserID());
        gSystem->AppInfo()->setUserName(gSecurity->UserName());
        gSystem->AppInfo()->setLoginDate(QDate::currentDate());
    };
    windows.showSplash = [] {};
    windows.closeSplash = [](int) {};
    if (!Main({args[1], QStringLiteral("cfg=") + args[2]}))
        return 1;
    int result = 1;
    const bool lock = args.value(6) == QLatin1String("lock");
    QTimer::singleShot(2000, [&result, picture, lock] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* main = qobject_cast<frmMain*>(window);
            if (!main || !main->isVisible())
                continue;
            if (lock)
                main->ImgBtn_Click(1);
            result = main->grab().save(picture) ? 0 : 1;
        }
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    QApplication::exec();
    ShutDown();
    return result;
}
