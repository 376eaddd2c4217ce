#pragma once

#include "NumberDomain.h"

#include <optional>

#include <QList>
#include <QString>

#include "CardForm.h"

class QLabel;
namespace MemberData {
struct Card;
}

// The document form of the member ledger (top-up and points exchange): one document is one or two
// rows of gl_accvouch on the program's member account, addressed by the id of its first row. The
// card moves over its program's rows within the window of accounting periods (or, opened for one
// document, over that one until it first moves), and audits and unaudits; the rows are written
// only through the ledger voucher, each write of a document in the card's one transaction.
//
// Boxes are the control array jqTxt; the subclass names what its own boxes hold, shows the amounts
// and writes, deletes and audits the rows.
class MemberLedgerForm : public CardForm
{
    Q_OBJECT

public:
    // The boxes every member document shares.
    enum Box { CardBox = 0, DateBox = 1, NameBox = 2, AmountBox = 3, MakerBox = 4, DigestBox = 5, AuditorBox = 6 };

    bool Check(CheckParameters*) override { return audit(false); }
    bool UnCheck(CheckParameters*) override { return audit(true); }
    bool CheckStatus(const QString& psStatusName) override;
    QString Attributes(const QString& psName) override;

protected:
    struct BoxPlace
    {
        int index;
        QString caption;
        int row;
        int column;
        // A number box (amounts, points) and what its number means.
        std::optional<NumberDomain> number = std::nullopt;
    };

    // formName: the name of the layout file and of the failure texts ("Hy_Cz"); title: the
    // caption of the title label; accountOption: the program option naming the member account.
    MemberLedgerForm(const QString& formName, const QString& title, const QString& accountOption,
                     const QList<BoxPlace>& boxes, const QList<int>& readOnly, QWidget* parent);

    // --- what the subclass adds -------------------------------------------------------------
    // Called by Init before the account option is read; false ends Init.
    virtual bool initAccounts() { return true; }
    // The amounts of the shown document, after the shared boxes were filled.
    virtual void showAmounts(const Recordset& rs) = 0;
    // The amount checks of the save (after card and date); false when a refusal was shown.
    virtual bool canSaveAmounts() = 0;
    // Audits or unaudits every row of the shown document inside one transaction.
    virtual bool checkLines(bool undo, QString* error) = 0;
    // What an audit refuses with, shown once its transaction is rolled back.
    struct Refusal
    {
        QString text;
        QString title;
        jqTxt_S* focus = nullptr;
    };
    // More tests of an audit, inside its transaction once the member's row is held (after the
    // member test): a refusal in *refusal; false, with the reason in *error, when they failed.
    virtual bool testCheck(Refusal* /*refusal*/, QString* /*error*/) { return true; }
    // A usable card was just chosen in the card box.
    virtual void cardChosen(qint64 /*partnerId*/) {}
    // A new document of a partner handed in by the opener.
    virtual qint64 takeHandedPartner() { return 0; }

    // --- CardForm -----------------------------------------------------------------------------
    bool initCard() override;
    SqlCondition recordSet() const override;
    void moving() override { m_requested = openedFor(); }
    void showRecord(const Recordset& rs) override;
    void clearRecord() override;
    void newStarted(bool copied) override;
    bool canEdit() override;
    bool canSave() override;
    void saveFailed(const SaveFailure& failure) override;
    bool canDelete() override;
    void deleteFailed(const QString& text, int level) override;
    void filterChanged(bool active) override;
    void popupRequested(const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c) override;
    void resizeEvent(QResizeEvent* event) override;

    // An information box titled "提示:", the focus to the box that is wrong.
    void refuse(const QString& text, jqTxt_S* focusBox = nullptr);
    QString account() const { return m_account; }
    qint64 memberId() const { return m_memberId; }
    qint64 partnerId() const;
    int currentPeriod() const;

private:
    void buildForm(const QString& title, const QList<BoxPlace>& boxes);
    void cardTyped(const QString& text, QVariant* value, QString* display);
    // The member of a usable card just chosen.
    void takeMember(const MemberData::Card& card);
    bool audit(bool undo);
    // The member and subclass tests of an audit, inside its transaction.
    bool testAudit(bool undo, Refusal* refusal, QString* error);
    // Whether the stored first row of the shown document is audited.
    bool storedAudited(bool* ok = nullptr);
    void setAuditedShown(bool audited);

    QString m_accountOption;
    QString m_account;
    qint64 m_memberId = 0;
    qint64 m_requested = 0;  // the document the card was opened for, until it first moved
    bool m_laidOut = false;

    QLabel* m_labSucceed = nullptr;
    QLabel* m_labFilter = nullptr;
};
