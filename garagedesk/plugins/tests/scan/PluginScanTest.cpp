/*
 * Checks which classes PluginScan::run reports from a plug-in folder, in what order, and how the
 * scan ends when a file or the caller's own step fails. The table test fills a fresh folder from a
 * list of file kinds, turns each reported match into one string and compares the collected list
 * and the outcome. Two further tests cover a step that throws and a folder filled by the build,
 * where the class registry must also create one of the found classes.
 */
#include "PluginFolderFixture.h"

#include "ClassRegistry.h"
#include "PluginScan.h"

#include <QDir>

namespace {

enum class Placed { Probes, Plain, Broken, CutShort, Text };

// One folder content and what the scan must make of it. stoppedAt is a bare file name without the
// plugin/ prefix, and it stays empty when complete is true.
struct ScanCase
{
    const char* name;
    QList<QPair<Placed, QString>> files;
    QStringList matches;  // "<class id>/<interface>/<relative path>"
    bool complete;
    QString stoppedAt;
};

// Must name the same file as the fixture's probesFile, since files are placed under that name and
// matched under this one. It sorts between the libaaa and libccc files, which puts those before
// and after the plug-ins.
const QString probesPath = QStringLiteral("plugin/libbbb_probes.so");

// Order counts, because the lists are compared whole. Matches are grouped by class, and a class
// with both interfaces yields one match for each, so four classes give five entries.
QStringList probeMatches()
{
    return {QStringLiteral("pluginprobes.RunPointPlugin/_IPlugUI/") + probesPath,
            QStringLiteral("pluginprobes.SilentPlugin/_IPlugUI/") + probesPath,
            QStringLiteral("pluginprobes.PrintFunction/_IUserFuncUI/") + probesPath,
            QStringLiteral("pluginprobes.PluginAndFunction/_IPlugUI/") + probesPath,
            QStringLiteral("pluginprobes.PluginAndFunction/_IUserFuncUI/") + probesPath};
}

class PluginScanTest : public PluginFolderFixture
{
protected:
    void place(const QPair<Placed, QString>& file)
    {
        switch (file.first) {
        case Placed::Probes: placeProbes(file.second); break;
        case Placed::Plain: placePlain(file.second); break;
        case Placed::Broken: placeBroken(file.second); break;
        case Placed::CutShort: placeCutShort(file.second); break;
        // Placed by the same helper as a broken library, so a scan that tried to load readme.txt
        // would stop there and the case that expects completion would fail.
        case Placed::Text: placeBroken(file.second); break;
        }
    }
};

// The scan walks the folder in name order and stops for good at a file it cannot read: what came
// before stays, what comes after is never looked at, and the outcome names the file.
TEST_F(PluginScanTest, FindsTheClassesOfEachInterfaceAndStopsAtAnUnreadableFile)
{
    const QList<ScanCase> cases = {
        {"empty folder", {}, {}, true, {}},
        {"a library without the interfaces and one with them",
         {{Placed::Plain, QStringLiteral("libaaa_plain.so")}, {Placed::Probes, probesFile},
          {Placed::Text, QStringLiteral("readme.txt")}},
         probeMatches(), true, {}},
        {"an unreadable file after the plug-ins",
         {{Placed::Probes, probesFile}, {Placed::Broken, QStringLiteral("libccc_broken.so")}},
         probeMatches(), false, QStringLiteral("libccc_broken.so")},
        {"an unreadable file before the plug-ins",
         {{Placed::Broken, QStringLiteral("libaaa_broken.so")}, {Placed::Probes, probesFile}},
         {}, false, QStringLiteral("libaaa_broken.so")},
        {"a library cut short after the plug-ins",
         {{Placed::Probes, probesFile}, {Placed::CutShort, QStringLiteral("libccc_cut.so")}},
         probeMatches(), false, QStringLiteral("libccc_cut.so")},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp for this test and runs TearDown after it, so this pair
        // keeps the calls balanced while each case starts afresh.
        TearDown();
        SetUp();
        for (const auto& file : c.files)
            place(file);
        QStringList found;
        const PluginScan::Outcome outcome =
            PluginScan::run({QStringLiteral("_IPlugUI"), QStringLiteral("_IUserFuncUI")}, [&](const PluginMatch& m) {
                found.append(m.classId + QLatin1Char('/') + m.interfaceName + QLatin1Char('/') + m.relativePath);
            });
        EXPECT_EQ(found, c.matches);
        EXPECT_EQ(outcome.complete, c.complete);
        EXPECT_EQ(outcome.file, c.stoppedAt);
        EXPECT_EQ(outcome.error.isEmpty(), c.complete);
    }
}

TEST_F(PluginScanTest, AFailingStepEndsTheScanAtItsFile)
{
    placeProbes(probesFile);
    int calls = 0;
    // The probe library has three classes with _IPlugUI, so a single call shows that the exception
    // also ends the work on the remaining matches of the same file.
    const PluginScan::Outcome outcome = PluginScan::run({QStringLiteral("_IPlugUI")}, [&](const PluginMatch&) {
        ++calls;
        throw std::runtime_error("step fault");
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.file, probesFile);
    EXPECT_EQ(outcome.error, QStringLiteral("step fault"));
}

// The build lays a component library marked as a plug-in into its program folder's plugin folder
// and registers it there: the scan lists it and the registry makes its classes by identifier.
TEST_F(PluginScanTest, ABuiltPluginLibraryIsInThePluginFolderAndRegistered)
{
    ClassRegistry& registry = ClassRegistry::instance();
    // run takes no folder argument, so the program folder is set on the shared registry before the
    // scan starts.
    registry.setProgramFolder(QStringLiteral(GD_TEST_PLUGIN_PROGRAM));
    QStringList found;
    const PluginScan::Outcome outcome = PluginScan::run(
        {QStringLiteral("_ISmsUI"), QStringLiteral("_IExtPluginUI")},
        [&](const PluginMatch& m) { found.append(m.classId + QLatin1Char('/') + m.relativePath); });
    EXPECT_TRUE(outcome.complete) << outcome.error.toStdString();
    EXPECT_EQ(found, (QStringList{QStringLiteral("pluginprobes.ProbeChannel/plugin/libgdtest_pluginprobes.so"),
                                  QStringLiteral("pluginprobes.ProbeAddon/plugin/libgdtest_pluginprobes.so")}));
    QString error;
    std::unique_ptr<QObject> addon(registry.create(QStringLiteral("pluginprobes.ProbeAddon"), nullptr, &error));
    EXPECT_NE(addon, nullptr) << error.toStdString();
}

} // namespace
