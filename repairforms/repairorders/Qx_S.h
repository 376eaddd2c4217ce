#pragma once

#include "DocumentListForm.h"

#include <QVariantMap>

// The repair-order list (维修委托单): the repair orders of the entry program, each with the
// amounts of its audited settlement, and the lines of the current one under it. From its buttons
// the work on an order starts: a new order, the audit, the order's work dispatch, parts
// requisition and settlement (opened, or begun when there is none yet), and the vehicle's
// release through its tool. Each checks the order's state first and explains a refusal.
class Qx_S : public DocumentListForm
{
    Q_OBJECT

public:
    enum Column {
        ColNumber = 1,
        ColDate = 2,
        ColPlate = 3,
        ColStatus = 7,
        ColSettlementStatus = 9,
        ColReceivable = 11,
        ColDiscounted = 12,
        ColVoucher = 13,
        ColReceived = 14,
        ColAllowed = 15,
        ColOwing = 16,
        ColId = 23,
    };

    explicit Qx_S(QWidget* parent = nullptr);

    static DocumentListModel model();

protected:
    void buttonClicked(const QString& key) override;
    void setUpButtons() override;
    void rowsLoaded(int firstRow, int lastRow) override;
    bool refusesAudit(const QString& mark) override;

private:
    void dispatch();
    void requisition();
    void settle();
    void release();
    // The order's state code; false with the refusal shown when the order is voided, or when it
    // is not audited yet and the work named by `work` needs that.
    bool mayWorkOn(qint64 id, const QString& work);
    bool settled(qint64 id) const;
    qint64 scalarOf(const QString& sql, const QVariantMap& values) const;
    qint64 ofOrder(const QString& sql, qint64 id) const;
};
