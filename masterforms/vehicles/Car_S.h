#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "IDesignUI.h"
#include "IFormUI.h"
#include "IMessageUI.h"

class MouseWheel;
class ParameterCollection;
class QCheckBox;
class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class SearchBox;
class SystemObject;
class VSFlexGrid;
class cTreeView;

// The list of vehicles: a tree of car names, the vehicles under the chosen name, a search box and
// delete. New and edit go to the vehicle card through the host (filenew, fileedit); the rows follow
// what the cards report through 1025, 1026 and 1027.
class Car_S : public QWidget, public IFormUI, public IDesignUI, public IMessageUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI)
    // The editor's new, edit and delete reach the card through this list; previous and next move
    // through its tree.
    Q_CLASSINFO("listCommands", "new edit delete previous next")

public:
    enum Column { ColNumber = 0, ColPlate = 1, ColMake = 6, ColId = 14, ColumnCount = 15 };

    explicit Car_S(QWidget* parent = nullptr);
    ~Car_S() override;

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
    int GetID() override { return 0; }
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

    VSFlexGrid* grid() const { return m_grid; }
    QTreeWidget* tree() const { return m_tree; }
    int entryProgram() const { return m_entryProgram; }

signals:
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void FormRefreshed(ParameterCollection* cParameters);
    void filenew(int plCzID, ParameterCollection* cParameters);
    void fileedit(int plCzID, int plID, ParameterCollection* cParameters);
    void VsMouseDown(int Button, int Shift, float x, float Y, QWidget* VS);
    void Property(const QString& psName, const QVariant& psValue, bool pbAutoUpdate);

private:
    void buildControls();
    void setUpGrid();
    void loadRows(QTreeWidgetItem* node);
    void search(const QString& text);
    void showAllRows();
    void raiseCurrentVehicle();
    int rowOfVehicle(const QString& id) const;
    bool fillRow(int row, qint64 id);
    void editCurrent(bool clearAfter);
    QString layoutFile() const;

    QPointer<SystemObject> m_system;
    ParameterCollection* m_parameters = nullptr;
    cTreeView* m_treeView = nullptr;
    MouseWheel* m_wheel = nullptr;
    int m_progId = 0;
    int m_entryProgram = 0;
    int m_scrollRate = 5;
    bool m_searching = false;
    QTreeWidgetItem* m_loadedNode = nullptr;  // the node whose vehicles the grid shows

    QLabel* m_caption = nullptr;
    QTreeWidget* m_tree = nullptr;
    QSplitter* m_splitter = nullptr;
    SearchBox* m_search = nullptr;
    QCheckBox* m_chkFind = nullptr;
    QLabel* m_lblFind = nullptr;
    QLabel* m_count = nullptr;
    VSFlexGrid* m_grid = nullptr;
};
