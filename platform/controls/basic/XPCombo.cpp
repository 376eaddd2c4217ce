#include "XPCombo.h"

#include <QLineEdit>

XPCombo::XPCombo(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] { emit Click(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit Change(); });
}

void XPCombo::setText(const QString& text)
{
    setEditText(text);
}

void XPCombo::setListIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    setCurrentIndex(index);
}

void XPCombo::setStyle(int style)
{
    if (style != DropDownCombo && style != FreeEntry)
        return;
    m_style = style;
    if (style == FreeEntry)
        hidePopup();
    // Free entry hides the drop-down arrow: there is no list to open.
    setStyleSheet(style == FreeEntry ? QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"
                                                      "QComboBox::down-arrow { image: none; width: 0px; }")
                                     : QString());
}

void XPCombo::AddItem(const QString& item)
{
    // Adding to an empty list must not put the first entry into the text the user typed.
    const QString text = currentText();
    const bool wasEmpty = count() == 0;
    addItem(item);
    if (wasEmpty) {
        setCurrentIndex(-1);
        setEditText(text);
    }
}

void XPCombo::Clear()
{
    const QString text = currentText();
    clear();
    setEditText(text);
}

void XPCombo::showPopup()
{
    if (m_style == FreeEntry)
        return;
    QComboBox::showPopup();
}

#include "moc_XPCombo.cpp"
