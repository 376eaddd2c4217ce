#pragma once

#include "IDesignUI.h"
#include "IReportUI.h"
#include "IToolUI.h"
#include "ParameterCollection.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class SystemObject;

// A report form made for the editor tests: it records each call the editor makes, in order, and
// lets the test raise its events and choose its answers.
class TestReport : public QWidget, public IReportUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IReportUI IDesignUI)

public:
    explicit TestReport(QWidget* parent = nullptr);

    static QStringList& calls();           // every call of every instance, "Member(argument)"
    static bool& initAnswer();             // what Init answers
    static bool& printAnswer();            // what DoPrint answers
    static QString& printFile();           // what ReturnPrintName answers
    static QPointer<TestReport>& last();   // the instance made last

    bool Init(SystemObject* pcSystem, int plCzID) override;
    bool Clear() override;
    bool Find(const QVariant& pvData) override;
    bool FindNext() override { return false; }
    bool Filter(const QVariant&) override { return false; }
    bool Refresh() override;
    bool RecordTop() override { return false; }
    bool RecordPrevious() override { return false; }
    bool RecordNext() override { return false; }
    bool RecordBottom() override { return false; }
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override;
    bool Help() override { return false; }
    QString ReturnPrintName() override { return printFile(); }
    void DoGetFormStatus(const QString& psFile) override;
    void DoSaveFormStatus(const QString& psFile) override;
    QString Attributes(const QString&) override { return {}; }
    QWidget* oTable() override { return nullptr; }
    ParameterCollection* Parameters() override { return m_parameters; }
    void setParameters(ParameterCollection* RHS) override;

    QWidgetList Controls() override { return {}; }
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection* RHS) override;

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void Detaile(int plCzID, int plID, ParameterCollection* cParameters);
    void VsMouseDown(int Button, int Shift, float X, float Y);
    void RefreshGetGridStatus();
    void Command(const QString& commandName, const QVariant& commandParam, int progId, bool* cancel);

private:
    QPointer<ParameterCollection> m_parameters;
};

// A program tool for the report editor's tools menu: records Init with the document it got.
class TestReportTool : public QObject, public IToolUI
{
    Q_OBJECT
    Q_INTERFACES(IToolUI)

public:
    explicit TestReportTool(QObject* parent = nullptr) : QObject(parent) {}

    ToolParameters* Parameters() override { return nullptr; }
    void setParameters(ToolParameters*) override {}
    bool Init(SystemObject*, int plCzID, int plAutoID) override
    {
        TestReport::calls() << QStringLiteral("Tool.Init(%1,%2)").arg(plCzID).arg(plAutoID);
        return true;
    }
    bool Clear() override { return true; }
    QString Author() override { return {}; }
    QString Version() override { return {}; }
    QString FriendlyName() override { return {}; }
    QString Description() override { return {}; }
    bool Action(const QString&) override { return actionAnswer(); }
    IError* Error() override { return nullptr; }

    // What Action answers; False with no reason kept stands for a tool that has told the user itself.
    static bool& actionAnswer()
    {
        static bool answer = true;
        return answer;
    }
};
