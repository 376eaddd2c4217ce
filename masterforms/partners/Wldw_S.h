#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "IDesignUI.h"
#include "IFormUI.h"
#include "IMessageUI.h"
#include "ParameterCollection.h"

class CheckParameters;
class FrmLxlx;
class MouseWheel;
class ParameterCollection;
class PopupMenu;
class QCheckBox;
class QFrame;
class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class SearchBox;
class SystemObject;
class VSFlexGrid;
class cTreeView;

// The list of the business partners of one kind: the contact types as a tree on the left, the
// partners of the chosen type and the types below it in a grid on the right, a search box over
// the grid. New and edit go to the partner card through the host (filenew, fileedit); the list
// follows the cards' messages 1025, 1026 and 1027.
class Wldw_S : public QWidget, public IFormUI, public IDesignUI, public IMessageUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI)
    // The editor's new, edit and delete reach the card through this list; previous and next move
    // through its tree.
    Q_CLASSINFO("listCommands", "new edit delete previous next")

public:
    explicit Wldw_S(QWidget* parent = nullptr);
    ~Wldw_S() override;

    // IFormUI
    bool Init(SystemObject* pcSystem, int plCzID, int plID) override;
    bool Clear() override;
    bool FileNew() override;
    bool FileNewNext() override { return false; }
    bool FileEdit() override;
    bool FileDelete() override;
    bool FileSave() override { return false; }
    bool FileCancel() override { return false; }
    bool Find(const QVariant& pvData) override;
    bool FindNext() override { return false; }
    bool Filter(const QVariant&) override { return false; }
    bool Refresh() override;
    bool RecordTop() override { return false; }
    bool RecordPrevious() override;
    bool RecordNext() override;
    bool RecordBottom() override { return false; }
    bool Check(CheckParameters*) override { return false; }
    bool UnCheck(CheckParameters*) override { return false; }
    bool DoPrint(bool) override { return false; }
    bool PrintSetup() override { return false; }
    bool Help() override { return false; }
    bool DoSetStatus(const QString&, bool) override { return false; }
    int GetID() override { return m_typeId > 0 ? int(m_typeId) : 1; }
    bool CheckStatus(const QString&) override { return false; }
    QString ReturnPrintName() override { return QString(); }
    bool IsDirty() override { return false; }
    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;
    QString Attributes(const QString&) override { return QString(); }

    // IDesignUI
    QWidgetList Controls() override;
    ParameterCollection* DesignParameters() override { return m_parameters; }
    void setDesignParameters(ParameterCollection* RHS) override;

    // IMessageUI
    ParameterCollection* MessageParameters() override { return nullptr; }
    void setMessageParameters(ParameterCollection*) override {}
    int PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam) override;

    // The tree's context menu by item key ("mnuNew", "mnuNewNext", "mnuEdit", "mnuDelete"), as a
    // choice in the menu runs it; false when the user's rights do not allow it.
    bool runTypeMenu(const QString& key);
    int kind() const { return m_kind; }
    int cardProgram() const { return m_cardProgram; }
    VSFlexGrid* grid() const { return m_vs; }
    QTreeWidget* tree() const { return m_tv; }
    cTreeView* treeView() const { return m_tree; }
    FrmLxlx* typeWindow() const { return m_typeWindow; }
    // Runs the search the search box raises.
    void search(const QString& text, bool filter);

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void SystemRebuild(const QString& psSystem, ParameterCollection* cParameters);
    void FormRefreshed(ParameterCollection* cParameters);
    void filenew(int plCzID, ParameterCollection* cParameters);
    void fileedit(int plCzID, int plID, ParameterCollection* cParameters);
    void VsMouseDown(int Button, int Shift, float x, float Y, QWidget* VS);
    void Property(const QString& psParameterName, const QVariant& psParameterValue, bool pbAutoUpdate);

private:
    void buildControls();
    void setupGrid();
    void loadGrid(QTreeWidgetItem* node);
    QString partnerRowSelect(bool withTypeId) const;
    bool fillRow(int row, qint64 partnerId);
    int rowOfPartner(qint64 partnerId) const;
    bool isDataRow(int row) const;
    void editRow(bool clearAfter);
    void showTypeMenu(QTreeWidgetItem* node);
    void typeReturned(qint64 id, const QString& parentCode, const QString& code, const QString& name, int openType);
    void deleteType();
    void raiseProperty();
    QString layoutFile() const;
    QString selectedCode() const;

    QPointer<SystemObject> m_system;
    int m_progId = 0;
    int m_kind = -1;
    int m_cardProgram = 0;
    QString m_scheme;
    QList<qint64> m_restriction;
    qint64 m_typeId = 0;
    QString m_layoutFile;
    int m_scrollRate = 5;
    bool m_searching = false;
    QPointer<ParameterCollection> m_parameters;

    QLabel* m_lblCaption = nullptr;
    QSplitter* m_sp = nullptr;
    QTreeWidget* m_tv = nullptr;
    cTreeView* m_tree = nullptr;
    QFrame* m_fra = nullptr;
    SearchBox* m_search = nullptr;
    QCheckBox* m_chkFind = nullptr;
    QLabel* m_lblFind = nullptr;
    QLabel* m_lblCount = nullptr;
    QCheckBox* m_chk = nullptr;
    VSFlexGrid* m_vs = nullptr;
    FrmLxlx* m_typeWindow = nullptr;
    PopupMenu* m_menu = nullptr;
    MouseWheel* m_wheel = nullptr;
};
