#pragma once

#include "CheckParameters.h"
#include "ICheckUI.h"
#include "IDesignUI.h"
#include "IFormToolUI.h"
#include "IFormUI.h"
#include "IMessageUI.h"
#include "IPropUI.h"
#include "IToolUI.h"
#include "VSFlexGrid.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

class ParameterCollection;
class PanelParameters;
class ToolMenu;

// Small forms, auditors, a tool and a panel that stand where the business libraries' classes stand,
// registered under "edtest.*" identifiers. Every call they receive goes into one shared journal.
struct TestJournal
{
    static QStringList& calls();
};

void registerTestClasses();

class TestForm : public QWidget, public IFormUI, public IDesignUI, public IMessageUI, public IFormToolUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI IFormToolUI)

public:
    explicit TestForm(QWidget* parent = nullptr) : QWidget(parent) {}

    // What the next test form answers; set before the editor creates it.
    struct Script
    {
        bool dirty = false;
        bool saveSucceeds = true;
        bool auditsItself = false;  // Check/UnCheck change the shown document's state
        // Find and Filter look the criteria up in edtest_plates (id, plate, price) through the
        // shared reader, as a business form does; the ids found go into the journal.
        bool searchPlates = false;
        // DoPrint names printName (when set), writes it when printWrites and answers printAnswer.
        // With printReads it first runs that statement, and writes nothing when it fails.
        QString printName;
        QString printReads;
        bool printWrites = false;
        bool printAnswer = false;
    };
    static Script& script();

    bool Init(SystemObject*, int plCzID, int plID) override;
    bool Clear() override { return log("Clear"); }
    bool FileNew() override { return log("FileNew"); }
    bool FileNewNext() override { return false; }
    bool FileEdit() override { return log("FileEdit"); }
    bool FileDelete() override { return log("FileDelete"); }
    bool FileSave() override;
    bool FileCancel() override { return log("FileCancel"); }
    bool Find(const QVariant& pvData) override;
    bool FindNext() override { return log("FindNext"); }
    bool Filter(const QVariant& pvData) override;
    bool Refresh() override;
    bool RecordTop() override { return log("RecordTop"); }
    bool RecordPrevious() override { return log("RecordPrevious"); }
    bool RecordNext() override { return log("RecordNext"); }
    bool RecordBottom() override { return log("RecordBottom"); }
    bool Check(CheckParameters*) override;
    bool UnCheck(CheckParameters*) override;
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override { return false; }
    bool Help() override { return false; }
    bool DoSetStatus(const QString& psStatusName, bool pbStatus) override;
    int GetID() override { return m_shownId; }
    bool CheckStatus(const QString&) override { return m_audited; }
    QString ReturnPrintName() override { return m_printName; }
    bool IsDirty() override { return script().dirty; }
    void DoGetFormStatus() override { log("DoGetFormStatus"); }
    void DoSaveFormStatus() override { log("DoSaveFormStatus"); }
    QString Attributes(const QString& psName) override { return psName == "98" ? QStringLiteral("check") : QString(); }

    QWidgetList Controls() override { return {}; }
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection*) override { log("setDesignParameters"); }

    ParameterCollection* MessageParameters() override { return nullptr; }
    void setMessageParameters(ParameterCollection*) override {}
    int PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam) override;

    ToolMenu* Tools() override;
    bool Action(const QString& psKey) override { return log("Action:" + psKey); }

    int progId() const { return m_progId; }
    // The criteria array of the last Find or Filter.
    QVariant received() const { return m_received; }

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void FormRefreshed(ParameterCollection* cParameters);
    void Property(const QString& psName, const QVariant& psValue, bool pbAutoUpdate);
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);
    void filenew(int plCzID, ParameterCollection* cParameters);
    void fileedit(int plCzID, int plID, ParameterCollection* cParameters);
    void Detaile(int plCzID, int plID, ParameterCollection* cParameters);
    void UnLoad(bool* pbReturn);
    void Command(const QString& commandName, const QVariant& commandParam, int ProgID, bool* Cancel);
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
    void VsMouseDown(int Button, int Shift, float x, float Y, QWidget* VS);

private:
    bool log(const QString& call);
    void searchPlates(const QVariant& pvData, int kind);

    SystemObject* m_system = nullptr;
    QVariant m_received;
    QString m_printName;
    int m_progId = 0;
    int m_toLoad = 0;
    int m_shownId = 0;
    bool m_audited = false;
};

// Auditors: each journals its run; edtest.AuditWrite also writes a mark the test can read back.
// A list that answers some entry commands itself, as the master-data lists do.
class TestBrowseList : public TestForm
{
    Q_OBJECT
    Q_CLASSINFO("listCommands", "new edit delete previous next")

public:
    using TestForm::TestForm;
};

class TestAuditor : public QObject, public ICheckUI
{
    Q_OBJECT
    Q_INTERFACES(ICheckUI)

public:
    // What else an auditor may do: refuse the document's state, give its reason for failing, ask
    // a question (a modal window) while its run is open, or run a statement the database refuses
    // (and fail, as an auditor gives up at its first failed statement).
    struct Traits
    {
        bool ready = true;
        QString reason;
        bool asks = false;
        bool refusedStatement = false;
    };

    TestAuditor(const QString& name, bool passes, bool writes, QObject* parent = nullptr)
        : TestAuditor(name, passes, writes, Traits(), parent) {}
    TestAuditor(const QString& name, bool passes, bool writes, const Traits& traits, QObject* parent = nullptr)
        : QObject(parent), m_name(name), m_passes(passes), m_writes(writes), m_traits(traits) {}

    // IsCanCheck and Check of every test auditor, in the order they were asked.
    static QStringList& steps()
    {
        static QStringList list;
        return list;
    }

    bool Init(SystemObject* poSystem, CheckParameters*, bool) override;
    bool Clear() override { return true; }
    bool IsCanCheck(int plProgID, int plID, int pemCheckAction) override;
    bool Check(int plProgID, int plID, int pemCheckAction) override;
    CheckParameters* cParameter() override { return m_parameters; }
    void setCParameter(CheckParameters* RHS) override { m_parameters = RHS; }
    QString Author() override { return {}; }
    QString Version() override { return QStringLiteral("2.1"); }
    QString FriendlyName() override { return m_name; }
    QString Description() override { return m_name; }
    IError* Error() override { return nullptr; }

private:
    QString m_name;
    bool m_passes;
    bool m_writes;
    Traits m_traits;
    SystemObject* m_system = nullptr;
    CheckParameters* m_parameters = nullptr;
};

class TestTool : public QObject, public IToolUI
{
    Q_OBJECT
    Q_INTERFACES(IToolUI)

public:
    explicit TestTool(QObject* parent = nullptr) : QObject(parent) {}

    ToolParameters* Parameters() override { return nullptr; }
    void setParameters(ToolParameters*) override {}
    bool Init(SystemObject*, int plCzID, int plAutoID) override;
    bool Clear() override { return true; }
    QString Author() override { return {}; }
    QString Version() override { return {}; }
    QString FriendlyName() override { return {}; }
    QString Description() override { return {}; }
    bool Action(const QString&) override;
    IError* Error() override;

    // How Action ends: done (a message raised), refused (False, the reason shown by the tool and
    // none kept), or failed (False with a reason in the error holder).
    enum Outcome { Done, Refused, Failed };
    static Outcome& outcome();

signals:
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);

private:
    int m_progId = 0;
    int m_id = 0;
    QObject* m_error = nullptr;
};

class TestPanel : public QWidget, public IPropUI
{
    Q_OBJECT
    Q_INTERFACES(IPropUI)

public:
    explicit TestPanel(QWidget* parent = nullptr);

    PanelParameters* Parameters() override { return m_parameters; }
    void setParameters(PanelParameters* RHS) override { m_parameters = RHS; }
    void Refresh() override;
    bool Init(SystemObject*, int plProgID, const QString&) override;
    bool Clear() override { return false; }

private:
    PanelParameters* m_parameters = nullptr;
};
