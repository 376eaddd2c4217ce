/*
 * Plug-ins run along two paths here that share one way of creating the object. RunPlugins opens
 * the configuration file and runs its active entries for a run point, and their failures go to the
 * log. sfDoPlugUI scans the plug-in folder instead, creates each plug-in class it finds and
 * gathers failure texts for its caller. Both get the object from CreatePluginObject, own it for
 * one pass of their loop and call it inside guarded, so that an exception from a plug-in becomes a
 * text. The run's objects reach a plug-in through setSystem and its parameters, which are filled
 * before Run.
 */
#include "PluginRunner.h"

#include "AccountSet.h"
#include "AppInfo.h"
#include "ClassRegistry.h"
#include "IError.h"
#include "InterfaceIds.h"
#include "Logging.h"
#include "ParameterCollection.h"
#include "PluginInfo.h"
#include "SystemObject.h"
#include "XmlHelper.h"
#include "_IPlugUI.h"
#include "bCommon.h"
#include "bMain.h"
#include "modCreateObj.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <exception>
#include <memory>

namespace {

const QString crlf = QStringLiteral("\r\n");

// A fault raised inside a plug-in's code, turned into the text the log shows.
template <class Work>
bool guarded(Work work, QString* fault)
{
    // The fault text is written only when something was thrown. The second handler is needed
    // because a plug-in may throw a type that does not derive from std::exception, and that would
    // otherwise leave the start-up's loop.
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        *fault = QString::fromLocal8Bit(e.what());
    } catch (...) {
        *fault = QStringLiteral("未知错误");
    }
    return false;
}

// A plug-in without an error object gives an empty text, which runConfigured reads as success.
QString errorText(_IPlugUI* plugin)
{
    IError* error = plugin->Error();
    return error ? error->Description() : QString();
}

struct PluginObject
{
    std::unique_ptr<QObject> owner;
    _IPlugUI* plugin = nullptr;
};

// An entry that is inactive, belongs to another run point or cannot be created is passed over and
// the loop goes on. An entry that throws while running ends the whole list.
void runConfigured(XmlHelper& xml, int Style)
{
    const QString list = QStringLiteral("/configuration/system/plugins/plugin");
    const int count = xml.NodeCount(list);
    // XPath positions start at 1, so the first entry is read as
    // /configuration/system/plugins/plugin[1] and the last one has the index count.
    for (int i = 1; i <= count; ++i) {
        const QString entry = QStringLiteral("%1[%2]").arg(list).arg(i);
        // Only the exact text "true" switches an entry on; "True", "1" or a missing attribute
        // leaves it off.
        if (xml.ReadAttribute(entry, QStringLiteral("active")).toString() != QLatin1String("true"))
            continue;
        if (LeadingNumber(xml.ReadNode(entry + QStringLiteral("/style"))) != Style)
            continue;
        // The one configured class name serves below both as the registered identifier and as the
        // class to look for in the file.
        const QString className = xml.ReadNode(entry + QStringLiteral("/classname")).toString();
        const QString fileName = xml.ReadNode(entry + QStringLiteral("/filename")).toString();

        QObject* owner = nullptr;
        QString why;
        _IPlugUI* plugin = CreatePluginObject(ExpandPath(fileName, false), className, className, &owner, &why);
        // Ownership is taken before the result is tested: CreatePluginObject also sets the owner
        // when the object exists but is no plug-in, and it must be deleted then too.
        std::unique_ptr<QObject> keep(owner);
        if (!plugin) {
            // An entry the user configured and that does not run is worth knowing about.
            Log(QStringLiteral("插件[%1]不能创建：%2").arg(className, why), LogLevelWarning, QStringLiteral("错误："));
            continue;
        }
        QString fault;
        const bool ran = guarded(
            [&] {
                if (ParameterCollection* parameters = plugin->Parameters()) {
                    parameters->Add(QStringLiteral("configfileanme"), gConfigFile, 0);
                    parameters->Add(QStringLiteral("apppath"), ProgramFolder(), 0);
                    // Run point 100 comes before the system object exists, so its plug-ins get
                    // neither the period nor the account set's name, and setSystem passes them
                    // null. At 101 both are there.
                    if (gSystem) {
                        parameters->Add(QStringLiteral("systemperiod"),
                                        gSystem->ModuleInfo(QStringLiteral("System"), 0).CurrentPeriod(), 0);
                        parameters->Add(QStringLiteral("ztname"), gSystem->AccountSet()->Name(), 0);
                    }
                }
                plugin->setSystem(gSystem);
                plugin->Run(QString());
                // The outcome is judged by the error text and not by what Run returns. It has to
                // be read before Clear is called on the plug-in.
                const QString description = errorText(plugin);
                if (!description.isEmpty())
                    Log(description + crlf + crlf + QStringLiteral("程序继续运行！"), LogLevelWarning);
                else
                    Logging::LogAction(QStringLiteral("运行插件[%1]").arg(plugin->Name()), 0);
                plugin->Clear();
            },
            &fault);
        if (!ran) {
            Log(QStringLiteral("插件运行时发生错误，原因：") + fault + crlf + crlf + QStringLiteral("主程序继续运行!"), LogLevelWarning,
                QStringLiteral("错误："));
            return;
        }
    }
}

} // namespace

// Looks at the folder itself and not at its subfolders. isLibrary goes by the file name alone, so
// a file listed here may still fail to load; sfDoPlugUI handles that case.
QStringList PluginFiles()
{
    const QDir folder(ClassRegistry::instance().pluginFolder());
    QStringList files;
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (QLibrary::isLibrary(info.fileName()))
            files.append(info.absoluteFilePath());
    }
    return files;
}

void RunPlugins(int Style)
{
    XmlHelper xml;
    xml.Initialize(99);
    if (!xml.OpenFromFile(gConfigFile))
        return;
    runConfigured(xml, Style);
}

// A registered identifier wins, and DllPath is then not looked at. The file is tried only for an
// unregistered one, and a missing file is reported by its path.
_IPlugUI* CreatePluginObject(const QString& DllPath, const QString& ProgID, const QString& ClassName, QObject** owner,
                             QString* error)
{
    *owner = nullptr;
    ClassRegistry& registry = ClassRegistry::instance();
    QObject* object = nullptr;
    if (registry.isRegistered(ProgID)) {
        object = registry.create(ProgID, nullptr, error);
    } else if (QFileInfo(DllPath).isFile()) {
        // The configuration names the file, so it may load even outside the plugin folder.
        registry.allowFile(DllPath);
        object = CreateObjectFromFile(DllPath, ClassName, error);
    } else if (error) {
        *error = QStringLiteral("找不到文件 %1").arg(DllPath);
    }
    if (!object)
        return nullptr;
    *owner = object;
    // The owner is handed over before this cast, so a null result can come with an object that the
    // caller must still delete.
    auto* plugin = qobject_cast<_IPlugUI*>(object);
    if (!plugin && error)
        *error = QStringLiteral("%1 不是插件类").arg(ProgID);
    return plugin;
}

// The result gathers two kinds of text: the error of a plug-in whose Run returned false, at either
// run point, and the faults that are added only at 302. A refusal without an error text still adds
// a CR LF, so at 302 it counts as a veto all the same.
QString sfDoPlugUI(int Style)
{
    QString result;
    const bool veto = Style == 302;
    auto report = [](const QString& file, const QString& description) {
        const QString text = QStringLiteral("sfDoPlugUI:") + QFileInfo(file).fileName() + QLatin1Char(' ') + description;
        Log(text, LogLevelError);
        return text;
    };
    auto fault = [&](const QString& file, const QString& description) {
        const QString text = report(file, description);
        // After the password, a plug-in that could not have its say must not let the user in.
        if (veto)
            result += text + crlf;
    };

    for (const QString& file : PluginFiles()) {
        QString why;
        const QList<ClassInfo> classes =
            ClassRegistry::instance().listClasses(file, {QStringLiteral(GARAGEDESK_IID_IPlugUI)}, &why);
        // A file that cannot be loaded as a library holds no plug-in to have a say: taking it away
        // would do no more than skipping it, so it never keeps anyone from signing in.
        if (!why.isEmpty()) {
            report(file, why);
            continue;
        }
        for (const ClassInfo& info : classes) {
            if (!info.interfaces.contains(QStringLiteral(GARAGEDESK_IID_IPlugUI)))
                continue;
            QObject* owner = nullptr;
            _IPlugUI* plugin = CreatePluginObject(file, info.classId.trimmed(), info.className.trimmed(), &owner, &why);
            std::unique_ptr<QObject> keep(owner);
            if (!plugin) {
                fault(file, why);
                continue;
            }
            QString thrown;
            const bool ok = guarded(
                [&] {
                    plugin->setSystem(gSystem);
                    // The run point is known only from the live object, so each class is created
                    // and asked. A class of another run point is given the system and cleared
                    // again without being run. One that cannot be created has no run point to
                    // read, so at 302 it vetoes whichever one it was meant for.
                    PluginInfo* own = plugin->Info();
                    if (own && own->Style() == Style) {
                        if (ParameterCollection* parameters = plugin->Parameters(); parameters && gSystem) {
                            parameters->Add(QStringLiteral("AppPath"), gSystem->AppInfo()->AppPath(), 0);
                            parameters->Add(QStringLiteral("ConfigFileName"), gSystem->AppInfo()->ConfigFileName(), 0);
                            parameters->Add(QStringLiteral("会计期间"),
                                            gSystem->ModuleInfo(QStringLiteral("SYSTEM"), 0).CurrentPeriod(), 0);
                            parameters->Add(QStringLiteral("帐套名称"), gSystem->AccountSet()->Name(), 0);
                        }
                        if (!plugin->Run(QString()))
                            result += errorText(plugin) + crlf;
                    }
                    // Clear is skipped when a call above it throws; the object itself is still
                    // deleted by keep at the end of the pass.
                    plugin->Clear();
                },
                &thrown);
            if (!ok)
                fault(file, thrown);
        }
    }
    return result;
}
