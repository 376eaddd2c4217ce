#pragma once

#include "frmSelQx.h"

class QCheckBox;
class SystemObject;

// "选择维修单" for a parts requisition: the part lines of audited, unsettled repair orders that are
// still to be drawn (显示已领料: those drawn in full too), and one row for each such order without
// part lines. The user marks lines of one order (整单选中: the whole order at once); 确定 puts each
// marked row the search leaves shown into PickedItems as a clsQxLl.
class frmSelQxLl : public frmSelQx
{
    Q_OBJECT

public:
    explicit frmSelQxLl(QWidget* parent = nullptr);

    void ux_SubProgram(SystemObject* poSystem, const QString& psDH, int plCzID);

    QCheckBox* wholeOrderCheck() const { return m_chkZ; }
    QCheckBox* drawnCheck() const { return m_chkY; }

protected:
    QString statement(int limit, QVariantMap* values) const override;
    void returnSelected() override;
    void toggleMark(int row) override;

private:
    QCheckBox* m_chkZ = nullptr;
    QCheckBox* m_chkY = nullptr;
};
