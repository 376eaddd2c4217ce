#pragma once

#include "CPMLData.h"
#include "CardForm.h"

class CPMLDrawings;
class CPMLPicture;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QToolBar;
class QAction;

// The card of one product of the catalogue: a part, a repair item or an other fee, as its category's
// kind says. The kind, fixed when the card starts, chooses the captions and boxes and the products
// the card moves among. Three pages: the basic attributes, the picture (written by the save, in its
// transaction) and the drawings (written at once by their own buttons).
class CPML : public CardForm
{
    Q_OBJECT

public:
    enum Box {
        BoxCategory = 0, BoxCode = 1, BoxName = 2, BoxSpec = 3, BoxUnit = 4, BoxColour = 5, BoxRemark = 6, BoxShelf = 7,
        BoxMaker = 8, BoxMinimum = 9, BoxPurchase = 10, BoxPrice = 11, BoxModels = 12, BoxCommission = 13,
        BoxBarcode = 14, BoxCount = 15
    };
    enum Page { PageBasic = 1, PagePicture = 3, PageDrawings = 5 };

    explicit CPML(QWidget* parent = nullptr);

    const CPMLData::Category& startCategory() const { return m_category; }
    CPMLPicture* picture() const { return m_picture; }
    CPMLDrawings* drawings() const { return m_drawings; }
    // Shows a page as a click on its toolbar button does.
    void showPage(int page);
    int page() const { return m_page; }

    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;

protected:
    bool initCard() override;
    void takeParameters(ParameterCollection* parameters) override;
    SqlCondition recordSet() const override;
    void showRecord(const Recordset& rs) override;
    void clearRecord() override;
    void setEditableMore(bool on) override;
    void newStarted(bool copied) override;
    bool canEdit() override;
    void reveal(QWidget* control) override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;
    bool writeLines(qint64 id, bool isNew, QString* error) override;
    void saveCommitted(qint64 id) override;
    bool canDelete() override;
    bool inUse(qint64 id, bool* used, QString* error) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    void deleteFailed(const QString& text, int level) override;
    QString recordName() const override;

private:
    void buildControls();
    void declareFields();
    void applyKind();
    void loadPage();
    bool hasRight(int right, const QString& refusal);

    QList<jqTxt_S*> m_boxes;
    QLabel* m_title = nullptr;
    QToolBar* m_toolbar = nullptr;
    QList<QAction*> m_pageButtons;
    QStackedWidget* m_pages = nullptr;
    QCheckBox* m_outOfUse = nullptr;  // chkJY 取消使用
    CPMLPicture* m_picture = nullptr;
    CPMLDrawings* m_drawings = nullptr;
    int m_page = PageBasic;
    qint64 m_givenCategory = 0;
    CPMLData::Category m_category;
    bool m_inStartCategory = false;  // the first move keeps to the category the card was opened from
    bool m_fieldsDeclared = false;
    bool m_warningsAsked = false;
};
