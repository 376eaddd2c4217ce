/*
 * Creates the widgets of the main window and gives them start values in twips; fitting them to the
 * window's size is left to PaneLayout. build has to run first, because it stores the window and
 * the panels that the other methods use as parents. The pane toggle's pictures, the wait panel and
 * the grey drag bars are made on first request and kept for later calls. The widgets belong to
 * their Qt parents, so the pointers here hold no ownership.
 */
#include "MainControls.h"

#include "Button2.h"
#include "NavContainer.h"
#include "NavPanel.h"
#include "Panel.h"
#include "ShadowLabel.h"
#include "Twips.h"
#include "dLinkLabel.h"
#include "jqVSTabCtl.h"

#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QStyle>

namespace {

// The parent deletes the control, so no caller has to. The object name is more than a label:
// ArrangePanes finds holders and group buttons by the prefixes "picHolder(" and "But(", so a
// renamed one drops out of the layout.
template <typename T>
T* make(QWidget* parent, const QString& name)
{
    auto* control = new T(parent);
    control->setObjectName(name);
    return control;
}

// Writes the name of an array member, for example img and 3 as "img(3)".
QString indexed(const char* name, int index)
{
    return QLatin1String(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QWidget* splitterBar(QWidget* parent, const QString& name)
{
    auto* bar = make<QWidget>(parent, name);
    // A plain child widget paints no background of its own; with this flag Qt fills it with the
    // palette's Window colour, the grey set below.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    bar->setPalette(palette);
    bar->hide();
    return bar;
}

// The style's pictures are decoded once per run, not once per window.
QPixmap stylePicture(QWidget* window, QStyle::StandardPixmap which)
{
    static QHash<int, QPixmap> pictures;
    // The key holds the picture but not the style, so the style of the first window that asks
    // decides the picture for later windows too.
    auto it = pictures.find(which);
    if (it == pictures.end())
        it = pictures.insert(which, window->style()->standardIcon(which).pixmap(12, 12));
    return it.value();
}

} // namespace

void MainControls::build(QWidget* window)
{
    m_window = window;
    picMenuHolder = make<QWidget>(window, QStringLiteral("picMenuHolder"));
    // Starts without height, so that it pushes the header down by nothing in Form_Resize.
    picMenuHolder->setGeometry(0, 0, window->width(), 0);

    // Header band: logo, title picture or caption texts, and the three program buttons.
    Panel* header = panel[0] = make<Panel>(window, indexed("Panel", 0));
    // The bands are stacked by these numbers: the header ends at 1020, where the information bar
    // starts, and 1020 + 360 = 1380 is the top of the middle band.
    Twips::setGeometry(header, 0, 0, 12000, 1020);
    ImgLogo = make<QLabel>(header, QStringLiteral("ImgLogo"));
    Twips::setGeometry(ImgLogo, 120, 60, 900, 900);
    img[1] = make<QLabel>(header, indexed("img", 1));
    Twips::setGeometry(img[1], 1140, 60, 6000, 900);
    const char* captions[] = {"汽车维修管理系统", "服务热线", "网址："};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = lblCaption[202 + i] = make<QLabel>(header, indexed("lblCaption", 202 + i));
        label->setText(QString::fromUtf8(captions[i]));
        Twips::setGeometry(label, 1140, 90 + i * 300, 6000, 270);
    }
    const char* buttonCaptions[] = {" 退出系统", " 锁定屏幕", " 系统帮助"};
    for (int i = 0; i < 3; ++i) {
        Button2* button = ImgBtn[i] = make<Button2>(header, indexed("ImgBtn", i));
        button->setCaption(QString::fromUtf8(buttonCaptions[i]));
        Twips::setGeometry(button, 6000 + i * 1620, 390, 1335, 525);
    }

    // Information bar: the pane toggle and location at the left, user, period and links at the right.
    Panel* info = panel[1] = make<Panel>(window, indexed("Panel", 1));
    Twips::setGeometry(info, 0, 1020, 12000, 360);
    Button21 = make<Button2>(info, QStringLiteral("Button21"));
    Twips::setGeometry(Button21, 120, 45, 270, 270);
    // The three labels start on the same spot; Form_Resize moves lbl(0) and lbl(2) to the right,
    // while lbl(1) stays here.
    for (int i = 0; i < 3; ++i) {
        ShadowLabel* label = lbl[i] = make<ShadowLabel>(info, indexed("lbl", i));
        Twips::move(label, 480, 60);
    }
    lbl[1]->setCaption(QStringLiteral("当前位置："));
    ImgBtn[5] = make<Button2>(info, indexed("ImgBtn", 5));
    Twips::setGeometry(ImgBtn[5], 9000, 105, 255, 225);
    ImgBtn[5]->setToolTip(QStringLiteral("预警"));
    const char* infoLinks[] = {"[修改密码]", "[关于软件]", "[显示预警]"};
    for (int i = 3; i <= 5; ++i) {
        dLinkLabel* link = lnklbl[i] = make<dLinkLabel>(info, indexed("lnklbl", i));
        link->setCaption(QString::fromUtf8(infoLinks[i - 3]));
    }
    // The pane toggle starts with the picture for the shown side bar; the alert icon.
    Button21->setPictureNormal(stylePicture(window, QStyle::SP_ArrowLeft));
    ImgBtn[5]->setPictureNormal(stylePicture(window, QStyle::SP_MessageBoxWarning));

    // Middle band: side bar, splitter handle and the work panel.
    navPanel = make<NavPanel>(window, QStringLiteral("NavPanel"));
    Twips::setGeometry(navPanel, 30, 1380, 3300, 6000);
    navContainer = make<NavContainer>(navPanel, QStringLiteral("NavContainer"));
    imgSplitter = make<QWidget>(window, QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SizeHorCursor);
    Twips::setGeometry(imgSplitter, 3330, 1380, 50, 6000);

    pnlMain = make<Panel>(window, QStringLiteral("pnlMain"));
    Twips::setGeometry(pnlMain, 3420, 1380, 8000, 6000);
    picHolder0 = make<QWidget>(pnlMain, indexed("picHolder", 0));
    picHolder0->hide();
    picTable = make<QWidget>(pnlMain, QStringLiteral("picTable"));
    picPilot = make<QWidget>(picTable, QStringLiteral("picPilot"));
    imgSplitter_c = make<QWidget>(picTable, QStringLiteral("imgSplitter_c"));
    imgSplitter_c->setCursor(Qt::SizeHorCursor);
    // The width is enough here: Form_Resize supplies the height, and ArrangePanes places the strip
    // beside the report pane.
    Twips::setWidth(imgSplitter_c, 90);
    PicRpt = make<QWidget>(picTable, QStringLiteral("PicRpt"));
    Twips::setWidth(PicRpt, 3000);
    jqVSTab = make<jqVSTabCtl>(pnlMain, QStringLiteral("jqVSTab"));
    Twips::setHeight(jqVSTab, 330);

    // Status bar: the message link at the left, three links with their icons at the right.
    Panel* status = panel[2] = make<Panel>(window, indexed("Panel", 2));
    Twips::setHeight(status, 345);
    lnkMessage = make<dLinkLabel>(status, QStringLiteral("lnkMessage"));
    Twips::move(lnkMessage, 30, 60);
    for (int i = 0; i < 3; ++i)
        lnklbl[i] = make<dLinkLabel>(status, indexed("lnklbl", i));
    for (int i = 3; i <= 5; ++i) {
        img[i] = make<QLabel>(status, indexed("img", i));
        Twips::setGeometry(img[i], 0, 60, 240, 240);
    }
}

QLabel* MainControls::toggleImage(int index)
{
    // value gives null for an index without a label and, unlike operator[], adds no empty entry to
    // the map.
    if (index != 6 && index != 7)
        return img.value(index);
    // The reference points into the map, so the assignment below stores the new label for the next
    // call.
    QLabel*& label = img[index];
    if (!label) {
        label = make<QLabel>(m_window, indexed("img", index));
        label->setPixmap(stylePicture(m_window, index == 6 ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft));
        label->hide();
    }
    return label;
}

// The first call returns the panel hidden but already at waitPos; showing it is left to the
// caller.
Panel* MainControls::waitPanel()
{
    if (!picWait) {
        picWait = make<Panel>(pnlMain, QStringLiteral("picWait"));
        picWait->hide();
        Twips::setGeometry(picWait, 0, 0, WaitWidth, WaitHeight);
        ShadowLabel1 = make<ShadowLabel>(picWait, QStringLiteral("ShadowLabel1"));
        ShadowLabel1->setAutoSize(false);
        ShadowLabel1->setAlignment(ShadowLabel::Center);
        Twips::setGeometry(ShadowLabel1, 0, 300, WaitWidth, 375);
        ShadowLabel1->setCaption(QStringLiteral("正在加载控件,请稍候..."));
        placeWaitPanel();
    }
    return picWait;
}

// Form_Resize calls this on every pass, also before the panel exists, hence the test.
void MainControls::placeWaitPanel()
{
    if (picWait)
        picWait->move(waitPos);
}

// Each bar gets the same parent as its handle, so PaneLayout can copy positions from one to the
// other without conversion. Both are made at whichever drag comes first, and later calls change
// nothing.
void MainControls::buildSplitterBars()
{
    if (!picSplitter)
        picSplitter = splitterBar(imgSplitter->parentWidget(), QStringLiteral("picSplitter"));
    if (!picSplitter_c)
        picSplitter_c = splitterBar(picTable, QStringLiteral("picSplitter_c"));
}
