#pragma once

#include <QList>

#include "DocumentListForm.h"

class QRadioButton;

// "客户回访": the follow-up visits of the visit program (mxprogid), in two views chosen by OptPlan:
// the visits not yet done, oldest number first and all of them; and the visits done or refused,
// newest number first, narrowed by the completion dates and the row count, whose boxes show in
// that view only. The list plans no visit itself: the audits of settlements and visits do. From
// here a visit is opened (回访: for editing among the pending ones, for viewing among the done),
// audited or its audit cancelled under the list's own program, and printed as the settlement it
// follows.
class HF_S : public DocumentListForm
{
    Q_OBJECT

public:
    enum Column {
        ColNumber = 1,
        ColStatus = 2,
        ColPlanDate = 3,
        ColLastVisit = 15,
        ColDoneDate = 16,
        ColNextWanted = 25,
        ColNextDate = 26,
        ColId = 29,
    };
    enum View { Pending = 0, Done = 1 };

    explicit HF_S(QWidget* parent = nullptr);

    static DocumentListModel model();

    QRadioButton* viewOption(int view) const { return m_views.value(view); }
    int view() const;

    bool DoSetStatus(const QString& psStatusName, bool pbStatus) override;
    // The program's own tools only: the visits have no display options.
    ToolMenu* Tools() override { return nullptr; }

protected:
    void buttonClicked(const QString& key) override;
    QString ownConditions() const override;
    bool filtersApply() const override { return view() == Done; }
    QString listOrder() const override;
    int auditProgram() const override { return progId(); }
    void rowsLoaded(int firstRow, int lastRow) override;

private:
    void showViewBoxes();
    void openVisit();

    QList<QRadioButton*> m_views;
};
