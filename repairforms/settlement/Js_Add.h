#pragma once

#include "IFormToolUI.h"
#include "RepairDocumentForm.h"

class QLabel;
class QPushButton;

// The header boxes of the settlement's entry form (the control array jqTxt by index): the repair
// order's where the two share a box, then the settlement's own number, date and amounts.
namespace JsBox {
enum {
    Engine = QxBox::Engine,
    Frame = QxBox::Frame,
    Order = QxBox::Number,  // 维修单号, the repair order's id as its value
    Plate = QxBox::Plate,
    Owner = QxBox::Owner,
    RepairDate = QxBox::Date,  // 送修日期
    Nature = QxBox::Nature,
    Model = QxBox::Model,
    RepairType = QxBox::RepairType,
    Remark = QxBox::Remark,
    AuditDate = QxBox::AuditDate,
    MakeDate = QxBox::MakeDate,
    Maker = QxBox::Maker,
    Mileage = QxBox::Mileage,
    Sender = QxBox::Sender,
    Phone = QxBox::Phone,
    Total = QxBox::Total,  // 合计费用
    Auditor = QxBox::Auditor,
    PlateBefore = QxBox::PlateBefore,
    Number = 19,  // 结算单号
    Date = 20,    // 结算日期
    Member = QxBox::Member,
    Name = QxBox::Name,
    ItemFee = 23,
    PartFee = 24,
    OtherFee = 25,
    ManageFee = 26,
    Discounted = 27,  // 折后金额: 折后费用 + 代金券
    Voucher = 28,     // 代金券
    Received = 29,    // 实收金额 (收款合计)
    Allowed = 30,     // 优惠金额 (扣款合计)
    Owing = 31,       // 欠收金额
    Count = 32
};
}

// "维修结算单": the entry form of a vehicle settlement (program 500013). A settlement is built from
// one audited repair order (picked with "选择维修单", or the order the list passed as QXID): the
// order's header, its repair items with the employees dispatched to them, its parts as the
// warehouse gave them and its fees. The lines are priced and recomputed as the repair order's;
// the collected amounts come from the payment window and are shown only.
class Js_Add : public RepairDocumentForm, public IFormToolUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI IFormToolUI)

public:
    explicit Js_Add(QWidget* parent = nullptr);

    static DocumentModel model();

    QPushButton* pickButton() const { return m_pick; }

    // LoadDataQx: the repair order's header and lines in place of what the form shows. The lines
    // of a saved settlement that is rebuilt go with the next save; a failed read (no such order,
    // a database error) leaves the form, and the saved lines, as they were.
    bool LoadDataQx(qint64 orderId);
    // LoadPG: the employees dispatched to the repair-order line of an items row.
    bool LoadPG(int row);
    // IFormToolUI: "收款记账..." (sk) and "取消收款记账..." (unsk) through the payment window, then
    // the collected amounts read again (LoadSK); the result is always false.
    ToolMenu* Tools() override;
    bool Action(const QString& psKey) override;
    // sfIntoNewDj: the settlement copied into the program of the option intoprogid (its header and
    // lines, the lines' keys from the key counter), opened for editing (fileedit) with lInto 1; a
    // copy made before for the same repair order is opened instead (Detaile).
    bool sfIntoNewDj(qint64 orderId, qint64 settlementId);
    bool intoMode() const { return m_intoMode; }
    int intoProgram() const { return sisterProgram(QStringLiteral("intoprogid")); }

    // LoadSK: the collected amounts of the settlement shown, then the totals; the lists are told (6).
    bool LoadSK();

    // SumHJ: the grids' totals, the total with the management fee, and the amount outstanding.
    bool SumHJ();

signals:
    void fileedit(int plCzID, int plID, ParameterCollection* cParameters);
    void Detaile(int plCzID, int plID, ParameterCollection* cParameters);

protected:
    bool initDocument() override;
    void takeParameters(ParameterCollection* parameters) override;
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentStarted() override;
    void documentEditable(bool on) override;
    bool canSave() override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;
    bool parentIds(QList<qint64>* ids) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;

private:
    // QxForm
    jqTxt_S* headerBox(int index) const override { return at(index); }
    void showLinesTotal(const Money& total) override;

    // LoadPG for every items row, the dispatched employees read at once for the lines of the
    // settlement (or of the repair order) `documentId`.
    bool loadDispatched(bool ofSettlement, qint64 documentId);
    // A header box by index, also one the record does not read (欠收金额); null past the last.
    jqTxt_S* at(int index) const { return m_boxList.value(index); }
    void buildControls();
    void declareFields();
    void pickRepairOrder();
    bool loadOrderHeader(qint64 orderId);
    void showOwing();
    Money amountOf(int index) const;
    void showAmount(int index, Money amount, bool emptyWhenZero);
    // The copy's header and lines inside the caller's transaction; false with the reason.
    bool copyInto(qint64 settlementId, qint64 copyId, int program, QString* error);

    QLabel* m_stateMark = nullptr;     // Lab_Succeed: the status once the settlement is audited
    QPushButton* m_pick = nullptr;     // 选择维修单
    qint64 m_orderToLoad = 0;          // QXID
    bool m_intoMode = false;           // lInto 1: a copy, whose collected amounts are typed
};
