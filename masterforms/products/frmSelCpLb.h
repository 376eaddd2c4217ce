#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QPushButton;
class SystemObject;
class jqTxt_S;

// The modal dialog "更改产品类别" in which the product list asks for the category that ticked
// products move to. Its box looks categories up through the category picker ("pdmcplb"), limited
// to categories without sub-categories of the product kind the list shows.
class frmSelCpLb : public QDialog
{
    Q_OBJECT

public:
    explicit frmSelCpLb(QWidget* parent = nullptr);

    // Keeps the SystemObject and the kind and clears the last result; the caller then shows the
    // dialog modally.
    void Ux_Init(SystemObject* system, const QString& kind);
    // The result of the last use: whether it was confirmed, and the category's id.
    bool GetLb(bool* confirmed, qint64* categoryId) const;

    jqTxt_S* box() const { return m_box; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void confirm();

    QPointer<SystemObject> m_system;
    QString m_kind;
    bool m_confirmed = false;
    qint64 m_categoryId = 0;

    jqTxt_S* m_box = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};
