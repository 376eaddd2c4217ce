#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <optional>

#include "Database.h"
#include "DialogService.h"
#include "IDesignUI.h"
#include "IFormUI.h"
#include "IMessageUI.h"
#include "MasterUse.h"
#include "RecordDelete.h"
#include "SystemObject.h"

class CommandLine;
class MouseWheel;
class ParameterCollection;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class SearchBox;
class VSFlexGrid;
class PopupMenu;
class cTreeView;

// The list of the records of one kind of master data: a tree of categories on the left, the
// records of the chosen category in a grid on the right, a search box over the grid, and delete.
// New and edit go to the entry card through the host (filenew, fileedit) under the card's
// program number from the list's options; the rows follow what the cards report through 1025,
// 1026 and 1027, from the cards this list opened or the card program itself (or from any sender:
// Model::anySender). A list says what
// differs: its Model and Layout, how its tree is built, the statements of its rows, to which
// category a record belongs, the in-use test and the delete.
//
// The list answers the editor's commands it has no use for with false and does nothing.
class ListForm : public QWidget, public IFormUI, public IDesignUI, public IMessageUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI)

public:
    // The tree's menu by item key ("mnuNew", "mnuNewNext", "mnuEdit", "mnuDelete"), as a choice in
    // the menu runs it; false when the user's rights do not allow it (edit and delete never on the
    // root).
    bool runTreeMenu(const QString& key);

    struct Model
    {
        QString listTitle{};     // titles the list's failures and the delete's events
        QString libraryTitle{};  // the control library's title
        int idColumn = 0;      // the grid column of the record's id
        QString idProperty{};    // the Property raised with the current row's id
        QString inUseText = QStringLiteral("不能删除已启用的往来单位!");
        // The master data the rows are (none: only the list's own inUse): a delete is refused
        // while rows point at the record, with inUseText, or when that is empty with words naming
        // what uses it (MasterUse).
        std::optional<MasterUse::Master> master{};
        QString layoutName = QStringLiteral("oEdit");  // the layout file is <layoutName><program number>
        // The list takes 1025, 1026 and 1027 for its records whichever program sent them, not only
        // from the cards it opened and its card program.
        bool anySender = false;
    };
    // How the list looks: the standard controls are made by the base, the list adds its own.
    struct Layout
    {
        QString caption{};           // of lblCaption until "object.progName" replaces it
        int captionGrowth = 4;     // points added to the caption's font
        QMargins margins{-1, -1, -1, -1};  // of the whole list; negative: the style's
        QMargins frameMargins{};     // of the frame beside the tree
        QList<int> splitterSizes{};  // tree, frame
        QSize size{};                // the design size; none when empty
        // The grid follows every change of the tree's current node (keyboard and code included),
        // each node loading once; otherwise it follows the nodes the tree wrapper selects
        // (clicks, find, moves), loading again when one is selected again.
        bool followCurrentNode = false;
        // The document lists filter with boxes of their own: they show neither the tree nor the
        // search bar (search box, 过滤, the searched column and the count), only the grid's frame.
        bool tree = true;
        bool searchBar = true;
    };

    ~ListForm() override;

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
    cTreeView* treeView() const { return m_treeView; }
    int cardProgram() const { return m_cardProgram; }

    // The search of the search box: the first row whose current cell, joined by "%" with the
    // cells of the chosen search fields, holds the text becomes current; with filter, the rows
    // that do not hold it are hidden instead.
    void search(const QString& text, bool filter);

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void SystemRebuild(const QString& psSystem, ParameterCollection* cParameters);
    void FormRefreshed(ParameterCollection* cParameters);
    void filenew(int plCzID, ParameterCollection* cParameters);
    void fileedit(int plCzID, int plID, ParameterCollection* cParameters);
    void VsMouseDown(int Button, int Shift, float x, float Y, QWidget* VS);
    void Property(const QString& psName, const QVariant& psValue, bool pbAutoUpdate);

protected:
    ListForm(const Model& model, const Layout& layout, QWidget* parent);

    // --- hooks ---------------------------------------------------------------------------------
    // The grid's columns (format string, hidden and typed columns); the base adds the rules every
    // list shares.
    virtual void setUpGrid() = 0;
    // After the options are read at Init; false ends Init.
    virtual bool initList(const CommandLine& /*options*/) { return true; }
    // The tree's nodes, the root first; the root, or null when the rows could not be read (the
    // reason in the Database's errors).
    virtual QTreeWidgetItem* fillTree() = 0;
    // The node whose rows the list opens on; the root unless the root alone lists nothing.
    virtual QTreeWidgetItem* openingNode(QTreeWidgetItem* root) { return root; }
    // The statement and its values that give the rows of a node, in the grid's column order from
    // column 1.
    virtual QString rowsStatement(QTreeWidgetItem* node, QVariantMap* values) = 0;
    // The statement of one record's row (placeholder :id), the same columns.
    virtual QString rowStatement() const = 0;
    // The expression, in rowsStatement's where clause, of a grid column whose cells show the
    // stored text as it is, so that a filtering search reads only the rows it can find; empty
    // for the other columns, whose search reads every row. A list that gives any keeps a where
    // clause in rowsStatement, its order by last.
    virtual QString storedTextColumn(int col) const
    {
        Q_UNUSED(col);
        return QString();
    }
    // The column the rows are numbered in as they are read (numberRows), -1 when the list puts
    // something else there.
    virtual int rowNumberColumn() const { return 0; }
    // After rows of the node were read: the first block when the node is loaded, then each block
    // the list reads as it is scrolled or searched (the rows firstRow to lastRow), and a document
    // list's row that a message added or read again.
    virtual void rowsLoaded(int firstRow, int lastRow)
    {
        Q_UNUSED(firstRow);
        Q_UNUSED(lastRow);
    }
    // Whether a record a card added belongs under the node shown.
    virtual bool belongsToShownNode(qint64 id) = 0;
    // The parameters a card is opened with, beyond "lProgID"; row is the current data row, or
    // -1 for a new record.
    virtual void addCardParameters(ParameterCollection* /*parameters*/, int /*row*/) {}
    // The value the Property event carries for a row's id text (empty: no data row).
    virtual QVariant rowProperty(const QString& idText) const;
    // Whether a document or ledger uses the record, beyond what points at the model's master;
    // false with the reason when the test failed.
    virtual bool inUse(qint64 /*id*/, bool* used, QString* /*error*/)
    {
        *used = false;
        return true;
    }
    // Inside the delete's transaction; `done` gets the texts to tell once it committed.
    virtual bool deleteRecord(qint64 id, QStringList* done, QString* error) = 0;
    // What the delete's question names of the row.
    virtual QString rowName(int row) const = 0;
    // A double click on the grid; a master-data list opens the row's card for editing.
    virtual void rowDoubleClicked();

    // --- what the list uses ------------------------------------------------------------------
    SystemObject* system() const { return m_system; }
    Database* database() const;
    int progId() const { return m_progId; }
    void setCardProgram(int program) { m_cardProgram = program; }
    const Model& model() const { return m_model; }
    // Before a record's delete is asked about: false when something uses it, the user told what
    // (or, when the test failed, why).
    bool mayDelete(Database& db, qint64 id);
    // The words a list tells a refusal of a group's delete in (a system entry's, one with entries
    // below it, one in use), by the refusal its checks give.
    template <typename Refusal>
    struct RefusalText
    {
        Refusal refusal;
        const char* text;
        DialogService::Style icon;
        const char* title;
    };
    // True when `refusal` is one the texts name, the user told in its words.
    template <typename Refusal, std::size_t N>
    static bool tellRefusal(Refusal refusal, const RefusalText<Refusal> (&texts)[N])
    {
        for (const RefusalText<Refusal>& each : texts) {
            if (each.refusal == refusal) {
                DialogService::MsgBox(QString::fromUtf8(each.text), each.icon, QString::fromUtf8(each.title));
                return true;
            }
        }
        return false;
    }
    // The in-use tests of a delete, run again inside its transaction: the model's master, then inUse.
    RecordDelete::Tests deleteTests();
    QLabel* caption() const { return m_caption; }
    // The row of the search box, where a list adds its own controls after the count.
    QHBoxLayout* searchBar() const { return m_searchBar; }
    SearchBox* searchBox() const { return m_search; }
    QLabel* countLabel() const { return m_count; }
    // The frame that holds the grid (and the search bar), where a list adds rows below the grid.
    QFrame* listFrame() const { return m_frame; }
    // The wheel over the grid and the rows it moves per notch (the setting mouseeventscrollrate).
    MouseWheel* wheel() const { return m_wheel; }
    int scrollRate() const { return m_scrollRate; }
    QString layoutFile() const;
    bool isDataRow(int row) const;
    void showCount();
    // Loads the rows of the node, even when it is the node shown.
    void loadRows(QTreeWidgetItem* node);
    QTreeWidgetItem* loadedNode() const { return m_loadedNode; }
    // The tree's right-click menu of a list that keeps its groups in its tree (新增, 新增下级, 修改,
    // 删除, each offered by the user's right on the program): the key of the item chosen, empty
    // when none is.
    QString chooseTreeMenuItem(QTreeWidgetItem* node);

    // A list whose tree holds its groups, each node keyed by rootKey followed by the group's code:
    // a right click on the tree offers the menu and runs the choice (runTreeMenu).
    void enableGroupMenu(const QString& rootKey);
    // The code of the group chosen in the tree, empty at none.
    QString selectedGroupCode() const;
    enum class GroupWork { AddBeside, AddBelow, Edit };
    // The list's own group dialog, opened for the group of code (and id when edited).
    virtual bool openGroupDialog(GroupWork work, const QString& code, qint64 id);
    // The list's own delete of the group chosen in the tree.
    virtual void deleteGroup() {}
    // What the group dialog returned: an edited node takes its new text; a new group goes under the
    // node it was made from, or beside it when the parent code is not that node's.
    void showReturnedGroup(qint64 id, const QString& parentCode, const QString& code, const QString& name, bool edited);

    // While a load runs it works out the rows it reads itself, once its layout stands; blocks read
    // later are worked out as they come (RowsFetched).
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }
    // Numbers rows in the first column in the order they were read, on from the last numbered
    // (rows a message added in between take no number); `restart` begins at 1 for a new load.
    void numberRows(int firstRow, int lastRow, bool restart = false);

private:
    void buildControls(const Layout& layout);
    void buildSearchBar(QVBoxLayout* inner);
    void raiseCurrentRow();
    void narrowTo(const QString& text, const QList<int>& columns, bool filter);
    int rowOf(qint64 id) const;
    bool fillRow(int row, qint64 id);
    void addRow(qint64 id);
    void editRow(bool clearAfter);
    bool follows(int sender) const;

    Model m_model;
    QPointer<SystemObject> m_system;
    ParameterCollection* m_parameters = nullptr;
    int m_progId = 0;
    int m_cardProgram = 0;
    int m_scrollRate = 5;
    bool m_searching = false;
    bool m_loading = false;  // the load itself works out the rows it read
    bool m_fillingTree = false;
    int m_rowNumber = 0;     // the number of the last row read
    QTreeWidgetItem* m_loadedNode = nullptr;
    QString m_rowsSql;  // the statement and values the loaded node's rows were read with
    QVariantMap m_rowsValues;
    QString m_narrowedBy;  // the search condition the rows were read with; empty: every row

    QLabel* m_caption = nullptr;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_tree = nullptr;
    cTreeView* m_treeView = nullptr;
    QFrame* m_frame = nullptr;
    QHBoxLayout* m_searchBar = nullptr;
    SearchBox* m_search = nullptr;
    QCheckBox* m_chkFind = nullptr;
    QLabel* m_lblFind = nullptr;
    QLabel* m_count = nullptr;
    VSFlexGrid* m_grid = nullptr;
    MouseWheel* m_wheel = nullptr;
    PopupMenu* m_treeMenu = nullptr;
    QString m_groupRootKey;
};
