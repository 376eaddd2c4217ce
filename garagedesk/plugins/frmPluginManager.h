#pragma once

#include "PluginListWindow.h"

// The plug-in manager: the run-point plug-ins (_IPlugUI) and custom functions (_IUserFuncUI) of
// the plugin folder, written into the configuration file's plug-in and function lists.
//
// The run-point reader of the plug-in list starts only entries whose active text is "true", so a
// plug-in switched on here is written with "true"; a custom function keeps "加载", which the
// components that read the function list take. Both texts read back as loaded.
class frmPluginManager : public PluginListWindow
{
    Q_OBJECT

public:
    explicit frmPluginManager(SystemObject* system, QWidget* parent = nullptr);

protected:
    QStringList interfaceNames() const override;
    QList<ConfigList> configLists() const override;
    void addRow(const PluginMatch& match) override;
    void configure(QTreeWidgetItem* row) override;
    QString switchedOnText(const QString& interfaceName) const override;
    QString savedLoadText(QTreeWidgetItem* row) const override;

private:
    void addPluginRow(const PluginMatch& match);
    void addFunctionRow(const PluginMatch& match);
    void configurePlugin(QTreeWidgetItem* row);
};
