#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include "IDesignUI.h"
#include "IFormUI.h"
#include "Recordset.h"
#include "Database.h"
#include "RecordHelper.h"
#include "SystemObject.h"

class QLabel;
class ParameterCollection;
class ShadowLabel;
class jqTxt_S;

// The document form of the member ledger (top-up and points exchange): one document is one or two
// rows of gl_accvouch on the program's member account, addressed by the id of its first row. The
// form navigates over its program's rows within the window of accounting periods, finds, filters,
// saves, audits, unaudits and deletes; the rows are written only through the ledger voucher, and
// every write of a document (all of its rows) is one transaction.
//
// Boxes are the control array jqTxt; the subclass names what the boxes hold and the lines a
// document posts.
class MemberLedgerForm : public QWidget, public IFormUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI)

public:
    // The boxes every member document shares.
    enum Box { CardBox = 0, DateBox = 1, NameBox = 2, AmountBox = 3, MakerBox = 4, DigestBox = 5, AuditorBox = 6 };

    ~MemberLedgerForm() override;

    // IFormUI
    bool Init(SystemObject* pcSystem, int plCzID, int plID) override;
    bool Clear() override;
    bool FileNew() override;
    bool FileNewNext() override { return false; }
    bool FileEdit() override;
    bool FileDelete() override;
    bool FileSave() override;
    bool FileCancel() override;
    bool Find(const QVariant& pvData) override;
    bool FindNext() override;
    bool Filter(const QVariant& pvData) override;
    bool Refresh() override { return LoadData(RecordHelper::Last); }
    bool RecordTop() override { return LoadData(RecordHelper::First); }
    bool RecordPrevious() override { return LoadData(RecordHelper::Previous); }
    bool RecordNext() override { return LoadData(RecordHelper::Next); }
    bool RecordBottom() override { return LoadData(RecordHelper::Last); }
    bool Check(CheckParameters* objCheckParameters) override;
    bool UnCheck(CheckParameters* objCheckParameters) override;
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override { return false; }
    bool Help() override { return false; }
    bool DoSetStatus(const QString& psStatusName, bool pbStatus) override;
    int GetID() override { return int(m_currentId); }
    bool CheckStatus(const QString& psStatusName) override;
    QString ReturnPrintName() override { return m_printName; }
    bool IsDirty() override { return m_dirty; }
    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;
    QString Attributes(const QString& psName) override;

    // IDesignUI
    QWidgetList Controls() override;
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection* RHS) override;

    jqTxt_S* box(int index) const;

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void FormRefreshed(ParameterCollection* cParameters);
    void Property(const QString& psName, const QVariant& psValue, bool pbAutoUpdate);
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);
    void UnLoad(bool* pbReturn);

protected:
    struct BoxPlace
    {
        int index;
        QString caption;
        int row;
        int column;
        bool number = false;  // a number box (amounts, points)
    };

    // formName: the name of the layout file and of the failure texts ("Hy_Cz"); title: the
    // caption of the title label; accountOption: the program option naming the member account.
    MemberLedgerForm(const QString& formName, const QString& title, const QString& accountOption,
                     const QList<BoxPlace>& boxes, QWidget* parent);

    // --- what the subclass adds -------------------------------------------------------------
    // Called by Init before the account option is read; false ends Init.
    virtual bool initAccounts() { return true; }
    // The amounts of the shown document, after the shared boxes were filled.
    virtual void showAmounts(const Recordset& rs) = 0;
    // The amount checks of IsCanSave (after card and date); false when a refusal was shown.
    virtual bool canSaveAmounts() = 0;
    // Writes every row of the document inside the save's transaction; the first row's id goes
    // to the current id. False (reason in *error) rolls the save back.
    virtual bool writeLines(QString* error) = 0;
    // Deletes, audits or unaudits every row of the shown document inside one transaction.
    virtual bool deleteLines(QString* error) = 0;
    virtual bool checkLines(bool undo, QString* error) = 0;
    // More tests before an audit (after the member test); false when a refusal was shown.
    virtual bool canCheck() { return true; }
    // A usable card was just chosen in the card box.
    virtual void cardChosen(qint64 /*partnerId*/) {}
    // Boxes read-only whatever the editing state (name, maker, auditor and the subclass's own).
    virtual QList<int> readOnlyBoxes() const;
    // The ids the subclass keeps beside the current id, cleared with the form.
    virtual void clearLineIds() {}
    // Around a save: the ids kept before it, put back when the save is rolled back.
    virtual void saveLineIds() {}
    virtual void restoreLineIds() {}
    // A key of the start parameters beyond "backcolor".
    virtual void takeParameter(ParameterCollection* /*parameters*/) {}
    // A new document of a partner handed in by the opener.
    virtual qint64 takeHandedPartner() { return 0; }

    // --- shared routines ----------------------------------------------------------------------
    bool LoadData(int direction);
    bool FindData(const QString& condition, const QVariantMap& values, bool keepWhenMissing);
    // Shows what a move or a find read (Null: nothing found; a text: the reason it failed).
    bool showResult(const QVariant& result, Recordset& rs, const QString& position, bool keepWhenMissing);
    void ClearFields();
    void SetEditable(bool flag);
    bool IsCanSave();
    bool audit(bool undo);
    void ShowRecord(const Recordset& rs, const QString& position);
    void fail(const QString& step, const QString& description);
    void refuse(const QString& text, jqTxt_S* focusBox = nullptr, const QString& title = QStringLiteral("提示:"));
    // Whether the stored first row of the shown document is audited.
    bool storedAudited(bool* ok = nullptr);
    void setAuditedShown(bool audited);

    SystemObject* system() const { return m_system; }
    Database* database() const;
    int progId() const { return m_progId; }
    QString account() const { return m_account; }
    qint64 currentId() const { return m_currentId; }
    void setCurrentId(qint64 id) { m_currentId = id; }
    qint64 memberId() const { return m_memberId; }
    qint64 partnerId() const;
    int currentPeriod() const;
    QString formName() const { return m_formName; }

    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm(const QString& title, const QList<BoxPlace>& boxes);
    void InitTextBoxes();
    void connectBox(jqTxt_S* box);
    void onValidateText(int index, const QString& text, const QString& text2, const QString& text3, QVariant* value,
                        QString* display);
    QString baseQuery() const;
    QString layoutFile() const;
    QString mergedCondition(const QString& more) const;

    QString m_formName;
    QString m_accountOption;
    QPointer<SystemObject> m_system;
    RecordHelper m_recordHelper;
    int m_progId = 0;
    qint64 m_requestedId = 0;
    QString m_account;
    qint64 m_currentId = 0;
    qint64 m_lastShownId = 0;
    qint64 m_memberId = 0;
    QString m_navCondition;
    QVariantMap m_navValues;
    QString m_findCondition;
    QVariantMap m_findValues;
    QString m_filterCondition;
    QVariantMap m_filterValues;
    QString m_printName;
    bool m_dirty = false;
    bool m_showing = false;   // the form fills its boxes itself: no typing to mark dirty
    bool m_laidOut = false;

    QList<jqTxt_S*> m_boxes;
    ShadowLabel* m_title = nullptr;
    QLabel* m_lblRecord = nullptr;
    QLabel* m_labSucceed = nullptr;
    QLabel* m_labFilter = nullptr;
};
