#pragma once

#include <QDialog>
#include <QList>

class Database;
class QPushButton;
class Recordset;
class SystemObject;
class VSFlexGrid;

// "选择操作类型": the tool document programs, each with a mark; "确定(&O)" hands the marked ones
// back. The dialog is kept while the report lives: marks set in a showing that was cancelled stay
// for the next.
class FrmSelCzLX : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColNo, ColModule, ColProgram, ColName, ColMark, ColCount };

    explicit FrmSelCzLX(QWidget* parent = nullptr);

    // Lists the programs when the dialog is new, marks the given ones (all of them for none) and
    // shows the dialog modally.
    void ux_init(SystemObject* pcSystem, const QList<int>& psCzIDs, bool pbAll);
    // The operation types the dialog offers, in its order: module name, program number and menu
    // name of each tool document program (with pbAll, also the programs of other modules that
    // posted to the tool journal). An invalid result when the database refused.
    static Recordset operationTypes(Database& db, bool all);

    VSFlexGrid* grid() const { return m_grid; }
    QPushButton* button(int index) const { return m_buttons.value(index); }
    void toggleMark(int row);

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void ReTurnCzID(const QList<int>& psCzIDs, const QString& psCzNames);

private:
    bool LoadCzType(bool all);
    void MarkSelected(const QList<int>& ids);
    void MarkAll(bool mark);
    void confirm();

    SystemObject* m_system = nullptr;
    VSFlexGrid* m_grid = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_loaded = false;
};
