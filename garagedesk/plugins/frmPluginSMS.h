#pragma once

#include "PluginListWindow.h"

// The text-message channel manager: the channels (_ISmsUI) of the plugin folder, any number of
// them marked to send through, written into the configuration file's message list with "加载",
// which the send tools read.
class frmPluginSMS : public PluginListWindow
{
    Q_OBJECT

public:
    explicit frmPluginSMS(SystemObject* system, QWidget* parent = nullptr);

protected:
    QStringList interfaceNames() const override;
    QList<ConfigList> configLists() const override;
    void addRow(const PluginMatch& match) override;
    void configure(QTreeWidgetItem* row) override;
};
