#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;
struct DocumentListModel;
class VSFlexGrid;

// The rows of a document list's grid as the document messages change them: a document's row read
// again, added, rewritten, removed or given a new status text. A row is found by the text of its
// id column, the current row first. The grand-total row that a saved layout adds ("合计") is no
// document's row and is never touched.
class DocumentListRows
{
public:
    DocumentListRows(const DocumentListModel& model, VSFlexGrid* grid) : m_model(model), m_grid(grid) {}

    // The document's row, the current row first; -1 when it is not shown.
    int rowOf(qint64 id) const;
    QList<int> rowsOf(qint64 id) const;
    bool isTotalRow(int row) const;

    // One document's fields as the list shows them, from column 1, read without the list's
    // filters. False with the reason when it cannot be read; true and no fields when there is
    // no such document.
    bool read(Database* db, qint64 id, QStringList* fields, QString* error) const;

    // A new document as the first data row, marked in its number cell.
    bool add(Database* db, qint64 id, QString* error);
    // Every shown row of the document read again, marked; its colours stay. `rows` receives the
    // rows rewritten.
    bool rewrite(Database* db, qint64 id, QString* error, QList<int>* rows);
    // Removes the document's rows; true when the current row was one of them.
    bool remove(qint64 id);
    // The status text in every row of the document where it differs.
    void showStatus(qint64 id, const QString& status);

    // The mark of a row that a message changed.
    static QString changedMark() { return QStringLiteral("*"); }

private:
    bool isDocumentRow(int row) const;

    const DocumentListModel& m_model;
    VSFlexGrid* m_grid;
};
