#pragma once

#include "RepairTool.h"

class Database;

// 作废: voids the selected repair order (smark '20', status '作废') unless it is voided already,
// has a parts requisition, a settlement or dispatched work; the open lists hear action 6.
class cQx_Zf : public OrderTool
{
    Q_OBJECT

public:
    explicit cQx_Zf(QObject* parent = nullptr);

    bool Action(const QString& Text) override;

private:
    bool voidOrder(Database& db, qint64 id);
};
