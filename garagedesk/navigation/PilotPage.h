#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class NavigationHost;
class SystemObject;
class QWidget;
class XmlHelper;

// The pilot page of a menu group: arrows (jqArrow(i)) and pilots (jqPilot(i)) drawn from the
// group's page in xt_menuPilot, on the page widget picPilotPage inside the host's pilot area. The
// page is cached as <temp>/menu/<code>.mnu; pilot icons as <temp>/images/<name>.
//
// Members 0 of both arrays are hidden templates; a page's controls are members 1 and up. A pilot
// click opens its Tag; Ctrl with the left button starts dragging the pilot (onto the tree, where
// it becomes a favourite).
class PilotPage : public QObject
{
    Q_OBJECT

public:
    // One page unit in twips, and the offset every vertical position gets.
    static constexpr double PageUnit = 57;
    static constexpr double TopOffset = 500;

    PilotPage(NavigationHost& host, SystemObject& system, QObject* parent = nullptr);

    // The page widget picPilotPage, made on first use.
    QWidget* pageWidget();
    // True when the page was read to its end; false for no page row, a page that is no XML, or a
    // failure (then shown as "加载导航窗口文件，原因：…").
    bool LoadPilotPage(const QString& menuCode);
    // Unloads every pilot and arrow but the templates.
    void ClearPilot();

private:
    // Lets the area scroll over the whole page.
    void fitTable();
    void loadArrows(const XmlHelper& page);
    void loadPilots(const XmlHelper& page);
    void pilotClicked(int index);
    void pilotMouseDown(int index, int button, int shift);
    QString tempPath() const;

    NavigationHost& m_host;
    SystemObject& m_system;
    QPointer<QWidget> m_table;
};
