#pragma once

#include "DocumentListForm.h"

// The quotation list (预约报价单): the appointment quotations of the quotation program, their state
// code shown as 填单 or 已审核 in 系统, and the lines of the current one under it. A quotation is
// turned into a repair order from here ("转为委托单"): the repair-order entry form opens on a new
// order filled from it, and marks the quotation converted when that order is saved. The list
// itself writes nothing; a new or changed quotation shows after the next refresh.
class BJ_S : public DocumentListForm
{
    Q_OBJECT

public:
    enum Column {
        ColNumber = 1,
        ColDate = 2,
        ColPlate = 3,
        ColState = 7,
        ColStatus = 8,
        ColId = 17,
    };

    explicit BJ_S(QWidget* parent = nullptr);

    static DocumentListModel model();

protected:
    void buttonClicked(const QString& key) override;

private:
    void convert();
};
