#pragma once

#include <QList>
#include <QString>

#include "ListForm.h"
#include "ProductCategories.h"
#include "ProductCodeScheme.h"

class FrmCplb;
class QCheckBox;
class QPushButton;
class frmSelCpLb;

// The product list: the product categories as a tree on the left, the products of the chosen
// category and every category below it in a grid on the right, with a search box, a tick column
// and the button that moves the ticked products to another category. New and edit go to the
// product card (option mxprogid) through the host; the rows follow the card's messages 1025,
// 1026 and 1027. The tree's context menu adds, edits and deletes categories through FrmCplb.
class Cpml_S : public ListForm
{
    Q_OBJECT
    Q_CLASSINFO("listCommands", "new edit delete previous next")

public:
    enum Column { ColTick = 0, ColCode = 1, ColName = 3, ColSpec = 4, ColPrice = 18, ColRate = 19, ColId = 27, ColumnCount = 28 };

    explicit Cpml_S(QWidget* parent = nullptr);

    int GetID() override { return m_categoryId > 0 ? int(m_categoryId) : 1; }
    bool FileDelete() override;
    bool DoPrint(bool) override;
    bool PrintSetup() override { return DoPrint(false); }
    int PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam) override;

    // 修改产品类别: the ticked products to a category chosen in frmSelCpLb.
    void changeCategory();
    void toggleTick(int row);

    FrmCplb* categoryDialog() const { return m_categoryDialog; }
    frmSelCpLb* changeDialog() const { return m_changeDialog; }
    QPushButton* changeButton() const { return m_btn; }
    QString shownKind() const { return m_kind; }
    qint64 shownCategory() const { return m_categoryId; }

signals:
    void Detaile(int plCzID, int plID, ParameterCollection* cParameters);

protected:
    void setUpGrid() override;
    bool initList(const CommandLine& options) override;
    QTreeWidgetItem* fillTree() override;
    QTreeWidgetItem* openingNode(QTreeWidgetItem* root) override;
    QString rowsStatement(QTreeWidgetItem* node, QVariantMap* values) override;
    QString storedTextColumn(int col) const override;
    // The first column holds the ticks instead.
    int rowNumberColumn() const override { return -1; }
    QString rowStatement() const override;
    void rowsLoaded(int firstRow, int lastRow) override;
    bool belongsToShownNode(qint64 id) override;
    void addCardParameters(ParameterCollection* parameters, int row) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    QString rowName(int row) const override;
    void rowDoubleClicked() override;
    bool openGroupDialog(GroupWork work, const QString& code, qint64 id) override;
    void deleteGroup() override;

private:
    void applyKind();
    int listedRow(qint64 id) const;
    bool productExists(qint64 id) const;
    bool confirmBillsOfMaterials(qint64 id);
    bool refuseCategoryDelete(ProductCategories::DeleteCheck check);
    QString userName() const;

    ProductCodeScheme m_scheme{QString()};
    int m_deleteSwitch = 0;
    qint64 m_categoryId = 0;
    QString m_kind;
    QCheckBox* m_chk = nullptr;
    QPushButton* m_btn = nullptr;
    FrmCplb* m_categoryDialog = nullptr;
    frmSelCpLb* m_changeDialog = nullptr;
};
