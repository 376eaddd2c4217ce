#pragma once

#include "DocumentForm.h"
#include "QxForm.h"

class QCheckBox;
class QLabel;
class QxHeader;
class QxLineGrids;
class jqGrid;
class jqVSTabCtl;

// "维修委托单": the entry form of a repair order (program 500005 by default). The header names the
// vehicle, its owner and the owner's member card, found from one another through the pickers;
// the lines are repair items, parts and other fees, each in its own grid, priced for the customer.
// A plate or owner not yet in the master data is added with the order, in the save's transaction.
// An order converted from a quotation (start parameters BJID, BJCZID) takes the quotation's header
// and lines, and marks the quotation converted when it is saved.
class Qx_Add : public DocumentForm, private QxForm
{
    Q_OBJECT

public:
    explicit Qx_Add(QWidget* parent = nullptr);
    ~Qx_Add() override;

    static DocumentModel model();

    jqGrid* lineGrid(int kind) const;
    jqVSTabCtl* tabs() const;
    QCheckBox* followUpCheck() const { return m_followUp; }

    bool FileSave() override;

protected:
    bool initDocument() override;
    void takeParameters(ParameterCollection* parameters) override;
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentStarted() override;
    void documentEditable(bool on) override;
    bool canSave() override;
    bool writeHeader(qint64 id, bool isNew, const QString& number) override;
    bool writeDocumentLines(qint64 id, QString* error) override;
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;
    void saveFailed(const SaveFailure& failure) override;

private:
    // QxForm
    SystemObject* formSystem() const override { return system(); }
    int formProgram() const override { return progId(); }
    int formPriceMode() const override { return fetchPriceMode(); }
    bool formEditing() const override { return state() != State::Viewing; }
    bool formLoading() const override { return loading(); }
    jqTxt_S* headerBox(int index) const override { return box(index); }
    bool mayRemoveLine(qint64 lineId) override { return canRemoveLine(lineId); }
    void lineWasRemoved(qint64 lineId) override { lineRemoved(lineId); }

    void buildControls();
    void declareFields();
    void boxLeft();
    // LoadQuotation: the quotation's header and lines into the new order.
    bool loadQuotation(int program, qint64 quotationId);
    // The order shown once it is saved stands alone: "记录：1/1".
    void showSingleRecord();

    QxHeader* m_header = nullptr;
    QxLineGrids* m_lines = nullptr;
    QList<jqTxt_S*> m_boxList;
    QCheckBox* m_followUp = nullptr;   // chkHF 客户回访
    QCheckBox* m_reference = nullptr;  // Chk 引用数据(&H)
    qint64 m_quotationId = 0;          // BJID
    int m_quotationProgram = 0;        // BJCZID
    qint64 m_savedVehicle = 0;         // the vehicle and owner of the header being written
    qint64 m_savedOwner = 0;
};
