#pragma once

#include "DocumentListForm.h"

// The settlement list (维修结算单): the settlements of the settlement program with their amounts
// and what is still owed, and the receipts of the current one under them. The cashier collects a
// settlement's payment here (收款) or cancels every collection made on it (取消收款) through the
// payment window; the row's state, amounts and receipts are read again afterwards.
class Js_S : public DocumentListForm
{
    Q_OBJECT

public:
    enum Column {
        ColNumber = 1,
        ColDate = 2,
        ColPlate = 5,
        ColStatus = 9,
        ColReceivable = 12,
        ColDiscounted = 13,
        ColVoucher = 14,
        ColReceived = 15,
        ColAllowed = 16,
        ColOwing = 17,
        ColId = 23,
        ColMark = 24,  // smark, hidden: what is owed before the audit is the whole amount
    };

    explicit Js_S(QWidget* parent = nullptr);

    static DocumentListModel model();

    // The current row's collected amounts read again; false after a failure, which was shown.
    bool LoadSK();

protected:
    void buttonClicked(const QString& key) override;
    void rowsLoaded(int firstRow, int lastRow) override;

private:
    void collect(bool collecting);
    // The current row's collected amounts read again; false with the reason after a failure.
    bool readAmounts(QString* error);
    void showOwing(int row);
};
