#pragma once

#include <span>

#include "DocumentForm.h"
#include "QxForm.h"
#include "QxHeader.h"

class QCheckBox;
class QxLineGrids;
class jqGrid;
class jqVSTabCtl;

// The entry forms of the repair order, the quotation and the settlement: a document over the
// vehicle header (QxHeader) and the three line grids (QxLineGrids) they share, which reach the
// form through QxForm. A family lays out its own controls (QxFormBody) between the header made
// here and followHeader, and declares its boxes with declareRepairFields.
class RepairDocumentForm : public DocumentForm, protected QxForm
{
    Q_OBJECT

public:
    ~RepairDocumentForm() override;

    jqGrid* lineGrid(int kind) const;
    jqVSTabCtl* tabs() const;
    QCheckBox* followUpCheck() const { return m_followUp; }

protected:
    RepairDocumentForm(const DocumentModel& model, const QString& name, const QxHeader::Layout& header,
                       QWidget* parent);
    // Once the controls are declared: the header's look-ups connected, and F3 while editing taken
    // to the member box (a press in a header box too when `boxHelpsYield`).
    void followHeader(bool boxHelpsYield);
    // The header boxes of the family's table, the follow-up check and the three grids' lines;
    // with `offerMaintenance`, leaving a box with a new plate offers the vehicle's due maintenance.
    void declareRepairFields(std::span<const DocumentBox> boxes, bool offerMaintenance);
    // The lines of the document shown (the member number no longer counts as typed); false after
    // a failure, which has been told.
    bool showLines();
    void clearLines();
    // A new document's follow-up check as the program's attribute 回访/是否回访 says.
    void checkFollowUpAsProgram();
    // A member number typed and not yet looked up (the box was never left) is looked up first.
    void lookUpTypedMember();

    bool initDocument() override;
    // A plate or owner typed for the save to add names no row yet.
    qint64 namedMasterId(const jqTxt_S* box) const override;

    // QxForm
    SystemObject* formSystem() const override { return system(); }
    int formProgram() const override { return progId(); }
    int formPriceMode() const override { return fetchPriceMode(); }
    bool formEditing() const override { return state() != State::Viewing; }
    bool formLoading() const override { return loading(); }
    jqTxt_S* headerBox(int index) const override { return box(index); }
    bool mayRemoveLine(qint64 lineId) override { return canRemoveLine(lineId); }
    void lineWasRemoved(qint64 lineId) override { lineRemoved(lineId); }

    QxHeader* m_header = nullptr;
    QxLineGrids* m_lines = nullptr;
    QList<jqTxt_S*> m_boxList;
    QCheckBox* m_followUp = nullptr;   // chkHF 客户回访
    QCheckBox* m_reference = nullptr;  // Chk 引用数据(&H)

private:
    void plateLeft();
};
