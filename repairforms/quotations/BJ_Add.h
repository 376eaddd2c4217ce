#pragma once

#include "DocumentForm.h"
#include "QxForm.h"

class QCheckBox;
class QLabel;
class QxHeader;
class QxLineGrids;
class jqGrid;
class jqVSTabCtl;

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
class BJ_Add : public DocumentForm, private QxForm
{
    Q_OBJECT

public:
    explicit BJ_Add(QWidget* parent = nullptr);
    ~BJ_Add() override;

    static DocumentModel model();

    jqGrid* lineGrid(int kind) const;
    jqVSTabCtl* tabs() const;
    QCheckBox* followUpCheck() const { return m_followUp; }

protected:
    bool initDocument() override;
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentStarted() override;
    bool canSave() override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // QxForm
    SystemObject* formSystem() const override { return system(); }
    int formProgram() const override { return progId(); }
    int formPriceMode() const override { return fetchPriceMode(); }
    bool formEditing() const override { return state() != State::Viewing; }
    bool formLoading() const override { return loading(); }
    jqTxt_S* headerBox(int index) const override { return box(index); }
    bool mayRemoveLine(qint64 lineId) override { return canRemoveLine(lineId); }
    void lineWasRemoved(qint64 lineId) override { lineRemoved(lineId); }

    void buildControls();
    void declareFields();
    void boxLeft();

    QxHeader* m_header = nullptr;
    QxLineGrids* m_lines = nullptr;
    QList<jqTxt_S*> m_boxList;
    QCheckBox* m_followUp = nullptr;  // chkHF 客户回访
    QCheckBox* m_reference = nullptr; // Chk 引用数据(&H)
    QLabel* m_converted = nullptr;    // Lab_ZQX 转委托单
};
