#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "PickerBase.h"

class GridHelper;
class MouseWheel;
class ProportionalPicture;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SearchBox;
class VSFlexGrid;
class colCpml;
class cTreeView;

// The product picker ("pdmcpml"): the products of one or more product kinds (parameter
// 对应科目编号: 5001 repair items, 5051 parts, the default, 5301 other fees) by category, searched
// or filtered as the user types, chosen one or several at a time and handed back as a colCpml
// filled from vtpdmcpml. With 产品图片(&P) the current product's picture is shown under the tree.
// Typed text is looked up by code, name, mnemonic or barcode without showing the picker.
class SelCpml : public PickerBase
{
    Q_OBJECT

public:
    enum Column {
        ColId = 0, ColCode = 1, ColMnemonic = 2, ColName = 3, ColMaker = 4, ColSpec = 5, ColUnit = 6,
        ColCategoryId = 7, ColCategory = 8, ColInUse = 9, ColStock = 10, ColRemark = 11, ColDrawing = 12,
        ColLocation = 13, ColColour = 14, ColModel = 15, ColSize = 16, ColumnCount = 17
    };
    enum Button { CmdOk = 0, CmdCancel = 1, CmdRefresh = 2, CmdEdit = 3, CmdNew = 4 };

    explicit SelCpml(QWidget* parent = nullptr);
    ~SelCpml() override;

    // IPickerUI
    bool Init(SystemObject* pcSystem, int plProgID, const QString& psHostName) override;
    void Clear() override;
    bool Refresh() override;
    void setText(const QString& RHS) override;
    QObject* Objects() override;
    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

    VSFlexGrid* grid() const { return m_grid; }
    QTreeWidget* tree() const { return m_tree; }
    cTreeView* treeView() const { return m_treeView; }
    SearchBox* searchBox() const { return m_search; }
    ProportionalPicture* picture() const { return m_image; }
    QPushButton* button(int index) const;
    // The kind the tree and the list were built for ("5051" until the first Refresh names one).
    QString kind() const { return m_kind; }
    // The rows of the list the last load read from the database (a test of "no reload").
    int loads() const { return m_loads; }

    // 确定(&O), Enter and a double click.
    void choose();
    void search(const QString& text);
    // The picture of a product as the preview shows it; false when it has none (the placeholder).
    bool showProductPicture(qint64 productId);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void setUpGrid();
    void loadGoodsType(const QString& kind);
    void hasRefresh();
    void loadData();
    bool loadRows(const QString& condition, const QVariantMap& conditionValues);
    void narrowTo(const QString& text, const QList<int>& columns);
    void applyKind();
    void updateObject();
    void addProduct(qint64 id);
    void requestForm(bool edit);
    void pictureToggled(bool on);
    void moveToVisibleRow(int step);
    void enterList();
    // Searches the search box's text when it changed since the last search (the keys come before
    // the search box's pause has run it).
    void searchTyped();
    void goToRow(int row);
    void takeRowInFront();
    bool isShownDataRow(int row) const;
    void showCount(bool withSelection);
    QStringList kinds() const;
    QString layoutFile() const;

    QPointer<colCpml> m_objects;
    GridHelper* m_gridHelper = nullptr;
    MouseWheel* m_wheel = nullptr;
    cTreeView* m_treeView = nullptr;
    QString m_kind;
    QString m_scheme;
    QString m_searched;  // the text the rows were last searched for
    QString m_listSql;   // the list's statement without its order, as the last load built it
    QVariantMap m_listValues;
    QString m_kindCondition;  // the kinds' part of m_listSql
    QString m_narrowedBy;  // the search condition the rows were read with; empty: every row
    int m_scrollRate = 5;
    int m_loads = 0;
    bool m_loaded = false;
    bool m_ready = false;
    bool m_rowsFresh = false;  // loaded since the picker was last hidden

    QLabel* m_caption = nullptr;
    SearchBox* m_search = nullptr;
    QCheckBox* m_filter = nullptr;
    QCheckBox* m_whole = nullptr;
    QTreeWidget* m_tree = nullptr;
    ProportionalPicture* m_image = nullptr;
    VSFlexGrid* m_grid = nullptr;
    QCheckBox* m_cancelled = nullptr;
    QCheckBox* m_showPicture = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_buttons[5] = {};
};
