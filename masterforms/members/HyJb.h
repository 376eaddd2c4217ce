#pragma once

#include <memory>

#include "CardForm.h"

class QFrame;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class Splitter;
class cTreeView;
class cVBALImageList;

// The member levels (PDMHyjb): a tree of the levels under the root "会员级别" beside the fields
// of the selected level. The tree chooses the level shown (the card moves, finds and deletes
// through it); it is locked while a level is entered. A level that memberships still name
// cannot be deleted.
class HyJb : public CardForm
{
    Q_OBJECT

public:
    // The boxes of jqT by what they hold.
    enum Box {
        NameBox = 0, ValidityBox = 1, CardPriceBox = 2, CodeBox = 3, SalesDiscountBox = 4, SalesPointsBox = 5,
        OpeningValueBox = 6, OpeningPointsBox = 7, ServiceDiscountBox = 8, ServicePointsBox = 9,
    };

    explicit HyJb(QWidget* parent = nullptr);
    ~HyJb() override;

    // IFormUI: the tree stands for navigation, find and delete; there is no filter and no print.
    bool Clear() override;
    bool FileCancel() override;
    bool FileDelete() override;
    bool Find(const QVariant& pvData) override;
    bool FindNext() override { return false; }
    bool Filter(const QVariant&) override { return false; }
    bool Refresh() override;
    bool RecordTop() override { return false; }
    bool RecordPrevious() override;
    bool RecordNext() override;
    bool RecordBottom() override { return false; }
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override;
    bool DoSetStatus(const QString&, bool) override { return false; }
    bool IsDirty() override { return false; }
    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;

    QTreeWidget* tree() const { return m_tv; }

protected:
    void resizeEvent(QResizeEvent* event) override;

    bool initCard() override;
    void showRecord(const Recordset& rs) override;
    void clearRecord() override;
    void setEditableMore(bool on) override;
    void editStarted() override;
    bool canSave() override;
    bool writeRecord(qint64 id, bool isNew) override;
    void saveFailed(const SaveFailure& failure) override;
    void saveCommitted(qint64 id) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    void popupRequested(const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c) override;

private:
    void buildForm();
    void onSelected(QTreeWidgetItem* node);
    void failure(const QString& text);
    void notice(const QString& text);
    void onSplitterMoved(bool changed, int distance);
    QString layoutFile() const;

    QTreeWidget* m_tv = nullptr;
    Splitter* m_sp = nullptr;
    QFrame* m_view = nullptr;
    QPlainTextEdit* m_remark = nullptr;
    std::unique_ptr<cVBALImageList> m_images;
    cTreeView* m_tvWrapper = nullptr;
};
