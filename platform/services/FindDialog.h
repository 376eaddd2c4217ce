#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// Asks for the text to find ("查找"). Shown through the dialog service (UiHelper::ShowFindDialog).
class FindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

private:
    QLineEdit* m_text;
};
