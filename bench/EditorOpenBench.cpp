// Opening an entry form inside the document editor (created by class identifier, Ux_Init, first
// Refresh of a stored document, shown) against creating, loading and showing the same form widget
// on its own. Both read the same stored row from the same SQLite account set.

#include "AppInfo.h"
#include "BenchAccountSet.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "EditorClasses.h"
#include "IDesignUI.h"
#include "IFormUI.h"
#include "OpenMode.h"
#include "ParameterCollection.h"
#include "SchemaBuilder.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"
#include "UserAccounts.h"
#include "oedit.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int BenchProgram = 990100;
constexpr int StoredDocument = 1;
// The order is that of the benchdoc columns after id: label 0 stands beside the box that shows the
// second column.
const QStringList headerFields{"单据编号", "车牌号", "车主", "联系电话", "车型", "维修类别", "接车人", "备注"};

// An entry form shaped like a small document form: header boxes and a lines grid, loaded from one
// header row and its lines.
class BenchForm : public QWidget, public IFormUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI)

public:
    explicit BenchForm(QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        auto* header = new QFormLayout;
        for (int i = 0; i < headerFields.size(); ++i) {
            auto* box = new QLineEdit(this);
            // The boxes are named jqTxt(0) to jqTxt(7), following their index in m_boxes.
            box->setObjectName(QStringLiteral("jqTxt(%1)").arg(i));
            header->addRow(new QLabel(headerFields[i], this), box);
            m_boxes.append(box);
        }
        layout->addLayout(header);
        m_lines = new QTableWidget(0, 4, this);
        m_lines->setObjectName(QStringLiteral("jqGrid(0)"));
        // The stretch of 1 gives spare height to the grid, not to the header boxes.
        layout->addWidget(m_lines, 1);
    }

    // Only notes what to load and reads nothing. The document appears with the first Refresh,
    // which needs the system pointer kept here, so Init has to come first.
    bool Init(SystemObject* pcSystem, int, int plID) override
    {
        m_system = pcSystem;
        m_toLoad = plID;
        return true;
    }
    // The actions that only answer false, here and below, are there to satisfy the interface. The
    // benchmarks need this form to start, load a document, and give its id and controls.
    bool Clear() override { return false; }
    bool FileNew() override { return false; }
    bool FileNewNext() override { return false; }
    bool FileEdit() override { return false; }
    bool FileDelete() override { return false; }
    bool FileSave() override { return false; }
    bool FileCancel() override { return false; }
    bool Find(const QVariant&) override { return false; }
    bool FindNext() override { return false; }
    bool Filter(const QVariant&) override { return false; }
    // Reads the header row, then its lines, with one query each. If the header row is missing it
    // returns false before touching a widget, so the form keeps its former content and id.
    bool Refresh() override
    {
        Database* db = m_system->Database();
        const Recordset head = db->Command(QStringLiteral("SELECT * FROM benchdoc WHERE id = :id"))
                                   .bind(QStringLiteral(":id"), m_toLoad)
                                   .Recordset();
        if (head.IsEmpty())
            return false;
        // Field 0 is the id, so box 0 takes field 1 and box 7 takes field 8.
        for (int i = 0; i < m_boxes.size(); ++i)
            m_boxes[i]->setText(head.Fields(i + 1).toString());
        const Recordset lines = db->Command(QStringLiteral("SELECT * FROM benchline WHERE docid = :id ORDER BY id"))
                                    .bind(QStringLiteral(":id"), m_toLoad)
                                    .Recordset();
        // Sizing the table first matters, because an item set outside the current rows would not
        // be shown.
        m_lines->setRowCount(lines.RecordCount());
        for (int r = 0; r < lines.RecordCount(); ++r)
            for (int c = 0; c < 4; ++c)
                m_lines->setItem(r, c, new QTableWidgetItem(lines.value(r, c + 2).toString()));
        // Set only once everything is loaded, so GetID gives 0 until a Refresh has succeeded.
        m_shown = m_toLoad;
        return true;
    }
    bool RecordTop() override { return false; }
    bool RecordPrevious() override { return false; }
    bool RecordNext() override { return false; }
    bool RecordBottom() override { return false; }
    bool Check(CheckParameters*) override { return false; }
    bool UnCheck(CheckParameters*) override { return false; }
    bool DoPrint(bool) override { return false; }
    bool PrintSetup() override { return false; }
    bool Help() override { return false; }
    bool DoSetStatus(const QString&, bool) override { return false; }
    int GetID() override { return m_shown; }
    bool CheckStatus(const QString&) override { return false; }
    QString ReturnPrintName() override { return QString(); }
    bool IsDirty() override { return false; }
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return QString(); }

    // The search is recursive, so it also returns the labels and the widgets inside the grid, not
    // just the header boxes.
    QWidgetList Controls() override { return findChildren<QWidget*>(); }
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection*) override {}

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);

private:
    // Not owned: the caller's system object must outlive the form's last Refresh.
    SystemObject* m_system = nullptr;
    QList<QLineEdit*> m_boxes;
    QTableWidget* m_lines = nullptr;
    int m_toLoad = 0;
    int m_shown = 0;
};

// Members are destroyed in reverse order, so the system object goes first and the database it was
// started on goes last. Holding them by pointer lets the struct be moved without moving the
// objects themselves.
struct Environment
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<SystemObject> system;
};

Environment& environment()
{
    // The initialiser runs once, on the first call, and later calls return the same set. The main
    // function makes that first call during setup, so no benchmark pays for building it.
    static Environment env = [] {
        Environment e;
        e.database = std::make_unique<TestDatabase>(QStringLiteral("sqlite"));
        Database& db = e.database->db();
        createBenchAccountSet(db);
        db.Command(QStringLiteral("CREATE TABLE benchdoc (id integer NOT NULL PRIMARY KEY, code text, plate text,"
                                  " owner text, phone text, model text, kind text, taker text, note text)"))
            .Execute();
        db.Command(QStringLiteral("CREATE TABLE benchline (id integer NOT NULL PRIMARY KEY, docid integer,"
                                  " code text, name text, qty numeric(18,4), amount numeric(18,4))"))
            .Execute();
        // The values are positional and must follow the table's column order: the id first, then
        // the eight texts.
        SqlCommand doc = db.Command(QStringLiteral("INSERT INTO benchdoc VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        doc.addValue(StoredDocument);
        for (const char* text : {"QX202400000001", "粤B12345", "张三", "13800138000", "丰田卡罗拉", "保养", "刘师傅", "常规保养"})
            doc.addValue(QString::fromUtf8(text));
        doc.Execute();
        for (int i = 1; i <= 20; ++i)
            db.Command(QStringLiteral("INSERT INTO benchline VALUES (:id, :doc, :code, :name, :qty, :amount)"))
                .bind(QStringLiteral(":id"), i)
                .bind(QStringLiteral(":doc"), StoredDocument)
                .bind(QStringLiteral(":code"), QStringLiteral("PJ%1").arg(i, 4, 10, QLatin1Char('0')))
                .bind(QStringLiteral(":name"), QStringLiteral("机油滤清器"))
                .bind(QStringLiteral(":qty"), 1 + i % 3)
                .bind(QStringLiteral(":amount"), 35.5 * i)
                .Execute();
        // The class identifier stored here must equal the one BenchForm is registered under below,
        // as the editor creates the form by that identifier.
        db.Command(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID)"
                                  " VALUES (:id, 100, '性能测试单据', 'bench.Form')"))
            .bind(QStringLiteral(":id"), BenchProgram)
            .Execute();
        // The same user receives the program rights and is then set as the current user of the
        // system object.
        const int admin = UserAccounts::userId(db, benchAdminName());
        QString error;
        UserAccounts::grantAllPrograms(db, admin, &error);

        e.folder = std::make_unique<TempProgramFolder>(e.database->settings());
        e.system = std::make_unique<SystemObject>();
        if (!e.system->Init(&db, e.folder->configFile(), e.folder->path()))
            qFatal("system object did not start");
        e.system->AppInfo()->setUserID(QString::number(admin));

        registerEditorClasses(ClassRegistry::instance());
        // Registered before any benchmark runs, next to the editor's own classes, which the editor
        // benchmark creates by name.
        ClassRegistry::instance().add<BenchForm>(QStringLiteral("bench.Form"));
        return e;
    }();
    return env;
}

// Times the whole life of a form: construction, loading, showing, event handling and deletion. The
// host window is shown beforehand, so its own cost stays out.
void BM_FormAlone(benchmark::State& state)
{
    SystemObject* system = environment().system.get();
    QWidget host;
    host.resize(1024, 768);
    host.show();
    for (auto _ : state) {
        auto* form = new BenchForm(&host);
        form->Init(system, BenchProgram, StoredDocument);
        if (!form->Refresh())
            state.SkipWithError("document not loaded");
        form->resize(host.size());
        form->show();
        // Handles the events queued by showing the form inside the timed pass, so that they are
        // not left for a later one.
        QCoreApplication::processEvents();
        // Deleting the form also takes it out of the host, so each pass starts with an empty
        // window.
        delete form;
    }
}

// Mirrors the form-alone benchmark with the same host size, program and document, so the
// difference between the two is what the editor adds.
void BM_FormInEditor(benchmark::State& state)
{
    SystemObject* system = environment().system.get();
    QWidget host;
    host.resize(1024, 768);
    host.show();
    // Passed to the editors by pointer and declared outside the loop, so it outlives each of them.
    ParameterCollection parameters;
    for (auto _ : state) {
        auto* editor = qobject_cast<oedit*>(ClassRegistry::instance().create(QStringLiteral("vqEdit.oedit"), &host));
        bool started = false;
        // Called by name through the meta-object system, so the argument types must match the
        // declared signature. If the call cannot be made, started stays false and the check below
        // reports it.
        QMetaObject::invokeMethod(editor, "Ux_Init", Q_RETURN_ARG(bool, started), Q_ARG(SystemObject*, system),
                                  Q_ARG(int, BenchProgram), Q_ARG(QVariant, QVariant(StoredDocument)),
                                  Q_ARG(int, int(OpenModePlain)), Q_ARG(ParameterCollection*, &parameters));
        if (!started || !editor->extendcontrol())
            state.SkipWithError("editor did not start");
        editor->resize(host.size());
        editor->show();
        QCoreApplication::processEvents();
        // Clearing and deleting the editor are timed too, as deletion is in the other benchmark.
        editor->Clear();
        delete editor;
    }
}

// Both run for at least two seconds, so that the two averages rest on comparable measuring time.
BENCHMARK(BM_FormAlone)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FormInEditor)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { environment(); });
}

#include "EditorOpenBench.moc"
