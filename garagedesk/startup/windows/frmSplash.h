#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QTimer;
class SystemObject;

// Shown between sign-in and the main window. The start-up enables Timer1, shows the window, sets
// the timer to the configured splash time and lets the first tick close it.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(SystemObject* system, QWidget* parent = nullptr);

    QTimer* Timer1 = nullptr;

    // The name of the person whose account runs the program, from the system's account database.
    static QString currentUserName();
    // Point size and label height of the application name for a name of that many characters.
    static double nameFontSize(int length);
    static int nameLabelHeight(int length);

private:
    void buildControls();
    void Form_Load();
    void Timer1_Timer();
    QString text(const QString& key, const QString& defaultText) const;
    QString setting(const QString& key) const;

    SystemObject* m_system = nullptr;

    QLabel* Image1 = nullptr;
    QLabel* Img = nullptr;
    QList<QLabel*> lblProductName_B;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblLicenseTo = nullptr;
    QLabel* lblWarning = nullptr;
    QLabel* lblPlatform = nullptr;
};
