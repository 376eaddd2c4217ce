// From sign-in to the main window shown with its full menu (menu bar, side-bar groups, the
// navigation tree of the first group) against a bare QMainWindow showing a tree with as many items
// and a menu bar with as many actions. Both run in one process on the same machine.
//
// The account set is the demonstration set; a second pair adds a generated menu of 400 programs in
// 20 groups, since the demonstration menu is small. The administrator's password is stored with
// few hash iterations: the hashing cost is a security setting, not the window's.
//
// The sign-in benchmark also reports where its time goes (milliseconds per run: login, window
// construction, load, first paint, destruction). With GD_BENCH_GRAB=<folder> set, each account
// set's window is saved there as a picture once, so that a change meant only to make the window
// faster can be checked to leave it looking the same.

#include "AppInfo.h"
#include "AppSettings.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "EditorClasses.h"
#include "Navigation.h"
#include "PasswordHash.h"
#include "PopupMenu.h"
#include "Registry.h"
#include "SchemaBuilder.h"
#include "SecurityObject.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"
#include "UserAccounts.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const QString password = QStringLiteral("Admin-Pa55");

struct Environment
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<SystemObject> system;
    int generatedPrograms = 0;
    int treeItems = 0;
    int menuItems = 0;
};

void addGeneratedMenu(Database& db, int programs)
{
    const int groups = 20;
    for (int g = 0; g < groups && programs > 0; ++g) {
        const QString group = QStringLiteral("%1").arg(10 + g, 2, 10, QLatin1Char('0'));
        db.Command(QStringLiteral("INSERT INTO xt_mode (systemcode, systemname, systemcatalog, modeorder) VALUES (:c, :n, :n, :o)"))
            .bind(QStringLiteral(":c"), QStringLiteral("m") + group)
            .bind(QStringLiteral(":n"), QStringLiteral("模块%1").arg(g + 1))
            .bind(QStringLiteral(":o"), g)
            .Execute();
        db.Command(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsmx, progID)"
                                  " VALUES (:code, :name, '', :o, 1, :m, 0, 0)"))
            .bind(QStringLiteral(":code"), group)
            .bind(QStringLiteral(":name"), QStringLiteral("模块%1").arg(g + 1))
            .bind(QStringLiteral(":o"), g)
            .bind(QStringLiteral(":m"), QStringLiteral("m") + group)
            .Execute();
        for (int p = 0; p < programs / groups; ++p) {
            const int progId = 800000 + g * 100 + p;
            const QString code = group + QStringLiteral("%1").arg(p + 1, 2, 10, QLatin1Char('0'));
            db.Command(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode) VALUES (:id, 100, :n, :m)"))
                .bind(QStringLiteral(":id"), progId)
                .bind(QStringLiteral(":n"), QStringLiteral("程序%1").arg(progId))
                .bind(QStringLiteral(":m"), QStringLiteral("m") + group)
                .Execute();
            db.Command(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsmx, progID)"
                                      " VALUES (:code, :name, :parent, :o, 2, :m, 1, :id)"))
                .bind(QStringLiteral(":code"), code)
                .bind(QStringLiteral(":name"), QStringLiteral("程序%1").arg(progId))
                .bind(QStringLiteral(":parent"), group)
                .bind(QStringLiteral(":o"), p)
                .bind(QStringLiteral(":m"), QStringLiteral("m") + group)
                .bind(QStringLiteral(":id"), progId)
                .Execute();
        }
    }
}

QString userFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

Environment& environment(int generatedPrograms)
{
    // Kept to the end of the process: the connections must not outlive the application's shutdown order.
    static auto* environments = new std::map<int, Environment>;
    auto it = environments->find(generatedPrograms);
    if (it != environments->end())
        return it->second;
    Environment& e = (*environments)[generatedPrograms];
    e.generatedPrograms = generatedPrograms;
    e.database = std::make_unique<TestDatabase>(QStringLiteral("sqlite"));
    Database& db = e.database->db();
    AccountSetOptions options;
    options.companyName = QStringLiteral("测试汽修厂");
    options.adminName = QStringLiteral("admin");
    options.adminPassword = password;
    options.demo = true;
    QString error;
    if (!SchemaBuilder::createAccountSet(db, options, &error))
        qFatal("account set: %s", qPrintable(error));
    addGeneratedMenu(db, generatedPrograms);
    const int admin = UserAccounts::userId(db, options.adminName);
    UserAccounts::setPasswordHash(db, admin, PasswordHash::make(password, 1000), &error);
    UserAccounts::grantAllPrograms(db, admin, &error);
    e.folder = std::make_unique<TempProgramFolder>(e.database->settings());
    e.system = std::make_unique<SystemObject>();
    if (!e.system->Init(&db, e.folder->configFile(), e.folder->path()))
        qFatal("system object did not start");
    e.system->AppInfo()->setAppPath(e.folder->path());
    e.system->AppInfo()->setTempPath(e.folder->path() + QStringLiteral("/temp"));
    e.system->AppSettings()->setItem(QStringLiteral("application.appname"), QStringLiteral("garagedesk"));
    e.system->AppSettings()->setItem(QStringLiteral("settings.showmenu"), QStringLiteral("true"));
    return e;
}

enum Phase { Login, Construct, Load, Paint, Destroy, PhaseCount };
const char* const phaseNames[PhaseCount] = {"login_ms", "construct_ms", "load_ms", "paint_ms", "destroy_ms"};

struct PhaseClock
{
    QElapsedTimer timer;
    qint64 total[PhaseCount] = {};
    void lap(Phase phase)
    {
        total[phase] += timer.nsecsElapsed();
        timer.start();
    }
};

// Sign-in through the security object, then the main window loaded and shown.
std::unique_ptr<frmMain> signInAndLoad(Environment& e, SecurityObject& security, PhaseClock* clock = nullptr)
{
    PhaseClock unused;
    PhaseClock& c = clock ? *clock : unused;
    c.timer.start();
    security.setUserName(QStringLiteral("admin"));
    if (!security.Login(password))
        return nullptr;
    c.lap(Login);
    e.system->AppInfo()->setUserID(security.UserID());
    e.system->AppInfo()->setUserName(security.UserName());
    e.system->AppInfo()->setLoginDate(QDate::currentDate());
    auto window = std::make_unique<frmMain>(e.system.get(), &security);
    window->setShutDown([] {});
    c.lap(Construct);
    if (!window->Form_Load())
        return nullptr;
    c.lap(Load);
    QCoreApplication::processEvents();
    c.lap(Paint);
    return window;
}

void countItems(Environment& e)
{
    SecurityObject security(&e.database->db());
    std::unique_ptr<frmMain> window = signInAndLoad(e, security);
    if (!window)
        qFatal("main window did not load");
    const QString grabFolder = qEnvironmentVariable("GD_BENCH_GRAB");
    if (!grabFolder.isEmpty())
        window->grab().save(QDir(grabFolder).filePath(QStringLiteral("mainwindow-%1.png").arg(e.generatedPrograms)));
    for (QTreeWidgetItemIterator it(window->navigation().tvTreeView()); *it; ++it)
        ++e.treeItems;
    e.menuItems = window->menu() ? window->menu()->Count() : 0;
}

// With a second argument of 1 the database connection is opened afresh (outside the timing) before
// each sign-in and used once, as the sign-in dialog uses it, so that every statement of the
// sign-in and the main window is compiled again, as on the first sign-in of a program run.
void BM_SignInToMainWindow(benchmark::State& state)
{
    Environment& e = environment(int(state.range(0)));
    const bool freshConnection = state.range(1) != 0;
    SecurityObject security(&e.database->db());
    PhaseClock clock;
    for (auto _ : state) {
        if (freshConnection) {
            state.PauseTiming();
            e.database->db().Close();
            if (!e.database->db().Connect()
                || !e.database->db().Command(QStringLiteral("SELECT username FROM su_user ORDER BY username")).Recordset().isValid()) {
                state.SkipWithError("the database did not open again");
                break;
            }
            state.ResumeTiming();
        }
        std::unique_ptr<frmMain> window = signInAndLoad(e, security, &clock);
        if (!window) {
            state.SkipWithError("main window did not load");
            break;
        }
        window.reset();
        clock.lap(Destroy);
    }
    for (int phase = 0; phase < PhaseCount; ++phase)
        state.counters[phaseNames[phase]] = double(clock.total[phase]) / 1e6 / double(qMax<benchmark::IterationCount>(1, state.iterations()));
    state.counters["tree_items"] = e.treeItems;
    state.counters["menu_items"] = e.menuItems;
}

void BM_BareMainWindow(benchmark::State& state)
{
    Environment& e = environment(int(state.range(0)));
    for (auto _ : state) {
        QMainWindow window;
        QMenu* menu = nullptr;
        for (int i = 0; i < e.menuItems; ++i) {
            if (i % 20 == 0)
                menu = window.menuBar()->addMenu(QStringLiteral("菜单%1").arg(i / 20 + 1));
            menu->addAction(QStringLiteral("功能%1").arg(i));
        }
        auto* tree = new QTreeWidget(&window);
        QTreeWidgetItem* parent = nullptr;
        for (int i = 0; i < e.treeItems; ++i) {
            if (i % 20 == 0)
                parent = new QTreeWidgetItem(tree, QStringList{QStringLiteral("分组%1").arg(i / 20 + 1)});
            else
                new QTreeWidgetItem(parent, QStringList{QStringLiteral("程序%1").arg(i)});
        }
        tree->expandAll();
        window.setCentralWidget(tree);
        window.showMaximized();
        QCoreApplication::processEvents();
    }
    state.counters["tree_items"] = e.treeItems;
    state.counters["menu_items"] = e.menuItems;
}

BENCHMARK(BM_SignInToMainWindow)
    ->ArgNames({"programs", "fresh_connection"})
    ->Args({0, 0})
    ->Args({400, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_BareMainWindow)->Arg(0)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(
        argc, argv,
        [] {
            Registry::setUserFolder(userFolder());
            registerEditorClasses(ClassRegistry::instance());
            for (int size : {0, 400})
                countItems(environment(size));
        },
        QSize(1366, 768));
}
