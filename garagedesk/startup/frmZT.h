#pragma once

#include <QDialog>
#include <QString>

class Button2;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The account-set chooser of the start-up: lists the sets of the configured attribute (code and
// name, highest code at the top), preselects the set chosen last, and leaves the choice in
// gSystem's AccountSet (its Code). CmdCancel leaves no set chosen; closing the window otherwise
// (close box, Escape) changes nothing, so the set remembered from the last choice stays.
class frmZT : public QDialog
{
    Q_OBJECT

public:
    explicit frmZT(QWidget* parent = nullptr);

    QString selectedKey() const { return m_selectedKey; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill_Records();
    void onOk();
    void onCancel();

    QTreeWidget* LIST_VIEW_GRID = nullptr;
    QLabel* lblCaption = nullptr;
    Button2* CmdOK = nullptr;
    Button2* CmdCancel = nullptr;
    QString m_selectedKey;
};
