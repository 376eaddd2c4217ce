#pragma once

#include <memory>

#include "AuditorBase.h"

class cls_Zz;

// What one kind of tool document posts into the employee tool journal: its movement column, the
// direction and summary texts of its rows, and where the opening balances differ.
struct ToolPosting
{
    const char* movement;    // 借用数, 归还数, 报损数 or 调整数
    const char* direction;   // 出入库方向
    const char* summary;     // 摘要
    bool writesDepartment;   // 部门ID of the header into the row
    bool postsZero;          // a line of quantity 0 gets a journal row
    bool testsLaterPeriod;   // a line of a period after the current one is refused
};

// The posting of a tool document into the journal (EQGoodsMx), one row per line, and the ledger
// (EQGoodsZzTz) recomputed for each line's key from its period up to the current one; a cancel
// deletes the lines' rows and recomputes the same keys. The editor's audit run holds the
// transaction: a refusal on a later line leaves nothing of the earlier ones.
class cGoodsZzPosting : public AuditorBase
{
    Q_OBJECT

public:
    ~cGoodsZzPosting() override;

    bool Init(SystemObject* poSystem, CheckParameters* objCheckParameters, bool pbEnableLogger = false) override;
    bool Clear() override;

    Q_INVOKABLE bool WriteBillGdZZ(int plProgID, int plID, int pemCheckAction);

protected:
    cGoodsZzPosting(const QString& description, const ToolPosting& kind, QObject* parent);

    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    struct Line;
    bool readLines(int plProgID, int plID, QList<Line>* lines);
    // Makes and locks, before any line is posted, every ledger row the lines will recompute.
    bool lockLedger(const QList<Line>& lines);
    bool post(int plProgID, const Line& line);
    bool unpost(int plProgID, const Line& line);
    bool recompute(const Line& line);

    ToolPosting m_kind;
    std::unique_ptr<cls_Zz> m_ledger;
    int m_current = 0;
    int m_closed = 0;
    int m_closingDay = 0;
};
