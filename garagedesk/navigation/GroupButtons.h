#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Button2;
class NavigationHost;
class SystemObject;

// The column of group buttons But(1..n) in the navigation pane, built either from the top-level
// rows of the menu table or from the navigation layout file. But(0) is the hidden template whose
// place and size the main window gives (buttonTemplate); each button below it keeps the
// template's size and look, buttonSep twips under the one before, with buttonLineSep more after
// a separator row ("-"), where a line is drawn across the pane.
//
// A click opens the button's Tag; unless the program opened in a window of its own, the trimmed
// caption is remembered per group (registry section main, <group>_ButTag).
class GroupButtons : public QObject
{
    Q_OBJECT

public:
    GroupButtons(NavigationHost& host, SystemObject& system, QObject* parent = nullptr);

    // The buttons of a side-bar group's top-level rows; clicks the remembered button, else the first.
    void BuildFromMenuTable(const QString& group);
    // The buttons of the layout file's group of that caption; clicks the first.
    void BuildGroupButtons(const QString& groupCaption);
    // Unloads every button but the template.
    void ClearPilot();
    void Click(int index);

    // The navigation layout file when settings.layout names a file in the program folder, else
    // empty text.
    static QString layoutFile(const SystemObject& system);

    Button2* button(int index) const;
    Button2* templateButton();

private:
    Button2* highest() const;
    void placeTemplate();
    // Loads the next member under the highest one, `gap` extra twips below it.
    Button2* addButton(const QString& caption, const QString& tag, int gap);
    void drawSeparator(int lineSep);
    QString activeGroup() const;

    NavigationHost& m_host;
    SystemObject& m_system;
    QPointer<Button2> m_template;
    int m_count = 0;
};
