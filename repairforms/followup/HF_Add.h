#pragma once

#include <QList>

#include "DocumentForm.h"

class QCheckBox;
class QRadioButton;

// The boxes of the follow-up entry form (the control array jqTxt by index).
namespace HFBox {
enum {
    OrderNumber = 0,   // 维修单号
    PlanDate = 1,      // 计划日期
    Number = 2,        // 回访单号
    Department = 3,    // 回访部门
    DoneDate = 4,      // 完成日期
    OrderDate = 5,     // 送修日期
    Plate = 6,         // 车牌号
    SettleDate = 7,    // 结算日期
    RepairType = 8,    // 维修类型
    Remark = 9,        // 备注
    AuditDate = 10,    // 审核日期
    MakeDate = 11,     // 制单日期
    Maker = 12,        // 制单人
    LastVisit = 13,    // 上次回访日期
    Sender = 14,       // 送修人
    Phone = 15,        // 手机号码
    ContactState = 16, // 联系状态
    Auditor = 17,      // 审核人
    Owner = 18,        // 车主
    Visitor = 19,      // 回访人
    Subject = 20,      // 回访主题
    Way = 21,          // 回访方式
    Result = 22,       // 回访结果
    OpinionKind = 23,  // 意见分类
    Opinion = 24,      // 意见内容
    Contacts = 25,     // 联系次数
    ContactNotes = 26, // 联系情况
    Score = 27,        // 服务评分
    Judgement = 28,    // 综合评价
    RefusalReason = 29,
    NextDate = 30,
    NextDepartment = 31,
    NextSubject = 32,
    Count = 33
};
}

// "客户回访单": one follow-up visit of a repair order (program 500032, or whichever the list's
// mxprogid names). The form records how the visit went and whether a next one is wanted; it
// never begins a visit (the audits of settlements and visits plan them) and never writes the
// state columns, which only the audit changes. An audited visit is neither changed nor deleted,
// and a visit that an audited one planned stays while that audit stands: cancelling the audit
// removes it.
class HF_Add : public DocumentForm
{
    Q_OBJECT

public:
    // The outcome options optHF(i).
    enum Outcome { InProgress = 0, Done = 1, Refused = 2 };

    explicit HF_Add(QWidget* parent = nullptr);

    static DocumentModel model();

    QRadioButton* outcome(int index) const { return m_outcome.value(index); }
    QCheckBox* nextCheck() const { return m_next; }

protected:
    bool showDocument(const Recordset& rs) override;
    void clearDocument() override;
    void documentEditable(bool on) override;
    bool writeHeader(qint64 id, bool isNew, const QString& number) override;
    bool writeDocumentLines(qint64, QString*) override { return true; }
    void addRecordValues(RowValues& values, qint64 id, bool isNew) override;

private:
    void buildControls();
    void declareFields();
    // The refusal reason is typed only for a refusal, the next visit only when one is wanted.
    void lockDependentBoxes();
    int chosenOutcome() const;

    QList<jqTxt_S*> m_boxList;
    QList<QRadioButton*> m_outcome;
    QCheckBox* m_next = nullptr;
    bool m_editable = false;
};
