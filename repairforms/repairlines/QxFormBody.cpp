#include "QxFormBody.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "QxForm.h"
#include "QxLineGrids.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"

namespace {

// A value of each box in full, as long as the box must show it: the boxes keep that width however
// narrow the page beside them grows, so that no number, plate, name or date is cut.
struct FullValue
{
    int index;
    const char* sample;
};

void keepWidthOf(jqTxt_S* box, const QString& sample)
{
    QLineEdit* editor = box->editor();
    const int frame = editor->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, editor);
    // The line edit's own margins (2 pixels a side) and the cursor beside the frame.
    editor->setMinimumWidth(editor->fontMetrics().horizontalAdvance(sample) + 2 * frame + 6);
}

} // namespace

void QxFormBody::keepFullValues(const QList<jqTxt_S*>& boxes, int memberBox, int nameBox)
{
    const FullValue values[] = {
        {QxBox::Number, "WX202503050001"},   {QxBox::Plate, "浙AD12345"},         {QxBox::Owner, "城东物流有限公司"},
        {memberBox, "88000001"},              {QxBox::Date, "2025-03-05"},        {nameBox, "东风天籁"},
        {QxBox::Engine, "EA888-10010"},       {QxBox::Frame, "LSGUA84L7HE300003"}, {QxBox::Model, "帕萨特GL"},
        {QxBox::Sender, "欧阳建国"},          {QxBox::Phone, "0571-88000001"},     {QxBox::Mileage, "1284000"},
        {QxBox::RepairType, "保养维修"},      {QxBox::Total, "999999.99"},         {QxBox::MakeDate, "2025-03-05"},
        {QxBox::Maker, "欧阳建国"},           {QxBox::AuditDate, "2025-03-05"},    {QxBox::Auditor, "欧阳建国"},
    };
    for (const FullValue& value : values) {
        if (jqTxt_S* box = boxes.value(value.index))
            keepWidthOf(box, QString::fromUtf8(value.sample));
    }
}

QxFormBody QxFormBody::layOut(QWidget* form, QxForm* parts, QVBoxLayout* outer, const QList<jqTxt_S*>& boxes,
                              int memberBox, int nameBox, const QxLines::Family& family,
                              std::initializer_list<int> keptBoxes)
{
    QxFormBody body;
    keepFullValues(boxes, memberBox, nameBox);
    auto* header = new QGridLayout;
    const int rows[][4] = {{QxBox::Number, QxBox::Plate, QxBox::Owner, memberBox},
                           {QxBox::Date, nameBox, QxBox::Engine, QxBox::Frame},
                           {QxBox::Model, QxBox::Sender, QxBox::Phone, QxBox::Mileage}};
    int position = 0;
    for (const auto& row : rows) {
        for (int col = 0; col < 4; ++col) {
            if (row[col] != QxBox::Plate) {
                header->addWidget(boxes[row[col]], position, col);
                continue;
            }
            // The plate is the one box a save cannot do without.
            auto* plate = new QHBoxLayout;
            plate->setSpacing(2);
            plate->addWidget(boxes[QxBox::Plate], 1);
            auto* must = new QLabel(QStringLiteral("*"), form);
            must->setObjectName(QStringLiteral("lblMust"));
            must->setStyleSheet(QStringLiteral("color: red;"));
            plate->addWidget(must);
            header->addLayout(plate, position, col);
        }
        ++position;
    }
    header->addWidget(boxes[QxBox::RepairType], position, 0);
    body.followUp = new QCheckBox(QStringLiteral("客户回访"), form);
    body.followUp->setObjectName(QStringLiteral("chkHF"));
    header->addWidget(body.followUp, position, 1);
    outer->addLayout(header);

    body.lines = new QxLineGrids(parts, family, form);
    outer->addWidget(body.lines->tabs());
    for (int kind = 0; kind < QxLines::KindCount; ++kind)
        outer->addWidget(body.lines->grid(kind), 1);

    auto* remark = new QHBoxLayout;
    remark->addWidget(boxes[QxBox::Remark], 3);
    remark->addWidget(boxes[QxBox::Total], 1);
    outer->addLayout(remark);
    auto* people = new QHBoxLayout;
    body.reference = new QCheckBox(QStringLiteral("引用数据(&H)"), form);
    body.reference->setObjectName(QStringLiteral("Chk"));
    people->addWidget(body.reference);
    // The making date keeps its date button beside the text: it needs the room of a full date.
    for (int index : {QxBox::MakeDate, QxBox::Maker, QxBox::AuditDate, QxBox::Auditor})
        people->addWidget(boxes[index], index == QxBox::MakeDate ? 3 : 2);
    outer->addLayout(people);
    for (int index : keptBoxes)
        outer->addWidget(boxes[index]);
    return body;
}
