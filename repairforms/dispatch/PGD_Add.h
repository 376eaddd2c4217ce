#pragma once

#include <functional>
#include <optional>

#include "DocumentForm.h"
#include "Money.h"
#include "Quantity.h"

class Button2;
class PickerService;
class jqGrid;
class jqTxt_S;

// "维修派工单": the work of one audited repair order handed to the workshop's employees, with the
// commission each earns on each repair item. A dispatch has no row, number or state of its own:
// it is the order's qxdjmxpg rows, and its document id is the order's 单据ID. The header shows the
// order read-only; the grid holds one row per item line and employee, or with the setting
// 员工多选/合并显示 = 1 one row per item line with its employees joined by ";".
//
// A save replaces the dispatch rows of the order whose lines the grid was loaded from, and writes
// the order's 提成合计, in one transaction, under the order's lock and version; with no order loaded
// there is nothing to save, and a new dispatch holds no order until one is picked. The
// dispatch of a settled order (sign 16 and above) is not changed, asked again inside the save; it
// is not deleted once the order has an audited settlement.
class PGD_Add : public DocumentForm
{
    Q_OBJECT

public:
    enum Column {
        ColCode = 1,      // 项目编码 / the repair-order line
        ColName = 2,      // 项目名称 / the product
        ColCraft = 3,
        ColQuantity = 4,
        ColPrice = 5,
        ColDiscount = 6,
        ColAmount = 7,
        ColNature = 8,
        ColEmployees = 9,  // names / ids joined by ";"
        ColRatio = 10,
        ColCommission = 11,
        ColRemark = 12,
        ColDispatchId = 13,
        ColCount = 14,
    };

    explicit PGD_Add(QWidget* parent = nullptr);
    ~PGD_Add() override;

    static DocumentModel model();

    jqGrid* lineGrid() const { return m_grid; }
    // A header box of the control array jqTxt by its index.
    jqTxt_S* headerBox(int index) const;
    Button2* pickButton() const { return m_pick; }
    // The repair order the grid's lines belong to; 0 when none is loaded.
    qint64 loadedOrder() const { return m_gridOrder; }
    bool multiEmployee() const { return m_multi == 1; }

    // LoadRepairOrder: the order's header and its repair-item lines, no employee yet, the
    // commission at each item's default ratio.
    bool LoadRepairOrder(qint64 id);
    // The button "选择维修单": an audited, unsettled order without a dispatch, picked and loaded.
    void pickRepairOrder();
    // SumHJ: the commission total from the grid into 提成合计; returns it.
    Money SumHJ();

protected:
    bool initDocument() override;
    void takeParameters(ParameterCollection* parameters) override;
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentStarted() override;
    void documentEditable(bool on) override;
    bool canSave() override;
    // The order whose lines the grid holds, new dispatch or not.
    qint64 claimedRecord(qint64 id, bool isNew) const override;
    bool saveRecord(qint64* id, bool isNew, QString* error) override;
    bool writeHeader(qint64, bool, const QString&) override { return false; }
    void saveFailed(const SaveFailure& failure) override;
    QString namedLineRow(const jqGrid* grid, int row, MasterUse::Master master, qint64 id) const override;

private:
    void buildControls();
    void setUpGrid();
    void connectGrid();
    void fillHeader(const Recordset& rs);
    bool loadLines(qint64 id, QString* error);
    void cellHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void cellValidate(const QString& text, const QString& text2, const QString& text3, const QString& current,
                      QVariant* value, QString* display);
    PickerField employeePicker() const;
    // The repair-item picker, offering the lines of the order the grid holds.
    PickerField itemPicker() const;
    QList<qint64> employeesOf(int row, bool* typed) const;
    void learnEmployeeNumbers(int row);
    SavedLines dispatchLines();
    // The cells of a repair-order line, from the dispatch's or the order's own statement.
    void fillLine(int row, const Recordset& rs);
    void takeItem(int row, QObject* item);
    void cellEdited(int row, int col);
    // The cells an edit of a line sets: the quantity and ratio as numbers, the amounts as Money.
    struct LineChange
    {
        std::optional<Quantity> quantity;
        std::optional<Quantity> ratio;
        std::optional<Money> amount;
        std::optional<Money> commission;
    };
    // The cells an edit of quantity, ratio or commission to `typed` sets, worked out; false when
    // a number typed or worked out would not fit in Money.
    bool following(int row, int col, const QString& typed, LineChange* change) const;
    bool workedOut(int row, int col, const QString& typed, LineChange* change) const;
    bool withinDomains(const LineChange& change) const;
    // A commission worked out (at the amount decimals, as its shares are stored) into the change;
    // false when there is none or 提成合计 would not fit.
    static bool commissionFollows(std::optional<Money> commission, const std::function<bool(Money)>& totalFits,
                                  LineChange* change);
    void applyChange(int row, const LineChange& change);
    QString cell(int row, int col) const;
    // A quantity, discount or ratio cell; the money cells hold their Money (jqGrid::Amount).
    Quantity numberAt(int row, int col) const;
    void putNumber(int row, int col, Quantity value);
    // The line's amount at its ratio: the commission it earns by default.
    std::optional<Money> ratioCommission(int row) const;
    int amountDecimals() const;

    jqGrid* m_grid = nullptr;
    Button2* m_pick = nullptr;
    QList<jqTxt_S*> m_boxes;
    qint64 m_startOrder = 0; // the order "lQxID" gave, for the opening's first new dispatch
    qint64 m_gridOrder = 0;  // the order whose lines the grid holds
    int m_savedDecimals = 0; // the amount decimals the save in progress shares commissions at
    int m_multi = 0;
    QHash<qint64, QString> m_employeeNumbers;  // 雇员编号 by id, of the employees put in a line
};
