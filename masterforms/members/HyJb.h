#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "IDesignUI.h"
#include "IFormUI.h"
#include "Database.h"
#include "RecordHelper.h"
#include "SystemObject.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class ShadowLabel;
class Splitter;
class cTreeView;
class cVBALImageList;
class jqTxt_S;

// The member levels (PDMHyjb): a tree of the levels under the root "会员级别" beside the fields
// of the selected level. The tree is locked while a level is entered; a level that memberships
// still name cannot be deleted.
class HyJb : public QWidget, public IFormUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI)

public:
    // The boxes of jqT by what they hold.
    enum Box {
        NameBox = 0, ValidityBox = 1, CardPriceBox = 2, CodeBox = 3, SalesDiscountBox = 4, SalesPointsBox = 5,
        OpeningValueBox = 6, OpeningPointsBox = 7, ServiceDiscountBox = 8, ServicePointsBox = 9,
    };

    explicit HyJb(QWidget* parent = nullptr);
    ~HyJb() override;

    // IFormUI
    bool Init(SystemObject* pcSystem, int plCzID, int plID) override;
    bool Clear() override;
    bool FileNew() override;
    bool FileNewNext() override { return false; }
    bool FileEdit() override;
    bool FileDelete() override;
    bool FileSave() override;
    bool FileCancel() override;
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
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override;
    bool Help() override { return false; }
    bool DoSetStatus(const QString&, bool) override { return false; }
    int GetID() override { return int(m_currentId); }
    bool CheckStatus(const QString&) override { return false; }
    QString ReturnPrintName() override { return QString(); }
    bool IsDirty() override { return false; }
    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;
    QString Attributes(const QString&) override { return QString(); }

    // IDesignUI
    QWidgetList Controls() override;
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection* RHS) override;

    jqTxt_S* box(int index) const { return m_boxes.value(index); }
    QTreeWidget* tree() const { return m_tv; }

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void FormRefreshed(ParameterCollection* cParameters);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void onSelected(QTreeWidgetItem* node);
    void ShowLevel(qint64 id);
    void ClearFields();
    void SetEditable(bool flag);
    bool Cansave();
    // Another level holding the value in the column, or 0.
    qint64 otherLevelWith(const QString& column, const QString& value, bool* ok);
    bool iscandelete(qint64 id);
    void failure(const QString& text);
    void notice(const QString& text);
    void onSplitterMoved(bool changed, int distance);
    QString layoutFile() const;

    QPointer<SystemObject> m_system;
    RecordHelper m_recordHelper;
    qint64 m_currentId = 0;

    ShadowLabel* m_title = nullptr;
    QTreeWidget* m_tv = nullptr;
    Splitter* m_sp = nullptr;
    QFrame* m_view = nullptr;
    QLabel* m_rightsLabel = nullptr;
    QPlainTextEdit* m_remark = nullptr;
    QList<jqTxt_S*> m_boxes;
    cVBALImageList* m_images = nullptr;
    cTreeView* m_tvWrapper = nullptr;
};
