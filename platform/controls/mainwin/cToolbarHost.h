#pragma once

#include "MainWinControl.h"

#include <QPointer>

// Carries a toolbar inside a rebar band: the band sizes the host, the host the toolbar. With
// AutoSize on, the host takes the size its toolbar needs whenever the toolbar changes.
class cToolbarHost : public MainWinControl
{
    Q_OBJECT
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    explicit cToolbarHost(QWidget* parent = nullptr);

    // 0 no border, 1 a single line around the toolbar.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // Takes the toolbar in, replacing one carried before (which stays this host's child, hidden).
    Q_INVOKABLE void SetToolbar(QWidget* Toolbar);
    QWidget* Toolbar() const { return m_toolbar; }
    // Lets go of the toolbar.
    Q_INVOKABLE void Release();

    // Pixels the host needs for its toolbar, border included.
    Q_INVOKABLE int ToolbarWidth() const;
    Q_INVOKABLE int ToolbarHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int border() const { return m_borderStyle != 0 ? 1 : 0; }
    void placeToolbar();
    void fitToToolbar();

    QPointer<QWidget> m_toolbar;
    int m_borderStyle = 0;
    bool m_autoSize = false;
};
