#pragma once

#include "AuditorBase.h"

// The first auditor of every tool document, inside the audit run's transaction: it stamps the
// period of the stored document date on the header and its lines and, for a lending or return
// document, writes the document's stock-journal rows (jxcgoodslist) afresh from its stored lines.
// Which movement a program's documents make follows from the class that serves the program. A
// cancel changes nothing here: the rows stay until the next audit replaces them. Because it runs
// inside the run, a later auditor's failure takes the stamp and the rows back with it.
class cEqStamp : public AuditorBase
{
    Q_OBJECT

public:
    explicit cEqStamp(QObject* parent = nullptr);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    bool stamp(int plID, int period);
    bool writeStockJournal(int plProgID, int plID, int period, const QString& code, const QString& summary);
};
