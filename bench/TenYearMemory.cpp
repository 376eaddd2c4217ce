// The memory the program holds signed in on the ten-year account set: the resident size
// (VmRSS) after the main window is loaded, then after each of five programs is opened from the
// menu, each to its first painted screen; last, the product list scrolled to its end.
//   gd_tenyear_memory [sqlite|pgsql]   (gd_tenyear_make makes the set first)
//   GARAGEDESK_TENYEAR_SCALE                the set's scale (default 1, the full size)
//   GARAGEDESK_TENYEAR_STATISTICS=none      the set without the query planner's statistics (TenYearStatistics)

#include "AppInfo.h"
#include "AppSettings.h"
#include "ClassRegistry.h"
#include "DialogScript.h"
#include "DialogService.h"
#include "EditorClasses.h"
#include "Registry.h"
#include "SecurityObject.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TenYearAccountSet.h"
#include "UserAccounts.h"
#include "VSFlexGrid.h"
#include "bMain.h"
#include "frmMain.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Gets the figure from the kernel's own text for this process, in kB. Gives -1 both when the file
// cannot be opened and when it has no VmRSS line.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The prefix is six characters long, so "VmRSS:   204800 kB" leaves "204800 kB" after
        // trimming, and its first field, 204800, is reported as 200.0 MB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Runs the pending events first, so that painting still queued by a step counts in that step's
// figure. A failed reading of -1 is not told apart: it prints as -0.0 MB.
void report(const char* step)
{
    QCoreApplication::processEvents();
    std::printf("%-40s %8.1f MB\n", step, double(residentKb()) / 1024.0);
    // Piped output is buffered, so without the flush the finished steps would be lost if a later
    // one crashed.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform when constructed; it overrides
    // whatever the caller's environment asked for.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString backend = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sqlite");
    const double scale = TenYearAccountSet::scaleFromEnvironment();
    report("process started");
    // Declared before the objects that are given its connection, so it is destroyed after them.
    std::unique_ptr<TestDatabase> database = TenYearAccountSet::open(backend, scale);
    if (!database->isReady()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(database->error()));
        return 1;
    }
    report("account set open");
    QTemporaryDir hive;
    Registry::setUserFolder(hive.path());
    // The menu loop below takes the text of a failed opening from this script.
    DialogService::script().setEnabled(true);
    TempProgramFolder folder(database->settings());
    SystemObject system;
    if (!system.Init(&database->db(), folder.configFile(), folder.path()))
        return 1;
    SecurityObject security(&database->db());
    security.setUserName(QStringLiteral("admin"));
    if (!security.Login(QStringLiteral("Admin-Pa55"))) {
        std::fprintf(stderr, "the administrator was not signed in\n");
        return 1;
    }
    system.AppInfo()->setUserID(QString::number(UserAccounts::userId(database->db(), QStringLiteral("admin"))));
    system.AppInfo()->setUserName(QStringLiteral("admin"));
    // The set's own sign-in date, not today's, because its orders end the day before it.
    system.AppInfo()->setLoginDate(TenYearAccountSet::loginDate());
    system.AppInfo()->setAppPath(folder.path());
    system.AppInfo()->setTempPath(folder.path() + QStringLiteral("/temp"));
    system.AppSettings()->setItem(QStringLiteral("application.appname"), QStringLiteral("garagedesk"));
    system.AppSettings()->setItem(QStringLiteral("settings.showmenu"), QStringLiteral("true"));
    // A global pointer to a local of main, so it has to be cleared before main returns.
    gSystem = &system;
    ClassRegistry::instance().setProgramFolder(QStringLiteral(GD_PROGRAM_FOLDER));
    registerEditorClasses(ClassRegistry::instance());

    auto window = std::make_unique<frmMain>(&system, &security);
    window->setShutDown([] {});
    window->resize(1366, 768);
    if (!window->Form_Load()) {
        std::fprintf(stderr, "main window: %s\n", qPrintable(window->loadFailure()));
        return 1;
    }
    report("signed in, main window shown");
    const struct
    {
        const char* code;
        const char* name;
    } programs[] = {
        {"020101", "repair-order list opened"}, {"020103", "dispatch list opened"}, {"010101", "vehicle list opened"},
        {"010201", "customer list opened"},     {"010301", "product list opened"},
    };
    // Nothing here closes a program before the next one opens, so the figures add up: what one
    // program costs is its line less the line before.
    for (const auto& program : programs) {
        bool inWindow = false;
        // A program that fails to open does not end the run; its row is still printed, after the
        // message on standard error.
        if (!window->OpenMenu(QString::fromLatin1(program.code), inWindow, false))
            std::fprintf(stderr, "%s did not open: %s\n", program.code,
                         qPrintable(DialogService::script().lastShown().text));
        report(program.name);
    }
    // The longest list, read to its end as a search or a sort reads it.
    VSFlexGrid* largest = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* grid = qobject_cast<VSFlexGrid*>(widget);
        // The strict comparison keeps the first grid found on a tie, and the pointer stays null
        // when no grid exists.
        if (grid && (!largest || grid->MatchedRows() > largest->MatchedRows()))
            largest = grid;
    }
    if (largest) {
        largest->FetchAll();
        // Counted after FetchAll, without the fixed rows: 1001 rows of which 1 is fixed print as
        // 1000.
        std::printf("(the list of %d rows read to its end)\n", largest->Rows() - largest->FixedRows());
        report("largest list read to its end");
    }
    // The window goes first, while gSystem still points to a live object for its destructor to
    // use.
    window.reset();
    gSystem = nullptr;
    return 0;
}
