#pragma once

#include <QDialog>
#include <QPointer>

#include "MemberBook.h"
#include "ValueLock.h"

class QPushButton;
class SystemObject;
class clsKjType;
class jqTxt_S;

// "新增会员": enrols a customer as a member, or shows and edits a member (opened with its id). The
// card's opening stored value and points go to the ledger with the membership, in one save.
class frmAddHy : public QDialog
{
    Q_OBJECT

public:
    enum Box {
        CustomerBox = 0, NumberBox, NameBox, LevelBox, PhoneBox, JoinedBox, RemarkBox, CardBox, IssuedBox,
        ClosingBox, PasswordBox, ConfirmBox, SerialBox, OpeningValueBox, ValueNowBox, OpeningPointsBox,
        PointsNowBox, ValidBox, CreditBox, CardTypeBox, LastYearBox, YearBeforeBox, BoxCount
    };

    explicit frmAddHy(QWidget* parent = nullptr);

    // Sets every field for this use, loads the member (id not 0) and shows the dialog modally.
    void Ux_Init(SystemObject* pcSystem, int plProgID, qint64 plHyID, clsKjType* pcKjType);

    jqTxt_S* box(int index) const { return m_box[index]; }
    bool save();

signals:
    void EvHasSelect(qint64 plHyID, bool pbNew);

private:
    void buildControls();
    void bindLookups();
    void loadMember();
    void levelChosen(qint64 levelId);
    void customerChosen(QObject* record);
    bool isCanSave();
    // The number and the card no other active member may hold, where the clerk typed or changed
    // them: asked before the save and again under their locks inside it. `boxes` their boxes.
    QList<ValueLock::Unique> uniqueValues(QList<int>* boxes) const;
    bool refuse(const QString& text, const QString& title, int focusBox);
    MemberEntry entry() const;
    QDate dateOf(int index) const;

    QPointer<SystemObject> m_system;
    int m_progId = 0;
    qint64 m_memberId = 0;
    QString m_numberRead;  // the member's number and card as stored, for a member edited
    QString m_cardRead;
    clsKjType* m_accounts = nullptr;
    jqTxt_S* m_box[BoxCount] = {};
    QPushButton* m_done = nullptr;
    QPushButton* m_cancel = nullptr;
};
