#pragma once

#include <QString>

class Dialect;

// The statements of the repair-history panel. Every value is bound: :id (an order), :vehicle,
// :from and :to (whole days).
class RepairHistorySql
{
public:
    static QString vehicleOfOrder();
    static QString plateOfVehicle();
    // Orders of the vehicle taken in on a day from :from to :to, both days whole: an order stored
    // with a time on the last day counts.
    static QString yearCount(const Dialect& dialect);
    // The vehicle's 20 newest orders (highest 单据ID first), each with its audited settlement when
    // it has one; columns in the order of the history grid from column 1.
    static QString history(const Dialect& dialect);
    // The lines of one kind (0 repair items, 1 parts, 2 other fees) of order :id: its own lines
    // while it is not settled, else those of its audited settlement.
    static QString lines(int kind, bool settled);

    static constexpr int HistoryRows = 20;
};
