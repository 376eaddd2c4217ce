#pragma once

#include <QList>
#include <QMap>
#include <QPoint>

class Button2;
class NavContainer;
class NavPanel;
class Panel;
class QLabel;
class QWidget;
class ShadowLabel;
class dLinkLabel;
class jqVSTabCtl;

// The controls of the main window as its design lays them out (sizes in twips, see Twips.h). Each
// carries its documented name as objectName; members of control arrays are "name(i)".
struct MainControls
{
    // picWait's size in twips.
    static constexpr double WaitWidth = 5805;
    static constexpr double WaitHeight = 975;

    QWidget* picMenuHolder = nullptr;
    QMap<int, Panel*> panel;              // Panel(0) header, Panel(1) information bar, Panel(2) status bar
    QLabel* ImgLogo = nullptr;
    QMap<int, QLabel*> img;               // img(1) title, img(3..5) status icons; img(6), img(7) see toggleImage
    QMap<int, QLabel*> lblCaption;        // 202, 203, 204
    QMap<int, Button2*> ImgBtn;           // 0..2 header, 3..4 lock panel (made by the lock), 5 alert
    QMap<int, ShadowLabel*> lbl;          // 0 user and date, 1 location, 2 accounting period
    QMap<int, dLinkLabel*> lnklbl;        // 0..2 status bar, 3..5 information bar
    dLinkLabel* lnkMessage = nullptr;
    Button2* Button21 = nullptr;
    NavPanel* navPanel = nullptr;
    NavContainer* navContainer = nullptr;
    QWidget* imgSplitter = nullptr;
    QWidget* picSplitter = nullptr;       // made on the first drag, see buildSplitterBars
    Panel* pnlMain = nullptr;
    Panel* picWait = nullptr;             // made on first use, see waitPanel
    ShadowLabel* ShadowLabel1 = nullptr;
    QPoint waitPos;                       // where picWait stands in pnlMain (pixels), kept while it is not made
    jqVSTabCtl* jqVSTab = nullptr;
    QWidget* picHolder0 = nullptr;
    QWidget* picTable = nullptr;
    QWidget* picPilot = nullptr;          // the pilot area, left of the report pane
    QWidget* imgSplitter_c = nullptr;
    QWidget* picSplitter_c = nullptr;     // made on the first drag, see buildSplitterBars
    QWidget* PicRpt = nullptr;

    // Creates every control inside the window.
    void build(QWidget* window);
    // The grey bars that follow the mouse while a splitter is dragged: hidden until then, so made
    // when the first drag begins.
    void buildSplitterBars();
    // img(6) and img(7), the hidden labels holding the pane toggle's pictures for the hidden and
    // the shown side bar: made when the toggle is first clicked.
    QLabel* toggleImage(int index);
    // The "please wait" panel over the work panel: hidden until something loads, so made then.
    Panel* waitPanel();
    // Moves picWait to waitPos once it is made.
    void placeWaitPanel();

private:
    QWidget* m_window = nullptr;
};
