#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class Button2;
class QCheckBox;
class QLabel;
class QLineEdit;
class SystemObject;

// "参数设置": the add-on's window over the three shop-wide settings (see ShopSettings). A save
// keeps the window open, so that several saves may follow in one display.
class frmConfig : public QDialog
{
    Q_OBJECT

public:
    explicit frmConfig(QWidget* parent = nullptr);
    ~frmConfig() override;

    // Fills the window from the database of poSystem and shows it modally over the active window;
    // returns when it is closed. A read that fails throws, before the window shows: a window filled
    // with guesses would write them back on the next save.
    void ux_Program(SystemObject* poSystem);

    Q_INVOKABLE void btnSave_Click();

private:
    void buildControls();
    void fill();

    QPointer<SystemObject> m_system;
    QList<QLabel*> lbl;
    QLabel* lblCaption = nullptr;
    QList<QLineEdit*> txt;
    QList<QCheckBox*> chk;
    Button2* btnSave = nullptr;
    Button2* btnClose = nullptr;
};
