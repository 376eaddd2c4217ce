#pragma once

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QPushButton;
class SystemObject;
class clsKjType;
class jqTxt_S;

// One valid membership in one of three modes: card change ("会员换卡"), cancellation ("会员退会",
// the card balance and points written off the ledger) and level upgrade ("会员升级").
class frmEditHy : public QDialog
{
    Q_OBJECT

public:
    enum Mode { CardChange = 0, Cancellation = 1, Upgrade = 2 };
    enum Box { NewCardBox = 0, OldPasswordBox, NewPasswordBox, ConfirmBox, NewLevelBox, BoxCount };
    enum Info { CardInfo = 0, NameInfo, LevelInfo, KindInfo, BalanceInfo, SpentInfo, PointsInfo, InfoCount };

    explicit frmEditHy(QWidget* parent = nullptr);

    // Prepares the dialog for the mode, loads the member and shows the dialog modally.
    void Ux_Init(SystemObject* pcSystem, int plProgID, qint64 plHyID, clsKjType* pcKjType, int plMode);

    jqTxt_S* box(int index) const { return m_box[index]; }
    QString info(int index) const;
    bool save();

signals:
    void EvHasSelect(qint64 plHyID);

private:
    void buildControls();
    void loadMember();
    bool changeCard();
    bool cancel();
    bool upgrade();
    bool warn(const QString& text, int focusBox, int icon);
    bool finished(const QString& error, const QString& success);

    QPointer<SystemObject> m_system;
    int m_progId = 0;
    qint64 m_memberId = 0;
    int m_mode = CardChange;
    clsKjType* m_accounts = nullptr;
    jqTxt_S* m_box[BoxCount] = {};
    QLabel* m_info[InfoCount] = {};
    QPushButton* m_done = nullptr;
};
