#pragma once

#include "MemberLedgerForm.h"
#include "clsKjType.h"

// The member top-up: money paid onto a member card, kept as two ledger rows of one voucher
// number: the member-account line (top-up plus bonus, on the program's option glcode_je) and the
// cash line (the top-up alone, on the cash account of the account codes). The form shows the
// top-up through its member-account line; the bonus is what that line holds beyond the cash.
class Hy_Cz : public MemberLedgerForm
{
    Q_OBJECT

public:
    enum { BonusBox = 7 };

    explicit Hy_Cz(QWidget* parent = nullptr);

    const clsKjType& accountCodes() const { return m_codes; }
    qint64 cashLineId() const { return m_cashLineId; }

protected:
    bool initAccounts() override;
    void takeParameters(ParameterCollection* parameters) override;
    qint64 takeHandedPartner() override;
    void showAmounts(const Recordset& rs) override;
    void clearRecord() override;
    bool canSaveAmounts() override;
    bool saveRecord(qint64* id, bool isNew, QString* error) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    bool checkLines(bool undo, QString* error) override;

private:
    clsKjType m_codes;
    qint64 m_cashLineId = 0;
    qint64 m_handedPartner = 0;
};
