#pragma once

#include <QList>

#include "ContactTypes.h"
#include "ListForm.h"

class FrmLxlx;
class QCheckBox;

// The list of the business partners of one kind: the contact types as a tree on the left, the
// partners of the chosen type and the types below it in a grid on the right, a search box over
// the grid. New and edit go to the partner card through the host (filenew, fileedit); the list
// follows the cards' messages 1025, 1026 and 1027. The tree's context menu adds, edits and
// deletes contact types.
class Wldw_S : public ListForm
{
    Q_OBJECT
    // The editor's new, edit and delete reach the card through this list; previous and next move
    // through its tree.
    Q_CLASSINFO("listCommands", "new edit delete previous next")

public:
    explicit Wldw_S(QWidget* parent = nullptr);

    int GetID() override { return m_typeId > 0 ? int(m_typeId) : 1; }

    int kind() const { return m_kind; }
    FrmLxlx* typeWindow() const { return m_typeWindow; }

protected:
    void setUpGrid() override;
    bool initList(const CommandLine& options) override;
    QTreeWidgetItem* fillTree() override;
    QString rowsStatement(QTreeWidgetItem* node, QVariantMap* values) override;
    QString storedTextColumn(int col) const override;
    QString rowStatement() const override;
    bool belongsToShownNode(qint64 id) override;
    void addCardParameters(ParameterCollection* parameters, int row) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    QString rowName(int row) const override;
    bool openGroupDialog(GroupWork work, const QString& code, qint64 id) override;
    void deleteGroup() override;

private:
    bool refuseTypeDelete(ContactTypes::DeleteRefusal refusal);

    int m_kind = -1;
    QString m_scheme;
    QList<qint64> m_restriction;
    qint64 m_typeId = 0;
    QCheckBox* m_chk = nullptr;
    FrmLxlx* m_typeWindow = nullptr;
};
