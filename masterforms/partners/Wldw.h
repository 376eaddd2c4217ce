#pragma once

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include "CardSender.h"
#include "IDesignUI.h"
#include "IFormUI.h"
#include "Database.h"
#include "RecordHelper.h"

class CheckParameters;
class ParameterCollection;
class QCheckBox;
class QFrame;
class QLabel;
class Recordset;
class SystemObject;
class jqGrid;
class jqTxt_S;

// The card of one business partner (customer, supplier or outside processing shop): its contact
// type, code, name, address, contact, telephone, remark and disabled flag, and in a grid its
// vehicles. Lists open it with the parameters "lLx" (kind), "lLbID" (contact type) and "lProgID"
// (the list's program number, sent back with every change as 1025 added, 1026 changed, 1027
// deleted; a card opened without it, from the menu, sends its own program number).
class Wldw : public QWidget, public IFormUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI)

public:
    explicit Wldw(QWidget* parent = nullptr);
    ~Wldw() override;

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
    bool FindNext() override;
    bool Filter(const QVariant& pvData) override;
    bool Refresh() override { return move(RecordHelper::Last); }
    bool RecordTop() override { return move(RecordHelper::First); }
    bool RecordPrevious() override { return move(RecordHelper::Previous); }
    bool RecordNext() override { return move(RecordHelper::Next); }
    bool RecordBottom() override { return move(RecordHelper::Last); }
    bool Check(CheckParameters*) override { return false; }
    bool UnCheck(CheckParameters*) override { return false; }
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override { return false; }
    bool Help() override { return false; }
    bool DoSetStatus(const QString& psStatusName, bool pbStatus) override;
    int GetID() override { return int(m_id); }
    bool CheckStatus(const QString&) override { return false; }
    QString ReturnPrintName() override { return m_printName; }
    bool IsDirty() override { return m_dirty; }
    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;
    QString Attributes(const QString&) override { return QString(); }

    // IDesignUI
    QWidgetList Controls() override;
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection* RHS) override;

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void FormRefreshed(ParameterCollection* cParameters);
    void Property(const QString& psName, const QVariant& psValue, bool pbAutoUpdate);
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void setCaptionsByKind();
    void setEditable(bool editable);
    void clearCard();
    void display(const Recordset& rs, const QString& position);
    void loadVehicles();
    // The partners the card moves among, with placeholders whose values go into `values`.
    QString partnerSet(bool withBinding, QVariantMap& values) const;
    bool move(int direction);
    bool findWith(const QString& condition, const QVariantMap& values, bool keepOnMiss);
    bool readBack(qint64 id);
    bool canSave();
    bool writePartner();
    bool vehicleRowDeleting(int row);
    QString layoutFile() const;

    QPointer<SystemObject> m_system;
    RecordHelper m_records;
    int m_progId = 0;
    qint64 m_openedFor = 0;    // the partner the card was opened for, until the first clear
    qint64 m_id = 0;
    qint64 m_previousId = 0;
    int m_kind = 0;
    qint64 m_typeId = 0;
    CardSender m_sender;
    QString m_typeName;
    QString m_typeCode;
    QList<qint64> m_restriction;
    QList<qint64> m_removedVehicles;
    QString m_findCondition;
    QVariantMap m_findValues;
    bool m_dirty = false;
    bool m_loading = false;
    QString m_printName;

    QLabel* m_lbl = nullptr;
    QLabel* m_lblRecord = nullptr;
    QFrame* m_frame = nullptr;
    QList<jqTxt_S*> m_txt;
    QCheckBox* m_chkJY = nullptr;
    QCheckBox* m_chk = nullptr;
    QLabel* m_label = nullptr;
    jqGrid* m_grid = nullptr;
};
