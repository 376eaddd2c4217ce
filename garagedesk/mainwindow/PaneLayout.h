#pragma once

#include <QObject>

#include <functional>

struct MainControls;
class QWidget;

// Keeps the main window's bands in place: menu bar, header, information bar, the middle band with
// the side bar, its splitter and the work panel, and the status bar. Moves the two splitters the
// user drags (side bar | work panel, pilot page | report pane). All arithmetic is in twips.
class PaneLayout : public QObject
{
    Q_OBJECT

public:
    // The active holder: the page in front (picHolder(0) while the start page is).
    using HolderProvider = std::function<QWidget*()>;
    PaneLayout(QWidget* window, MainControls& controls, HolderProvider activeHolder);

    void Form_Resize();
    void ArrangePanes(double X);
    // X for the current state of the side bar.
    double currentSplitterX() const;
    bool dragging() const { return m_dragging; }

    // The screen's width in twips; tests set another to see the one-eighth minimum.
    void setScreenWidth(double twips) { m_screenWidth = twips; }

    // The splitter handles' mouse events; X is relative to the handle, in twips.
    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(double X);
    void imgSplitter_MouseUp();
    void imgSplitter_c_MouseDown();
    void imgSplitter_c_MouseMove(double X);
    void imgSplitter_c_MouseUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double screenWidth() const;
    double scaleWidth() const;
    double scaleHeight() const;

    QWidget* m_window;
    MainControls& c;
    HolderProvider m_activeHolder;
    double m_screenWidth = 0;
    bool m_dragging = false;
};
