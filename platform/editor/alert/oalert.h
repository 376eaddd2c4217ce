#pragma once

#include "EditorBase.h"

#include <QList>
#include <QPointer>

class oReport;
class QTabWidget;

// The alert window (program type 220): one tab per report program that the account set marks as an
// alert (table xt_alert, in lOrder order) and the signed-in user may open. Each tab runs its report
// in a report editor, started when the tab is first shown; the reports' events reach the host as
// this editor's own.
class oalert : public EditorBase
{
    Q_OBJECT

public:
    struct AlertProgram
    {
        int progId = 0;
        QString name;
    };

    explicit oalert(QWidget* parent = nullptr);
    ~oalert() override;

    // In a tab of the main window.
    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID, ParameterCollection* cParameters);
    // In a separate host window. False, with the reason as errmessage, when no alert report is
    // there for the user.
    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID);
    Q_INVOKABLE void Clear() override;

    const QList<AlertProgram>& alertPrograms() const { return m_programs; }
    QTabWidget* tabs() const { return m_tabs; }
    // The report editor of the tab; null before the tab was first shown.
    oReport* reportAt(int index) const;

    // The alert programs of the account set that the signed-in user may open, in their order.
    static QList<AlertProgram> loadAlertPrograms(SystemObject* system, QString* error);

private:
    void showReport(int index);

    QPointer<SystemObject> m_alertSystem;
    QPointer<ParameterCollection> m_parameters;
    QList<AlertProgram> m_programs;
    QList<QPointer<oReport>> m_reports;
    QTabWidget* m_tabs = nullptr;
};
