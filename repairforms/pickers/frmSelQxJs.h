#pragma once

#include "frmSelQx.h"

class SystemObject;

// "选择维修单": one audited repair order that is not settled, for a settlement (plItem 0) or, when
// its work is not dispatched yet, for a dispatch (plItem 1). 确定 puts the current row, or the
// first row when the cursor stands on the titles, into PickedItems as a clsQxJs.
class frmSelQxJs : public frmSelQx
{
    Q_OBJECT

public:
    enum Item { ForSettlement = 0, ForDispatch = 1 };

    explicit frmSelQxJs(QWidget* parent = nullptr);

    void ux_SubProgram(SystemObject* poSystem, int plCzID, int plItem);

protected:
    QString statement(int limit, QVariantMap* values) const override;
    void returnSelected() override;
    QString emptyText() const override;

private:
    int m_item = ForSettlement;
};
