#pragma once

#include "CardForm.h"

class CarReminders;
class QCheckBox;
class QLabel;
class jqGrid;

// The card of one vehicle: plate, papers, make and model, its owner (a customer) and driver, and
// the vehicle's due-date reminders. Open lists learn of every added, changed and deleted vehicle
// through SendMessage.
class Car : public CardForm
{
    Q_OBJECT

public:
    // The boxes of the jqTxt array.
    enum Box {
        BoxOwner = 0, BoxPlate = 1, BoxOwnerPhone = 2, BoxFrame = 3, BoxDriver = 4, BoxLicenceClass = 5,
        BoxColour = 6, BoxDriverPhone = 7, BoxType = 8, BoxMake = 9, BoxModel = 10, BoxLicence = 11, BoxRemark = 12,
        BoxCount = 13
    };

    explicit Car(QWidget* parent = nullptr);
    ~Car() override;

    jqGrid* reminderGrid() const { return m_grid; }

protected:
    bool initCard() override;
    void showRecord(const Recordset& rs) override;
    void clearRecord() override;
    void newStarted(bool copied) override;
    void editStarted() override;
    bool canSave() override;
    QList<ValueLock::Value> typedValues() const override;
    bool typedValuesFree(bool isNew, QString* error) override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;
    bool writeLines(qint64 id, bool isNew, QString* error) override;
    void saveCommitted(qint64 id) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    QString recordName() const override;
    void typedWithoutPicker(jqTxt_S* box, const QString& text, QVariant* value, QString* display) override;

private:
    void buildControls();
    void loadReminders(qint64 id);
    // Whether the clerk typed the plate: a new vehicle's, or one changed from the plate read.
    bool plateTyped(bool isNew) const;

    CarReminders* m_reminders = nullptr;
    QList<jqTxt_S*> m_boxes;
    jqGrid* m_grid = nullptr;
    QString m_plateRead;  // the plate of the vehicle shown, as stored
};
