#pragma once

#include "Money.h"
#include "SlipTool.h"

class Recordset;

// The repair commission slip 维修委托单 of the selected repair order: the shop's heading, the
// order's vehicle and customer, its repair items, parts and other services (each sorted by product
// code) with their totals, the grand total in words, the signature and the shop's address line.
class QXwxwtd : public SlipTool
{
    Q_OBJECT

public:
    explicit QXwxwtd(QObject* parent = nullptr);

protected:
    QString slipTitle() const override { return QStringLiteral("维修委托单"); }
    bool build(Database& db, qint64 id, SlipSheet& sheet) override;

private:
    void writeHead(SlipSheet& sheet, const ::Recordset& order) const;
    void writeTail(SlipSheet& sheet, int row, const Money& total) const;
};
