#include "RepairDocumentForm.h"

#include <QCheckBox>

#include "Database.h"
#include "LogLevel.h"
#include "ProgramAttributes.h"
#include "QxLineGrids.h"
#include "QxLines.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

RepairDocumentForm::RepairDocumentForm(const DocumentModel& model, const QString& name, const QxHeader::Layout& header,
                                       QWidget* parent)
    : DocumentForm(model, parent)
{
    setObjectName(name);
    m_header = new QxHeader(this, header, this);
}

RepairDocumentForm::~RepairDocumentForm()
{
    // The controls go after this part of the form (their events are cut off by the card).
    delete m_header;
    delete m_lines;
}

jqGrid* RepairDocumentForm::lineGrid(int kind) const
{
    return m_lines->grid(kind);
}

jqVSTabCtl* RepairDocumentForm::tabs() const
{
    return m_lines->tabs();
}

void RepairDocumentForm::followHeader(bool boxHelpsYield)
{
    m_header->connectBoxes();
    m_header->followMemberKey(this, boxHelpsYield);
}

void RepairDocumentForm::declareRepairFields(std::span<const DocumentBox> boxes, bool offerMaintenance)
{
    declareBoxes(boxes, m_boxList);
    if (offerMaintenance) {
        for (const DocumentBox& info : boxes)
            connect(m_boxList[info.index], &jqTxt_S::LostFocus, this, [this](int) { plateLeft(); });
    }
    addField(Field{m_followUp, QStringLiteral("是否回访")}.savedAs(QStringLiteral("是否回访"), SavedColumn::Flag));
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        addLineGrid(m_lines->grid(kind));
        declareLines(m_lines->grid(kind), m_lines->lineKeyColumn(kind), m_lines->savedLines(kind));
    }
}

qint64 RepairDocumentForm::namedMasterId(const jqTxt_S* box) const
{
    return QxHeader::unmatched(box) ? 0 : DocumentForm::namedMasterId(box);
}

bool RepairDocumentForm::initDocument()
{
    m_lines->setUp(system());
    return true;
}

bool RepairDocumentForm::showLines()
{
    m_header->setMemberTyped(false);
    QString error;
    Database& db = *database();
    const bool shown = m_lines->load(db, currentId(), &error);
    if (!shown)
        readFailed(error, document().formTitle);
    db.ReleaseConnection();
    return shown;
}

void RepairDocumentForm::clearLines()
{
    m_lines->clear(recordFollows());
    m_header->setMemberTyped(false);
}

void RepairDocumentForm::checkFollowUpAsProgram()
{
    Database& db = *database();
    const QString followUp = ProgramAttributes(db, progId()).text(QStringLiteral("回访"), QStringLiteral("是否回访"));
    m_followUp->setChecked(ValueConverter::ToLong(followUp) != 0);
}

void RepairDocumentForm::lookUpTypedMember()
{
    if (m_header->memberTyped())
        m_header->loadHYMess();
}

void RepairDocumentForm::plateLeft()
{
    if (!formEditing() || loading())
        return;
    jqTxt_S* plate = box(QxBox::Plate);
    jqTxt_S* before = box(QxBox::PlateBefore);
    // While the typed plate is looked up it names no vehicle yet: the offer waits for the plate's
    // own leaving, once the vehicle is taken.
    if (plate->judging() || plate->Text() == before->Text())
        return;
    // Offered once per vehicle, also when nothing is due or the offer is declined: the plate as
    // it is now is the one the lines were offered for.
    before->setValue(plate->Value());
    before->setText(plate->Text());
    m_lines->loadDueMaintenance(ValueConverter::ToId(plate->Value()));
}

#include "moc_RepairDocumentForm.cpp"
