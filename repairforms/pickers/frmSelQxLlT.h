#pragma once

#include "frmSelQx.h"

class SystemObject;

// "选择配件领用单" for a requisition return: the lines of audited requisitions whose repair order is
// not settled, returned ones included. The user marks lines of one repair order; 确定 puts each
// marked row the search leaves shown into PickedItems as a clsQxLl with its requisition's number.
class frmSelQxLlT : public frmSelQx
{
    Q_OBJECT

public:
    explicit frmSelQxLlT(QWidget* parent = nullptr);

    void ux_SubProgram(SystemObject* poSystem, const QString& psDH, int plCzID);

protected:
    QString statement(int limit, QVariantMap* values) const override;
    void returnSelected() override;
};
