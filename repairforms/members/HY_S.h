#pragma once

#include <memory>

#include "ReportFrame.h"

class NavToolbar;
class NavToolbarButton;
class QCheckBox;
class QComboBox;
class Recordset;
class clsKjType;
class frmAddHy;
class frmEditHy;

// The member list: the memberships with level, card, dates, state and the card balance and points
// of the ledger, filtered by level and validity, and the way to enrolment, editing, card change,
// upgrade and cancellation. The program number chooses the member accounts and is the source
// program of every member ledger line the dialogs post.
class HY_S : public ReportFrame
{
    Q_OBJECT

public:
    enum Column {
        ColRow = 0, ColNumber, ColName, ColLevel, ColCard, ColPhone, ColValid, ColJoined, ColLeft, ColState,
        ColBalance, ColPoints, ColRemark, ColPartner, ColMember, ColumnCount
    };

    explicit HY_S(QWidget* parent = nullptr);
    ~HY_S() override;

    bool Refresh() override;
    bool DoPrint(bool) override { return false; }
    bool PrintSetup() override { return false; }
    void DoGetFormStatus(const QString&) override {}
    void DoSaveFormStatus(const QString&) override {}
    QString Attributes(const QString& psName) override;

    NavToolbar* toolbar() const { return m_toolbar; }
    QComboBox* levelFilter() const { return m_level; }
    QCheckBox* showCancelled() const { return m_showCancelled; }
    frmAddHy* addDialog() const { return m_add; }
    frmEditHy* editDialog() const { return m_edit; }
    // Runs a toolbar button by its key, as its click does.
    void runButton(const QString& key);

signals:
    void Command(const QString& commandName, const QVariant& commandParam, int progId, bool* cancel);
    void UnLoad(bool* pbReturn);

protected:
    bool initReport() override;
    void clearReport() override;
    bool loadRows(Database* db, QString* error) override;

private:
    void buildControls();
    void setUpGrid();
    bool loadLevels();
    QString memberSelect(const QString& where) const;
    void bindMember(SqlCommand& command) const;
    void showRow(int row, const Recordset& rs);
    // The member of the current data row when it may change (a valid membership); 0 otherwise,
    // with the refusal shown for a cancelled one.
    qint64 chosenMember(const QString& refusal);
    void enrolled(qint64 memberId, bool added);
    void changed(qint64 memberId);
    void raiseCommand(const QString& name, const QString& parameter);

    std::unique_ptr<clsKjType> m_accounts;
    frmAddHy* m_add = nullptr;
    frmEditHy* m_edit = nullptr;
    NavToolbar* m_toolbar = nullptr;
    QComboBox* m_level = nullptr;
    QCheckBox* m_showCancelled = nullptr;
    bool m_levelsLoading = false;
};
