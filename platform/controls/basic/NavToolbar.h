#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class NavToolbarButton;

// The button bar across the top of a list. Buttons are found by their key, ignoring case, or by
// their position from 1; separators are buttons of their own. The visible buttons stand side by
// side from the left in their order; hiding or showing one closes or opens its gap at once, or at
// SetRedraw(true) while a caller holds the drawing off with SetRedraw(false).
//
// ButtonClick carries the button clicked.
class NavToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit NavToolbar(QWidget* parent = nullptr);

    // A new button at the end; null when the key is not empty and another button has it.
    NavToolbarButton* AddButton(const QString& caption, const QString& key);
    NavToolbarButton* AddSeparator();
    // The button of that key (case ignored), or null.
    NavToolbarButton* Button(const QString& key) const;
    // Position from 1; null out of range.
    NavToolbarButton* Button(int position) const;
    int ButtonCount() const { return int(m_buttons.size()); }
    QList<NavToolbarButton*> Buttons() const { return m_buttons; }
    void Clear();

    Q_INVOKABLE void Arrange();
    Q_INVOKABLE void SetRedraw(bool on);
    Q_INVOKABLE bool Redraw() const { return m_redraw; }
    Q_INVOKABLE QString typeName() const { return QStringLiteral("NAVTOOLBAR"); }

    QSize sizeHint() const override;

signals:
    void ButtonClick(NavToolbarButton* Button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    NavToolbarButton* add(const QString& caption, const QString& key, int style);
    void arrangeSoon();

    QList<NavToolbarButton*> m_buttons;
    bool m_redraw = true;
    bool m_pending = false;
};
