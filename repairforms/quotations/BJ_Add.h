#pragma once

#include "RepairDocumentForm.h"

class QLabel;

// The header boxes of the quotation's entry form (the control array jqTxt by index): the repair
// order's where the two share a box, the member number and the vehicle name where they differ.
namespace BJBox {
enum {
    Engine = QxBox::Engine,
    Frame = QxBox::Frame,
    Number = QxBox::Number,
    Plate = QxBox::Plate,
    Owner = QxBox::Owner,
    Date = QxBox::Date,  // 预约日期
    Nature = QxBox::Nature,
    Model = QxBox::Model,
    RepairType = QxBox::RepairType,
    Remark = QxBox::Remark,
    AuditDate = QxBox::AuditDate,
    MakeDate = QxBox::MakeDate,
    Maker = QxBox::Maker,
    Mileage = QxBox::Mileage,
    Sender = QxBox::Sender,  // 预约人
    Phone = QxBox::Phone,
    Total = QxBox::Total,
    Auditor = QxBox::Auditor,
    PlateBefore = QxBox::PlateBefore,
    Name = 19,
    Member = 20,
    Count = 21
};
}

// "预约报价单": the entry form of an appointment quotation (program 500052). The repair order's
// header and lines with fewer rules: the vehicle and owner come only from the master data (a
// plate or owner not known there fails its box), no nature makes a line free, and the prices
// offered are those of the customer's audited quotations. An audited quotation can be turned
// into a repair order from the list; the form then marks it "转委托单".
class BJ_Add : public RepairDocumentForm
{
    Q_OBJECT

public:
    explicit BJ_Add(QWidget* parent = nullptr);

    static DocumentModel model();

protected:
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentStarted() override;
    bool canSave() override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;

private:
    void buildControls();
    void declareFields();

    QLabel* m_converted = nullptr;    // Lab_ZQX 转委托单
};
