#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>

class Button2;
class SystemObject;
class jqTxt_S;

// "回访安排": the follow-up visit that the audit of a settlement plans — its date, the department
// that makes it and its subject. It comes up with the settlement's follow-up template (the
// settings rows '回访模板' of the settlement program): the settlement date plus the template's
// days, its subject and its department. The caller prepares it with Ux_Init, shows it modally
// through the dialog service and reads the answer with GetData once it has closed; the answer
// outlives the window, and each use starts unanswered.
class frmHF : public QDialog
{
    Q_OBJECT

public:
    explicit frmHF(QWidget* parent = nullptr);
    ~frmHF() override;

    // Prepares the plan of settlement plID (plItem 0, the only mode); the department id and the
    // subject are what GetData gives until a save replaces them.
    QVariant Ux_Init(SystemObject* pcSystem, int plItem, qint64 plID, qint64 plBmID = 0, const QString& psZT = {});
    // The answer: pbOk true only after 保存, then the date, department id (0 for none) and subject.
    bool GetData(bool* pbOk, QDate* pdtDay, qint64* plBmID, QString* psZT) const;

    jqTxt_S* textBox(int index) const;
    Button2* button(int index) const;

protected:
    void done(int result) override;

private:
    enum Box { DepartmentBox = 0, DateBox = 1, SubjectBox = 2, BoxCount = 3 };

    void buildControls();
    void InitTextBoxes();
    void LoadData();
    QString templateText(const QString& caption) const;
    void save();

    QPointer<SystemObject> moSystem;
    qint64 mlID = 0;
    bool mbOk = false;
    QDate mdtDay;
    qint64 mlBmID = 0;
    QString msZT;

    jqTxt_S* m_box[BoxCount] = {};
    Button2* m_btn[2] = {};
};
