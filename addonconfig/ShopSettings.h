#pragma once

#include <QString>

class Database;

// The three shop-wide settings the add-on edits, each in a row the account set already has: the
// maintenance reminder's lead time (xt_accinformation COP/byyj), the price-fetch mode of the
// repair-order, settlement and quotation programs (xt_objects.fetchPrice of 500005, 500013,
// 500052) and the dispatch form's merged display (xt_billattribute of 500042, 员工多选/合并显示).
// A missing row is never made: reading it gives empty, writing it changes nothing.
class ShopSettings
{
public:
    struct Values
    {
        QString reminderDays;   // the text stored, empty when there is no row
        bool lastCustomerPrice = false;
        bool mergedDispatch = false;
    };

    explicit ShopSettings(Database& db) : m_db(db) {}

    // False when a read failed (the reason in lastError()); what was read so far is in *values.
    bool read(Values* values);
    // Writes all three in one transaction: either every row changes or none. The lead time is
    // written as given (a number already checked by the caller).
    bool write(double reminderDays, bool lastCustomerPrice, bool mergedDispatch);

    QString lastError() const { return m_error; }

    // The fetch mode the three programs get, as their entry forms read it: 4 (the customer's latest
    // audited price) when the last customer price box is ticked, 6 (no rule, so the product's
    // reference retail price) when it is clear. The box shows ticked only while all three hold 4.
    static constexpr int latestCustomerPriceMode = 4;
    static constexpr int listPriceMode = 6;
    static int fetchMode(bool lastCustomerPrice) { return lastCustomerPrice ? latestCustomerPriceMode : listPriceMode; }

private:
    bool fail();

    Database& m_db;
    QString m_error;
};
