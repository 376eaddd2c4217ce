#pragma once

#include <QCheckBox>
#include <QString>

// A check box with Value 0 (clear) or 1 (ticked). As with the forms' other check boxes, Click is
// raised whenever the value changes, by the user or by the program.
//
// Click carries the box's index in its control array ("chk(2)" gives 2, -1 outside one).
class CheckBox_XP : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    explicit CheckBox_XP(QWidget* parent = nullptr);

    int Value() const { return isChecked() ? 1 : 0; }
    // Values other than 0 and 1 are refused.
    void setValue(int value);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    Q_INVOKABLE int Index() const;
    Q_INVOKABLE QString typeName() const { return QStringLiteral("CHECKBOX_XP"); }

signals:
    void Click(int Index);
};
