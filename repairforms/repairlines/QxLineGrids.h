#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include "PickerField.h"
#include "QxLines.h"

class Database;
class PickerService;
class QWidget;
class QxForm;
class RecordHelper;
class SystemObject;
class VsTab;
class jqGrid;
class jqVSTabCtl;

// The lines of a repair order's entry form: the tab strip jqVSTab over the grids jqGrid(0) repair
// items ("xm"), jqGrid(1) parts ("pj") and jqGrid(2) other fees ("qt"). A code cell looks its
// product up through the product picker ("pdmcpml") within the kind of its grid and fills the line
// with the customer's price (FetchCpPrice); an edited amount recomputes the line; the payable sum
// of the three grids is the order's total (box 16, SumHJ). A double click on the maintenance cell
// of a repair item opens frmBY; a changed vehicle offers its due maintenance items (frmBY_List).
class QxLineGrids : public QObject
{
    Q_OBJECT

public:
    // Header boxes the lines read and write.
    enum { PlateBox = 3, OwnerBox = 4, TotalBox = 16 };

    QxLineGrids(QxForm* form, const QxLines::Family& family, QWidget* parent);

    jqVSTabCtl* tabs() const { return m_tabs; }
    jqGrid* grid(int kind) const { return m_grids[kind]; }

    // InitGridColumns, then the repair items shown.
    void setUp(const SystemObject* system);
    void showKind(int kind);
    int shownKind() const { return m_shown; }

    // The lines of a document of the family, or of a quotation (as new lines of a repair order);
    // the total follows.
    bool load(Database& db, qint64 documentId, QString* error);
    bool loadQuotation(Database& db, qint64 quotationId, QString* error);
    // Where the save writes the lines of a kind's grid, and the column of a stored line's key.
    SavedLines savedLines(int kind) const;
    int lineKeyColumn(int kind) const;
    // Empties the grids and shows their sum, unless a record shown next loads and sums its own
    // lines: the total box keeps its text until then.
    void clear(bool recordFollows = false);
    // The order's total: the lines' payable amounts, added exactly.
    Money total() const;
    // SumHJ: the payable sum into the total box.
    void sumUp();

    // LoadDataBy: the plan cells of the repair items are emptied (they fulfilled the old vehicle's
    // plan); when the vehicle has due maintenance, frmBY_List offers it and the chosen items come
    // in as repair items, or mark the line that already has the item.
    void loadDueMaintenance(qint64 vehicleId);

    // The line of a picked product: the record's code, name, variant (规格) and unit, then the
    // price for the customer with the default quantity and percentage, and "维修" as nature.
    // False, the row untouched and the quantity's wrong-input text shown, when the line's amounts
    // or the order's total would not fit in Money.
    bool fillLine(int kind, int row, const QObject* product);
    // The recomputation after an edit of a cell (jqGrid.CellEdited).
    void cellEdited(int kind, int row, int col);

private:
    bool loadFrom(Database& db, const QxLines::Family& source, qint64 documentId, bool withKeys, QString* error);
    void connectGrid(int kind);
    void tabClicked(VsTab* tab);
    static PickerField productPicker(int kind, bool help);
    static PickerField naturePicker();
    void onHelp(int kind, const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void onValidate(int kind, const QString& text, const QString& text2, const QString& text3, QVariant* value,
                    QString* display);
    void onRowDeleting(int kind, int row, bool* allow);
    void onDoubleClick();
    qint64 headerId(int box) const;
    // Whether the order's total still fits in Money with `line` in place of the row's amounts.
    bool withinDomains(int kind, const QxLineMath::Line& line) const;
    bool totalFitsWith(int kind, int row, const QxLineMath::Line& line) const;
    // A typed amount whose line or total would not fit is refused in its cell.
    bool refuseOverflow(int kind, int row, int col, const QString& text);
    // Whether a nature of the kind's lines can make them free (三包, 索赔).
    bool warrantyRule(int kind) const;

    QxForm* m_form;
    const QxLines::Family& m_family;
    jqVSTabCtl* m_tabs = nullptr;
    jqGrid* m_grids[QxLines::KindCount] = {};
    int m_shown = QxLines::Items;
};
