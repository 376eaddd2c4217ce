#pragma once

#include "RenderScheme.h"
#include "UserRights.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class SystemObject;
class VSFlexGrid;

// The colour-scheme designer of a list program ("表格着色器设置"): the user picks the grid columns
// to test, and for each column the rules that colour the rows or cells whose text equals or
// differs from a value, with the legend text of each rule. It reads the stored scheme for editing
// and writes it back for the lists to read. Saving needs the edit right on the program.
class RenderDesigner : public QDialog
{
    Q_OBJECT

public:
    // grid: the list grid the command came from; it offers the column titles and their values.
    // May be null: titles are then typed.
    RenderDesigner(SystemObject* system, int progId, VSFlexGrid* grid, QWidget* parent = nullptr);

    // Reads the program's stored scheme. False, told to the user, when it cannot be read; a
    // stored text that is no scheme is reported and the designer starts empty, to replace it.
    bool load();
    // Checks the scheme and the user's right and writes it; the dialog closes as accepted. False,
    // told to the user, when it is refused or the write failed.
    bool save();

    const RenderScheme& scheme() const { return m_scheme; }
    int progId() const { return m_progId; }
    // The titles of the grid's columns as the lists match them against a group's title.
    static QStringList columnTitles(const VSFlexGrid& grid);
    // The title of one column: the first title row's text, then each further title row's text that
    // differs from the row above (a title merged over several rows counts once).
    static QString columnTitle(const VSFlexGrid& grid, int col);

    // Selection, for the user and for tests: -1 when nothing is selected.
    int currentGroup() const;
    int currentRule() const;
    void selectGroup(int index);
    void selectRule(int index);

public slots:
    void addGroup();
    void removeGroup();
    void addRule();
    void removeRule();
    void moveRuleUp() { moveRule(-1); }
    void moveRuleDown() { moveRule(1); }

private:
    void buildUi();
    void showGroups();
    void showRules();
    void showRuleRow(int row);
    void showRuleEditor();
    void fillCompareValues();
    void updateButtons();
    void moveRule(int step);
    void pickColor(QLineEdit* edit);
    RenderGroup* group();
    RenderRule* rule();
    // Empty when the scheme can be stored; otherwise what the user must mend.
    QString problem() const;
    void tell(const QString& text, int icon);

    SystemObject* m_system = nullptr;
    int m_progId = 0;
    QPointer<VSFlexGrid> m_grid;
    UserRights m_rights;
    RenderScheme m_scheme;
    bool m_showing = false;  // widgets are being filled from the scheme, not edited by the user

    QListWidget* m_groups = nullptr;
    QComboBox* m_title = nullptr;
    QTableWidget* m_rules = nullptr;
    QComboBox* m_logic = nullptr;
    QComboBox* m_compare = nullptr;
    QLineEdit* m_back = nullptr;
    QLineEdit* m_fore = nullptr;
    QComboBox* m_mode = nullptr;
    QLineEdit* m_caption = nullptr;
    QPushButton* m_save = nullptr;
    QList<QWidget*> m_groupWidgets;
    QList<QWidget*> m_ruleWidgets;
};
