#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include "CardSender.h"
#include "CarReminders.h"
#include "Database.h"
#include "IDesignUI.h"
#include "IFormUI.h"
#include "RecordHelper.h"

class ParameterCollection;
class QCheckBox;
class QLabel;
class SystemObject;
class jqGrid;
class jqTxt_S;

// The card of one vehicle: plate, papers, make and model, its owner (a customer) and driver, and
// the vehicle's due-date reminders. Open lists learn of every added, changed and deleted vehicle
// through SendMessage.
class Car : public QWidget, public IFormUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI)

public:
    // The boxes of the jqTxt array.
    enum Box {
        BoxOwner = 0, BoxPlate = 1, BoxOwnerPhone = 2, BoxFrame = 3, BoxDriver = 4, BoxLicenceClass = 5,
        BoxColour = 6, BoxDriverPhone = 7, BoxType = 8, BoxMake = 9, BoxModel = 10, BoxLicence = 11, BoxRemark = 12,
        BoxCount = 13
    };

    explicit Car(QWidget* parent = nullptr);
    ~Car() override;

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
    bool Refresh() override { return navigate(RecordHelper::Last); }
    bool RecordTop() override { return navigate(RecordHelper::First); }
    bool RecordPrevious() override { return navigate(RecordHelper::Previous); }
    bool RecordNext() override { return navigate(RecordHelper::Next); }
    bool RecordBottom() override { return navigate(RecordHelper::Last); }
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

    jqTxt_S* box(int index) const { return m_boxes.value(index); }
    jqGrid* reminderGrid() const { return m_grid; }

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void FormRefreshed(ParameterCollection* cParameters);
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);

private:
    void buildControls();
    void connectControls();
    void setEditable(bool on);
    void clearCard();
    bool navigate(int direction);
    // Shows the vehicle with that id (read back after a save, a cancel or a status change).
    bool showVehicle(qint64 id);
    void display(const Recordset& rs, const QString& position);
    bool locate(const QString& findCondition, const QVariantMap& values, bool clearWhenMissing);
    bool criteriaOf(const QVariant& pvData, int set, QString& condition, QVariantMap& values);
    bool showResult(const QVariant& result, const Recordset& rs, const QString& position, bool clearWhenMissing);
    bool validToSave();
    bool writeVehicle(qint64& id, bool isNew, QString& error, bool& statementFailed);
    QString layoutFile() const;

    void onHelpRequest(int index, const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void onValidateText(int index, const QString& text, const QString& text2, const QString& text3,
                        QVariant* value, QString* display);
    bool validateOwner(const QString& text, QVariant* value, QString* display);

    QPointer<SystemObject> m_system;
    RecordHelper m_records;
    CarReminders* m_reminders = nullptr;
    int m_progId = 0;
    qint64 m_openedFor = 0;  // the vehicle the card was opened for, until the first clearing
    qint64 m_id = 0;
    qint64 m_beforeId = 0;   // shown before the last new or edit, for FileCancel
    CardSender m_sender;
    QString m_findCondition;
    QVariantMap m_findValues;
    QString m_filterCondition;
    QVariantMap m_filterValues;
    QString m_printName;
    bool m_dirty = false;

    QLabel* m_title = nullptr;
    QLabel* m_gridLabel = nullptr;
    QLabel* m_lblRecord = nullptr;
    QCheckBox* m_chk = nullptr;
    QList<jqTxt_S*> m_boxes;
    jqGrid* m_grid = nullptr;
};
