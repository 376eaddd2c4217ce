#pragma once

#include <QComboBox>
#include <QString>

// A combo box with an editable text. Style 0 offers a list beside the text; Style 1 is free entry
// only: the list is neither shown nor offered. ListIndex counts from 0; -1 is no entry.
// Click: the user chose an entry of the list. Change: the user edited the text.
class XPCombo : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex)
    Q_PROPERTY(int Style READ Style WRITE setStyle)

public:
    enum StyleValue { DropDownCombo = 0, FreeEntry = 1 };

    explicit XPCombo(QWidget* parent = nullptr);

    QString Text() const { return currentText(); }
    void setText(const QString& text);
    int ListIndex() const { return currentIndex(); }
    // Out of range (other than -1) is refused and changes nothing.
    void setListIndex(int index);
    int Style() const { return m_style; }
    // Styles other than 0 and 1 are refused.
    void setStyle(int style);
    using QComboBox::setStyle;  // the widget style (QStyle) stays reachable

    Q_INVOKABLE void AddItem(const QString& item);
    Q_INVOKABLE int ListCount() const { return count(); }
    Q_INVOKABLE QString List(int index) const { return itemText(index); }
    Q_INVOKABLE void RemoveItem(int index) { removeItem(index); }
    // Empties the list; the typed text stays.
    Q_INVOKABLE void Clear();
    Q_INVOKABLE QString typeName() const { return QStringLiteral("XPCOMBO"); }

    void showPopup() override;

signals:
    void Click();
    void Change();

private:
    int m_style = DropDownCombo;
};
