#pragma once

#include "RepairTool.h"

class Database;

// 取消作废: takes a voided repair order back to the filled state ('01', '填单', no auditor, no
// audit date); its sign stays. The open lists hear action 7.
class cQx_Zf_Un : public OrderTool
{
    Q_OBJECT

public:
    explicit cQx_Zf_Un(QObject* parent = nullptr);

    bool Action(const QString& Text) override;

private:
    bool unvoidOrder(Database& db, qint64 id);
};
