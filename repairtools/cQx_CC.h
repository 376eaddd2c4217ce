#pragma once

#include "RepairTool.h"

class Database;

// 车辆出厂: releases the vehicle of the selected repair order through the dialog frmCC, which
// raises the release's SendMessage (action 66) through this tool. An order that is not there,
// voided or without an audited settlement is refused before the dialog opens.
class cQx_CC : public OrderTool
{
    Q_OBJECT

public:
    explicit cQx_CC(QObject* parent = nullptr);

    // True once the dialog has closed, whether the vehicle was released or not.
    bool Action(const QString& Text) override;
};
