/*
 * Lays out a fixed-size dialog by hand and moves the settings between its controls and
 * ShopSettings. ux_Program() keeps the system object, fills the controls and then shows the
 * dialog, in that order. Saving first corrects the day count in the text box, then writes the
 * values and reports the outcome in a message box. Reading and saving each make their own
 * short-lived ShopSettings, so between the two the values live in the controls.
 */
#include "frmConfig.h"

#include "AddonTitle.h"
#include "Button2.h"
#include "DialogService.h"
#include "ListGridOle.h"
#include "ShopSettings.h"
#include "SystemObject.h"
#include "ValueConverter.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

namespace {

// Positions and sizes are given in twips, 1440 to the inch, and each of the four numbers is
// converted on its own.
QRect configTwips(int left, int top, int width, int height)
{
    return QRect(ListGridOle::pixelsFromTwips(left), ListGridOle::pixelsFromTwips(top),
                 ListGridOle::pixelsFromTwips(width), ListGridOle::pixelsFromTwips(height));
}

// Stands in the text box until fill() runs, and on a save replaces an entry outside the accepted
// range.
const QString defaultReminderDays = QStringLiteral("15");

} // namespace

// The size is fixed because the controls have absolute positions and no layout would move them
// with the window.
frmConfig::frmConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("参数设置"));
    setModal(true);
    setFixedSize(ListGridOle::pixelsFromTwips(7890), ListGridOle::pixelsFromTwips(4680));
    buildControls();
}

frmConfig::~frmConfig() = default;

void frmConfig::buildControls()
{
    auto* picTitle = new QFrame(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    // Without this the child frame would not paint its Window colour, and the white set below
    // would not show.
    picTitle->setAutoFillBackground(true);
    QPalette title = picTitle->palette();
    title.setColor(QPalette::Window, Qt::white);
    picTitle->setPalette(title);
    picTitle->setGeometry(configTwips(0, 0, 7890, 900));

    // Labels are appended in the order of the calls, so the index passed in has to follow that
    // order to agree with the position in lbl. Coordinates are relative to the parent, which is
    // the title frame for label 0.
    auto label = [this](QWidget* parent, int index, const QString& text, const QRect& at) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(index));
        l->setGeometry(at);
        lbl.append(l);
        return l;
    };
    QLabel* hint = label(picTitle, 0, QStringLiteral("提示"), configTwips(240, 120, 2400, 300));
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);
    lblCaption = new QLabel(AddonTitle::text(), picTitle);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(configTwips(600, 480, 6600, 300));
    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::HLine);
    shape->setFrameShadow(QFrame::Sunken);
    shape->setGeometry(configTwips(0, 900, 7890, 30));

    label(this, 1, QStringLiteral("车辆保养提前："), configTwips(600, 1380, 1700, 300));
    auto* days = new QLineEdit(defaultReminderDays, this);
    days->setObjectName(QStringLiteral("txt(0)"));
    days->setAlignment(Qt::AlignCenter);
    days->setGeometry(configTwips(2340, 1320, 900, 330));
    // fill() and btnSave_Click() use this box as txt[0], so it has to be the first one appended.
    txt.append(days);
    label(this, 2, QStringLiteral("天预警"), configTwips(3360, 1380, 1200, 300));

    const QString captions[] = {QStringLiteral("是否启用最后一次客户价格"), QStringLiteral("派工单中多选员工、合并显示")};
    // The order of the captions fixes the meaning of the index: chk[0] is the price setting and
    // chk[1] the merged display. The boxes lie 540 twips apart, at 2040 and 2580.
    for (int i = 0; i < 2; ++i) {
        auto* box = new QCheckBox(captions[i], this);
        box->setObjectName(QStringLiteral("chk(%1)").arg(i));
        box->setGeometry(configTwips(600, 2040 + i * 540, 5400, 330));
        chk.append(box);
    }

    btnSave = new Button2(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setCaption(QStringLiteral("保存(&S)"));
    btnSave->setGeometry(configTwips(4560, 3840, 1320, 420));
    btnClose = new Button2(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setCaption(QStringLiteral("关闭(&C)"));
    btnClose->setGeometry(configTwips(6060, 3840, 1320, 420));
    connect(btnSave, &Button2::Click, this, [this] { btnSave_Click(); });
    // Closing writes nothing, so changes made since the last save are dropped.
    connect(btnClose, &Button2::Click, this, [this] { accept(); });
}

void frmConfig::ux_Program(SystemObject* poSystem)
{
    // Set before fill(), which gets its database through this member.
    m_system = poSystem;
    fill();
    DialogService::showModal(this, parentWidget());
}

void frmConfig::fill()
{
    // The QPointer turns null when the system object is destroyed, so the test covers that case as
    // well as a null argument.
    if (!m_system || !m_system->Database())
        throw std::runtime_error("参数设置：没有数据库连接");
    ShopSettings settings(*m_system->Database());
    ShopSettings::Values values;
    if (!settings.read(&values))
        throw std::runtime_error(settings.lastError().toStdString());
    // Replaces the 15 set at construction, with an empty text too when there is no reminder row.
    txt[0]->setText(values.reminderDays);
    chk[0]->setChecked(values.lastCustomerPrice);
    chk[1]->setChecked(values.mergedDispatch);
}

// The corrections go into the text box itself, so the user sees the replacement: an empty text,
// "0", "-3" and "abc" turn into 15 in the first step, "361" in the second, while "7.5" and "360"
// stay.
void frmConfig::btnSave_Click()
{
    // The lead time lies above 0 and at most at 360 days; fractions are kept. A text that starts
    // with a number in range ("12天") is stored as that number and left as typed.
    if (!(ValueConverter::leadingNumber(txt[0]->text()) > 0))
        txt[0]->setText(defaultReminderDays);
    if (ValueConverter::leadingNumber(txt[0]->text()) > 360)
        txt[0]->setText(defaultReminderDays);
    // Parsed again because either correction may have changed the text: for a typed "361" the
    // number here is 15.
    const double days = ValueConverter::leadingNumber(txt[0]->text());
    // Checked anew, since the system object may have gone while the window was up. Here the user
    // gets a message, where fill() throws.
    if (!m_system || !m_system->Database()) {
        DialogService::MsgBox(QStringLiteral("保存参数设置失败：没有数据库连接"), DialogService::Exclamation,
                              QStringLiteral("错误:"));
        return;
    }
    ShopSettings settings(*m_system->Database());
    // After a failure the entries stay in the controls, so the same save can be tried again.
    if (!settings.write(days, chk[0]->isChecked(), chk[1]->isChecked())) {
        DialogService::MsgBox(QStringLiteral("保存参数设置失败：") + settings.lastError(), DialogService::Exclamation,
                              QStringLiteral("错误:"));
        return;
    }
    DialogService::MsgBox(QStringLiteral("保存参数设置成功！"), DialogService::Information, QStringLiteral("提示:"));
}

#include "moc_frmConfig.cpp"
