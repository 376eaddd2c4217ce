#pragma once

#include "QxVehicle.h"
#include "RepairDocumentForm.h"

class QLabel;

// "维修委托单": the entry form of a repair order (program 500005 by default). The header names the
// vehicle, its owner and the owner's member card, found from one another through the pickers;
// the lines are repair items, parts and other fees, each in its own grid, priced for the customer.
// A plate or owner not yet in the master data is added with the order, in the save's transaction.
// An order converted from a quotation (start parameters BJID, BJCZID) takes the quotation's header
// and lines, and marks the quotation converted when it is saved.
class Qx_Add : public RepairDocumentForm
{
    Q_OBJECT

public:
    explicit Qx_Add(QWidget* parent = nullptr);

    static DocumentModel model();

    bool FileSave() override;

protected:
    void takeParameters(ParameterCollection* parameters) override;
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentStarted() override;
    void documentEditable(bool on) override;
    bool canSave() override;
    QList<ValueLock::Value> typedValues() const override;
    bool typedValuesFree(bool isNew, QString* error) override;
    bool writeHeader(qint64 id, bool isNew, const QString& number) override;
    bool writeDocumentLines(qint64 id, QString* error) override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;
    void saveFailed(const SaveFailure& failure) override;

private:
    void buildControls();
    void declareFields();
    // LoadQuotation: the quotation's header and lines into the new order.
    bool loadQuotation(int program, qint64 quotationId);
    // A write-back of the vehicle refused: told once the save is rolled back, with the way on.
    void refuseVehicleChange(const QxVehicle::Conflict& conflict);
    // The order shown once it is saved stands alone: "记录：1/1".
    void showSingleRecord();

    qint64 m_quotationId = 0;          // BJID
    int m_quotationProgram = 0;        // BJCZID
    // The mileage the order shown was stored with: a reading the clerk did not change is not
    // written to the vehicle again (an older order's would set its odometer back).
    QString m_shownMileage;
    qint64 m_savedVehicle = 0;         // the vehicle and owner of the header being written
    qint64 m_savedOwner = 0;
};
