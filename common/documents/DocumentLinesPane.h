#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "DocumentListModel.h"

class Database;
class IniFile;
class QLabel;
class SystemObject;
class VSFlexGrid;
class VsTab;
class jqVSTabCtl;

// The lines of a document list's current document, under the list (picLeft): a caption, a tab
// strip (jqVSTab) and one grid per kind of line (Vs(0), Vs(1) …), of which only the grid of the
// selected tab is shown; the lines of a single kind without a tab key stand alone, no strip above.
class DocumentLinesPane : public QWidget
{
    Q_OBJECT

public:
    DocumentLinesPane(const QList<DocumentListModel::LineKind>& kinds, const QString& caption, QWidget* parent);

    int count() const { return int(m_grids.size()); }
    VSFlexGrid* grid(int index) const { return m_grids.value(index); }
    const QList<VSFlexGrid*>& grids() const { return m_grids; }
    jqVSTabCtl* tabs() const { return m_tabs; }

    // Titles, widths, alignments and hidden columns; the first tab selected.
    void setUp();
    // Brings the tab of that key forward and shows its grid only.
    void selectTab(const QString& key);
    // Empties every grid down to its titles.
    void clearLines();
    // The lines of the document in every grid, each with its saved layout from the list's layout
    // file. At a failed statement every grid is emptied and the reason is in *error.
    bool load(Database* db, qint64 documentId, const IniFile& layout, const SystemObject* system, QString* error);

private:
    void showGridOf(VsTab* tab);

    QList<DocumentListModel::LineKind> m_kinds;
    QLabel* m_caption = nullptr;
    jqVSTabCtl* m_tabs = nullptr;
    QList<VSFlexGrid*> m_grids;
};
