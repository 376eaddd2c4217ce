#pragma once

#include "Money.h"
#include "SlipTool.h"

class Recordset;

// The settlement slip 维修结算单 of the selected settlement: the commission slip's twin with the
// settlement's number and dates, its lines in the order they were entered, the parts and other
// services in a narrow font, and the voucher and collected amounts under the grand total.
class QXwxjsd : public SlipTool
{
    Q_OBJECT

public:
    explicit QXwxjsd(QObject* parent = nullptr);

protected:
    QString slipTitle() const override { return QStringLiteral("维修结算单"); }
    bool build(Database& db, qint64 id, SlipSheet& sheet) override;

private:
    void writeHead(SlipSheet& sheet, const ::Recordset& settlement) const;
    void writeTail(SlipSheet& sheet, int row, const Money& total, const ::Recordset& settlement) const;
};
