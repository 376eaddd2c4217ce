#pragma once

#include "DocumentListForm.h"

class QCheckBox;

// "维修派工": the audited repair orders of the order program (qxprogid) whose work is dispatched,
// newest first, with each order's commission total, and the dispatch rows of the current one
// below. "新建" and a double-click open the dispatch entry program (pgprogid), whose document
// messages (1025 or 513, any action) reload the whole list. The list writes nothing.
class PGD_S : public DocumentListForm
{
    Q_OBJECT

public:
    enum Column { ColStatus = 7, ColCommission = 11, ColId = 17, ColSettlementId = 18 };

    explicit PGD_S(QWidget* parent = nullptr);

    static DocumentListModel model();

    QCheckBox* settledCheck() const { return m_chk; }

protected:
    void buttonClicked(const QString& key) override;
    void rowsLoaded(int firstRow, int lastRow) override;
    QString ownConditions() const override;
    bool initList(const CommandLine& options) override;

private:
    QCheckBox* m_chk = nullptr;
};
