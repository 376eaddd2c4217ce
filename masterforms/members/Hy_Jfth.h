#pragma once

#include "MemberLedgerForm.h"

// The points exchange: points taken off a member card for goods or services, one ledger row on
// the points account of the program's option glcode_jf with the points as its credit. The points
// available are the partner's balance on that account in the current period less the exchanges
// still waiting for their audit, so that two pending exchanges never spend the same points.
class Hy_Jfth : public MemberLedgerForm
{
    Q_OBJECT

public:
    enum { AvailableBox = 7 };

    explicit Hy_Jfth(QWidget* parent = nullptr);

    // Fills 可用积分 with the points the partner may still spend (the shown exchange left out).
    void ShowPointsBalance(qint64 partnerId);

protected:
    void showAmounts(const Recordset& rs) override;
    bool canSaveAmounts() override;
    bool saveRecord(qint64* id, bool isNew, QString* error) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    bool checkLines(bool undo, QString* error) override;
    bool testCheck(Refusal* refusal, QString* error) override;
    void cardChosen(qint64 partnerId) override { ShowPointsBalance(partnerId); }

private:
    // The refusal of points beyond those available, or empty text.
    QString pointsBeyondBalance() const;
};
