#pragma once

#include "TestDatabase.h"

#include <QString>

#include <memory>

class Database;

// A shop's account set after ten years of work, made by code with a fixed seed: repair orders in
// every state over ten years of dates with lines of each kind and their dispatch, the settled ones
// with their settlements (collected in full once paid, each collection's ledger voucher posted
// into the balances and its receipt), the audited ones with the requisitions that drew their parts (and the
// returns of parts drawn too many) and the stock journal of both, the maintenance schedule of
// their vehicles, the quotations orders were made from and the follow-up visits settlements asked
// for; customers of every contact type with their vehicles (a few with long histories) and
// members, departments and warehouses, and a parts catalogue in categories three levels deep.
// `scale` 1.0 is the full size; smaller scales keep the proportions.
//
// Making it takes minutes, so a made set is kept and used again: on SQLite as a file in the cache
// folder, on PostgreSQL as a template database, both named by key(scale), which changes with the
// schema files, this generator and the scale.
class TenYearAccountSet
{
public:
    struct Counts
    {
        int customers = 0;
        int vehicles = 0;
        int members = 0;
        int categories = 0;  // over three levels
        int products = 0;
        int orders = 0;
        int lines = 0;
        int dispatchRows = 0;
    };

    static Counts counts(double scale);
    static QString key(double scale);

    // The schema, the standard rows and the administrator "admin" in an empty database, then the
    // data; false with *error telling why.
    static bool make(Database& db, double scale, QString* error);

    // What a TestDatabase starts with to hold the set; kept between runs under key(scale).
    static TestDatabase::Contents contents(double scale);
    // The database holding the set on the backend, from the kept set when there is one, with the
    // planner statistics of the state TenYearStatistics names. The sessions state's first day is
    // the benchmark program's to run (`runsFirstDay`): the set comes without statistics for it.
    static std::unique_ptr<TestDatabase> open(const QString& backend, double scale, bool runsFirstDay = false);

    // The scale the benchmarks make and open: GARAGEDESK_TENYEAR_SCALE, or `fallback` when it is unset.
    static double scaleFromEnvironment(double fallback = 1.0);
    // Where the SQLite set of the scale is kept.
    static QString keptSqliteFile(double scale);

    // The folder of kept SQLite sets: GARAGEDESK_BENCH_CACHE, or the build's own cache folder.
    static QString cacheFolder();

    // The first day of the ten years; orders run from it to the day before loginDate().
    static QDate firstDay();
    static QDate loginDate();
};
