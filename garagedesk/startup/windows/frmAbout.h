#pragma once

#include <QDialog>
#include <QList>

class Button2;
class QLabel;
class SystemObject;
class dLinkLabel;

// Identifies an installation for the user or a support person: versions, program folder, database
// schema, parser, developer and legal lines. Everything is worked out when the window loads;
// a step that fails leaves its line as designed and the next one runs.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(SystemObject* system, QWidget* parent = nullptr);

    Q_INVOKABLE int OpenURL(const QString& address);
    // Starts the program the setting application.sysinfo names; says so when there is none.
    Q_INVOKABLE void StartSysInfo();
    // Shortens a '/'-separated path to fit the width: the middle folders shrink to "..", then the
    // last name loses characters from its front. Empty text and *ok false when it cannot fit.
    QString CompactPath(const QString& path, int maxWidth, bool* ok = nullptr) const;

    static QString sysInfoSettingName() { return QStringLiteral("application.sysinfo"); }

private:
    void buildControls();
    void Form_Load();
    QString text(const QString& key, const QString& defaultText) const;
    QString setting(const QString& key) const;
    QString databaseLines() const;

    SystemObject* m_system = nullptr;

    QList<QLabel*> lblTitle;
    QLabel* ImgLogo = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPath = nullptr;
    dLinkLabel* dlnkPath = nullptr;
    dLinkLabel* dlnkWeb = nullptr;
    QLabel* lblProduct = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    Button2* CmdOK = nullptr;
    Button2* cmdInfo = nullptr;
};
