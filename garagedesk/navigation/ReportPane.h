#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Button2;
class NavigationHost;
class SystemObject;

// The report pane: under the heading ImgRpt(0) ("报表") a column of buttons ImgRpt(1..n), one per
// report program below the opened menu group, each opening its menu code (Tag). Rights are
// tested when a report is opened, not here.
class ReportPane : public QObject
{
    Q_OBJECT

public:
    // Gap between two buttons of the column, in twips.
    static constexpr int ButtonGap = 50;

    ReportPane(NavigationHost& host, SystemObject& system, QObject* parent = nullptr);

    // True when at least one report was listed; false for none or a failure (shown as
    // "加载报表菜单，原因：…").
    bool FillReportPane(const QString& menuCode);
    Button2* heading();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clear();
    void clicked(int index);

    NavigationHost& m_host;
    SystemObject& m_system;
    QPointer<Button2> m_heading;
};
