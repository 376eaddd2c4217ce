#pragma once

#include "ListForm.h"

// The list of vehicles: a tree of car names, the vehicles under the chosen name, a search box and
// delete. New and edit go to the vehicle card through the host (filenew, fileedit); the rows follow
// what the cards report through 1025, 1026 and 1027.
class Car_S : public ListForm
{
    Q_OBJECT
    // The editor's new, edit and delete reach the card through this list; previous and next move
    // through its tree.
    Q_CLASSINFO("listCommands", "new edit delete previous next")

public:
    enum Column { ColNumber = 0, ColPlate = 1, ColMake = 6, ColId = 14, ColumnCount = 15 };

    explicit Car_S(QWidget* parent = nullptr);

    int entryProgram() const { return cardProgram(); }

protected:
    void setUpGrid() override;
    bool initList(const CommandLine& options) override;
    QTreeWidgetItem* fillTree() override;
    QString rowsStatement(QTreeWidgetItem* node, QVariantMap* values) override;
    QString storedTextColumn(int col) const override;
    QString rowStatement() const override;
    void rowsLoaded(int firstRow, int lastRow) override;
    bool belongsToShownNode(qint64 id) override;
    QVariant rowProperty(const QString& idText) const override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    QString rowName(int row) const override;
};
