#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "ProductCodeScheme.h"
#include "ValueLock.h"

class QLabel;
class QPushButton;
class QRadioButton;
class SystemObject;
class jqTxt_S;

// The modal dialog "产品类别" in which one product category is added beside or below the category
// chosen in the product list, or edited. Its code is the parent's code followed by an own part
// as long as the code scheme (setting cpbm) gives for the level below the parent; a child keeps
// its parent's product kind, and a saved kind spreads to every category below.
class FrmCplb : public QDialog
{
    Q_OBJECT

public:
    enum Mode { EditCategory = 0, AddBeside = 1, AddBelow = 2 };
    enum Box { CodeBox = 0, NameBox = 1, RemarkBox = 2, MaterialBox = 3, ReceivableBox = 4, PayableBox = 5,
               SupplierBox = 6, BoxCount = 7 };

    explicit FrmCplb(QWidget* parent = nullptr);
    ~FrmCplb() override;

    // Shows the dialog for the category of `psLbCode` (empty for the tree's root) and returns true
    // once it is closed; false without showing it when the user declines to add below a category
    // that has products.
    bool Ux_Init(SystemObject* pcSystem, int plCzID, const QString& psLbCode, int plType, qint64 plID);

    jqTxt_S* box(int index) const { return m_box[index]; }
    QLabel* parentLabel() const { return m_lblParent; }
    QLabel* idLabel() const { return m_lblId; }
    QLabel* patternLabel() const { return m_lblPattern; }
    QRadioButton* option(int index) const { return m_opt[index]; }
    QPushButton* saveButton() const { return m_cmdSave; }
    int codeMaxLength() const;

    bool SaveCategory();

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void ReturnData(qint64 plID, const QString& psPreBm, const QString& psCode, const QString& psName, int plType);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void resetControls();
    bool CheckCategoryInUse(const QString& code);
    void LoadCategory(qint64 id);
    bool Cansave(const QString& fullCode);
    // The code, and the name where the shop keeps names apart (cplbnameuniquely) and the clerk
    // typed or changed it, each the category's own: asked before the save and again under their
    // locks inside it.
    QList<ValueLock::Unique> uniqueValues(const QString& fullCode) const;
    void showKind(const QString& kind, bool onlyThis);
    QString chosenKind() const;
    qint64 shownId() const;

    QPointer<SystemObject> m_system;
    ProductCodeScheme m_scheme{QString()};
    QString m_openedCode;
    QString m_nameRead;  // the name of the category shown, as stored
    int m_progId = 0;
    int m_mode = 0;

    QLabel* m_lblPattern = nullptr;
    QLabel* m_lblParent = nullptr;
    QLabel* m_lblId = nullptr;
    jqTxt_S* m_box[BoxCount] = {};
    QRadioButton* m_opt[3] = {};
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdClose = nullptr;
};
