#pragma once

#include <QDialog>
#include <QString>

class Button2;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The account-set chooser of the start-up: lists the sets of the configured attribute (code and
// name, highest code at the top), preselects the set chosen last, and leaves the choice in
// gSystem's AccountSet (its Code). Leaving it any way but CmdOK leaves no set chosen.
class frmZT : public QDialog
{
    Q_OBJECT

public:
    explicit frmZT(QWidget* parent = nullptr);

    QString selectedKey() const { return m_selectedKey; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill_Records();
    void onOk();

    QTreeWidget* LIST_VIEW_GRID = nullptr;
    QLabel* lblCaption = nullptr;
    Button2* CmdOK = nullptr;
    Button2* CmdCancel = nullptr;
    QString m_selectedKey;
};
