#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

class BulkInsert;

// One repair order of the ten-year account set, as the documents around it need it.
struct TenYearOrder
{
    int id = 0;
    QString number;
    QDateTime at;  // 送修日期
    int vehicle = 0;
    int customer = 0;
    QString mileage;
    QString repairKind;
    QString bringer;
    QString phone;
};

// One line of a repair order (kind 0 repair item, 1 part, 2 other fee).
struct TenYearLine
{
    int id = 0;
    int kind = 0;
    int product = 0;
    int quantity = 0;
    int price = 0;
    int rate = 100;
    qint64 amount = 0;
    qint64 payable = 0;
};

// The settlement of a repair order.
struct TenYearSettlement
{
    int id = 0;
    QString number;
    QDateTime at;  // 结算日期
    qint64 total = 0;
};

// The documents a shop's work leaves around its repair orders, written as the program's forms,
// auditors and payment window write them: the quotations orders were made from, the audited
// parts requisitions that drew every audited order's parts (now and then one part too many, given
// back on an audited return) with their stock journal rows, the maintenance schedule the audits of
// maintenance orders keep, the ledger voucher and the receipt of every collection, the balances it posted, and
// the follow-up visits settlements asked for. The generator tells it each order in date order; the
// rows that later orders still change (due rows, balances) are written by finish().
class TenYearDocuments
{
public:
    static constexpr int RepairOrderProgram = 500005;
    static constexpr int SettlementProgram = 500013;
    static constexpr int RequisitionProgram = 500012;
    static constexpr int ReturnProgram = 500016;
    static constexpr int QuotationProgram = 500052;
    static constexpr int FollowUpProgram = 500032;
    static constexpr int ReturnEvery = 20;  // one requisition in 20 drew a part too many

    // The products 1..n are the maintenance items of the schedule; the lines of ordinary work never
    // name them, so that only the orders that do maintenance touch a vehicle's schedule.
    static constexpr int MaintenanceItems = 4;
    static int maintenanceItem(int vehicle) { return 1 + vehicle % MaintenanceItems; }

    // specs: the 规格 of every product by id, as the catalogue wrote them.
    TenYearDocuments(const QSqlDatabase& connection, const std::vector<QString>* specs);
    ~TenYearDocuments();
    TenYearDocuments(const TenYearDocuments&) = delete;
    TenYearDocuments& operator=(const TenYearDocuments&) = delete;

    // The audit of a maintenance line: the open due row of the vehicle's item that the line
    // fulfils (0: none, a done row of its own is written), after which the next maintenance is due
    // on `next`.
    int maintain(const TenYearOrder& order, const TenYearLine& line, const QDateTime& next);
    // A quotation of the order's vehicle with the order's lines, made a day or more before it; a
    // converted one is the quotation the order was made from. Its id, 0 when it failed.
    int quotation(const TenYearOrder& order, const std::vector<TenYearLine>& lines, bool converted);
    // The audited requisition that drew the parts of an audited order.
    bool requisition(const TenYearOrder& order, const std::vector<TenYearLine>& lines);
    // A settlement collected in full in cash or by credit card: its voucher audited, its receipt.
    bool collection(const TenYearOrder& order, const TenYearSettlement& settlement);
    // The follow-up visit planned by the audit of a settlement that asked for one; visited (now and
    // then refused) once the vehicle has left the shop.
    bool followUp(const TenYearOrder& order, const TenYearSettlement& settlement, bool released);
    bool finish();
    QString error() const { return m_error; }

    struct Serial
    {
        int program;
        QString day;  // yyyyMMdd
        int last;
    };
    std::vector<Serial> serials() const;
    int vouchers() const { return m_vouchers; }
    // The tables and key columns (as the id counter names them) of the rows written here.
    static QList<std::pair<QString, QString>> keys();

private:
    bool add(BulkInsert& insert, const QVariantList& row);
    int nextSerial(int program, const QDate& day);
    // One line of a stock document: what it drew or gave back, and the line it did it for.
    struct StockLine
    {
        int product;
        int quantity;
        int price;
        int returned;       // on a requisition line, the quantity its returns gave back
        int sourceProgram;  // the repair order's program, or the requisition's on a return line
        int sourceLine;
    };
    // An audited stock document, its lines and their journal rows; the first line's id.
    int stockDocument(int program, const QString& prefix, const QDate& day, int warehouse, int order,
                      const QString& person, const std::vector<StockLine>& lines);

    struct DueRow
    {
        int vehicle;
        int item;
        QString last;
        QString mileage;
        int scheduledBy;
        QString due;
        QString done;
        int doneBy;
        int order;
        int sign;
    };

    const std::vector<QString>* m_specs;
    std::unique_ptr<BulkInsert> m_stockHeaders;
    std::unique_ptr<BulkInsert> m_stockLines;
    std::unique_ptr<BulkInsert> m_journal;
    std::unique_ptr<BulkInsert> m_quotations;
    std::unique_ptr<BulkInsert> m_quotationLines;
    std::unique_ptr<BulkInsert> m_voucherLines;
    std::unique_ptr<BulkInsert> m_receipts;
    std::unique_ptr<BulkInsert> m_followUps;
    QSqlDatabase m_connection;
    std::vector<DueRow> m_dueRows;
    std::map<std::pair<int, int>, int> m_openDue;  // (vehicle, item) -> due row (index + 1)
    // The audited voucher lines by account, customer and period: debits and credits.
    std::map<std::tuple<QString, int, int>, std::pair<qint64, qint64>> m_postings;
    std::map<std::pair<int, QString>, int> m_serials;
    int m_stockDocuments = 0;
    int m_stockLineIds = 0;
    int m_journalIds = 0;
    int m_requisitions = 0;
    int m_quotationIds = 0;
    int m_quotationLineIds = 0;
    int m_voucherLineIds = 0;
    int m_vouchers = 0;
    int m_receiptIds = 0;
    int m_followUpIds = 0;
    QString m_error;
};
