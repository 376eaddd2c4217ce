/*
 * The scripted answers and the call log live in function-local statics handed out by reference, so
 * a test can set them before any report exists. They outlast each instance, so what one test
 * leaves there meets the next unless it is reset.
 */
#include "TestReport.h"

#include "ParameterCollection.h"

#include <QFileInfo>

TestReport::TestReport(QWidget* parent) : QWidget(parent)
{
    // A later report replaces this one; the QPointer turns null once the widget is destroyed.
    last() = this;
}

QStringList& TestReport::calls()
{
    static QStringList list;
    return list;
}

bool& TestReport::initAnswer()
{
    static bool answer = true;
    return answer;
}

bool& TestReport::printAnswer()
{
    static bool answer = true;
    return answer;
}

QString& TestReport::printFile()
{
    static QString path;
    return path;
}

QPointer<TestReport>& TestReport::last()
{
    static QPointer<TestReport> report;
    return report;
}

bool TestReport::Init(SystemObject* pcSystem, int plCzID)
{
    calls() << QStringLiteral("Init(%1,%2)").arg(pcSystem ? "system" : "none").arg(plCzID);
    // Emitted before the answer is returned, so listeners get it even when initAnswer() is false.
    emit Message(QStringLiteral("报表已初始化"));
    return initAnswer();
}

bool TestReport::Clear()
{
    calls() << QStringLiteral("Clear");
    return true;
}

bool TestReport::Find(const QVariant& pvData)
{
    calls() << QStringLiteral("Find(%1)").arg(pvData.toString());
    return false;
}

bool TestReport::Refresh()
{
    calls() << QStringLiteral("Refresh");
    return true;
}

bool TestReport::DoPrint(bool pbRealPrint)
{
    calls() << QStringLiteral("DoPrint(%1)").arg(pbRealPrint ? "true" : "false");
    return printAnswer();
}

bool TestReport::PrintSetup()
{
    calls() << QStringLiteral("PrintSetup");
    return true;
}

void TestReport::DoGetFormStatus(const QString& psFile)
{
    // The directory is dropped, so the entry doesn't depend on where the file lies: "/tmp/x/a.ini"
    // logs "DoGetFormStatus(a.ini)".
    calls() << QStringLiteral("DoGetFormStatus(%1)").arg(QFileInfo(psFile).fileName());
}

void TestReport::DoSaveFormStatus(const QString& psFile)
{
    calls() << QStringLiteral("DoSaveFormStatus(%1)").arg(QFileInfo(psFile).fileName());
}

void TestReport::setParameters(ParameterCollection* RHS)
{
    // Held without ownership; Parameters() returns null once the collection is deleted.
    m_parameters = RHS;
    calls() << QStringLiteral("setParameters");
}

void TestReport::setDesignParameters(ParameterCollection*)
{
    // The argument is not kept: DesignParameters() still returns null afterwards.
    calls() << QStringLiteral("setDesignParameters");
}
