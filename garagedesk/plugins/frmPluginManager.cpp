/*
 * Lists the plug-ins and custom functions of the plugin folder and lets the user configure them
 * and choose which are loaded. The window itself is PluginListWindow's; the overrides here tell it
 * which interfaces to look for, which configuration lists they belong to, how a match becomes a
 * row and which text marks a row as switched on. A row's ColInterface text later decides whether
 * it is treated as a plug-in or as a function. The objects are made for one listing or one
 * configuring; the rows hold just their texts.
 */
#include "frmPluginManager.h"

#include "IError.h"
#include "LogLevel.h"
#include "PluginInfo.h"
#include "PluginObjects.h"
#include "StartupHooks.h"
#include "_IPlugUI.h"
#include "_IUserFuncUI.h"

#include <QTreeWidgetItem>

#include <memory>

namespace {

const QString plugUiName = QStringLiteral("_IPlugUI");
const QString userFuncUiName = QStringLiteral("_IUserFuncUI");

// A plug-in without an info object counts as style 0, so addPluginRow leaves it out.
int pluginStyleOf(_IPlugUI* plugin)
{
    PluginInfo* info = plugin->Info();
    return info ? info->Style() : 0;
}

} // namespace

frmPluginManager::frmPluginManager(SystemObject* system, QWidget* parent)
    : PluginListWindow(system, QStringLiteral("frmPluginManager"), QStringLiteral("外接插件管理器"),
                       QStringLiteral(" 加载 / 卸载"), parent)
{
    // Called here and not left to the base constructor: virtual calls made while the base is being
    // built would not reach this class's overrides.
    Form_Load();
}

QStringList frmPluginManager::interfaceNames() const
{
    return {plugUiName, userFuncUiName};
}

QList<PluginListWindow::ConfigList> frmPluginManager::configLists() const
{
    return {{QStringLiteral("plugins"), QStringLiteral("plugin"), plugUiName},
            {QStringLiteral("functions"), QStringLiteral("function"), userFuncUiName}};
}

void frmPluginManager::addRow(const PluginMatch& match)
{
    if (match.interfaceName == plugUiName)
        addPluginRow(match);
    else if (match.interfaceName == userFuncUiName)
        addFunctionRow(match);
}

// A plug-in of style 0 runs at no run point: it is neither listed nor given the system.
void frmPluginManager::addPluginRow(const PluginMatch& match)
{
    std::unique_ptr<QObject> holder;
    auto* plugin = PluginObjects::createRegistered<_IPlugUI>(match.classId, holder);
    const int style = pluginStyleOf(plugin);
    if (style == 0)
        return;
    plugin->setSystem(system());
    QTreeWidgetItem* row = appendRow(plugin->Name(), QString());
    row->setText(ColClassName, match.classId);
    PluginInfo* info = plugin->Info();
    row->setText(ColStyleName, info ? info->Name() : QString());
    row->setText(ColFileName, match.relativePath);
    row->setData(ColText, Qt::UserRole, plugin->Description());
    row->setText(ColStyle, QString::number(style));
    row->setText(ColInterface, plugUiName);
    plugin->Clear();
}

void frmPluginManager::addFunctionRow(const PluginMatch& match)
{
    std::unique_ptr<QObject> holder;
    auto* function = PluginObjects::createRegistered<_IUserFuncUI>(match.classId, holder);
    function->Init(system(), 0, 0);
    QTreeWidgetItem* row = appendRow(function->Name(), QString());
    row->setText(ColClassName, match.classId);
    const int style = function->Style();
    // Only 1001 gets the print-function label. No style leaves a function out of the list, not
    // even 0, unlike a plug-in.
    row->setText(ColStyleName, style == 1001 ? QStringLiteral("自定义打印函数") : QStringLiteral("自定义函数"));
    row->setText(ColFileName, match.relativePath);
    row->setData(ColText, Qt::UserRole, function->Description());
    row->setText(ColStyle, QString::number(style));
    row->setText(ColInterface, userFuncUiName);
    function->Clear();
}

void frmPluginManager::configure(QTreeWidgetItem* row)
{
    const QString kind = row->text(ColInterface);
    if (kind == plugUiName)
        configurePlugin(row);
    else if (kind == userFuncUiName)
        prompt(row->text(ColText) + QStringLiteral("无配置信息!"));
}

void frmPluginManager::configurePlugin(QTreeWidgetItem* row)
{
    std::unique_ptr<QObject> holder;
    QString notice;
    // A call that breaks off leaves its text in failure; an error the plug-in itself reports after
    // Configure is copied to notice, which outlives the object.
    const QString failure = PluginObjects::guarded([&] {
        auto* plugin = PluginObjects::createRegistered<_IPlugUI>(row->text(ColClassName), holder);
        plugin->setSystem(system());
        plugin->Configure();
        IError* error = plugin->Error();
        notice = error ? error->Description() : QString();
        plugin->Clear();
    });
    // The plug-in is released before the result is reported; the report needs just the copied
    // texts.
    holder.reset();
    reportConfigured(row->text(ColText), failure, notice);
}

QString frmPluginManager::switchedOnText(const QString& interfaceName) const
{
    return interfaceName == plugUiName ? QStringLiteral("true") : QStringLiteral("加载");
}

QString frmPluginManager::savedLoadText(QTreeWidgetItem* row) const
{
    const QString text = row->text(ColLoad);
    // A plug-in row reading "加载" is saved as "true"; a function's text, and that of a plug-in not
    // loaded, is saved unchanged.
    if (row->text(ColInterface) == plugUiName && isLoaded(text))
        return QStringLiteral("true");
    return text;
}

#include "moc_frmPluginManager.cpp"
