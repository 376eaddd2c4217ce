/*
 * Lets the user tick operation types in a modal grid and hands the choice back through a signal.
 * ux_init fills the grid if that has not been done yet, ticks the ids the caller passes and shows
 * the window. The ticks are text in the mark column, which clicks and the select-all buttons
 * change; confirm reads them, emits ReTurnCzID and hides the window, while cancel hides it without
 * a signal.
 */
#include "FrmSelCzLX.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "LogLevel.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

namespace {

const QString SelectedMark = QStringLiteral("√");

} // namespace

FrmSelCzLX::FrmSelCzLX(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSelCzLX"));
    setWindowTitle(QStringLiteral("选择操作类型"));
    resize(7215 / 15, 5985 / 15);
    auto* layout = new QVBoxLayout(this);
    m_grid = new VSFlexGrid(this);
    m_grid->setObjectName(QStringLiteral("VS"));
    m_grid->setFormatString(QStringLiteral("No.|模块名称|操作ID|操作类型|选择"));
    // Leaves just the title row until LoadCzType adds the data rows.
    m_grid->setRows(1);
    m_grid->setColWidth(ColNo, 360);
    m_grid->setColWidth(ColModule, 1500);
    m_grid->setColWidth(ColName, 2700);
    m_grid->setColWidth(ColMark, 600);
    // The program id is hidden from the user but needed in the row: MarkSelected finds rows by it
    // and confirm returns it.
    m_grid->setColHidden(ColProgram, true);
    m_grid->setColAlignment(ColMark, VSFlexGrid::AlignCenterCenter);
    // Only a click in the mark column changes a tick; clicks elsewhere just move the current cell.
    connect(m_grid, &VSFlexGrid::Click, this, [this] {
        if (m_grid->Col() == ColMark)
            toggleMark(m_grid->Row());
    });
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"确定(&O)", "取消(&U)", "全部选中(&A)", "全部取消(&C)"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
        button->setObjectName(QStringLiteral("Btn(%1)").arg(i));
        m_buttons.append(button);
    }
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { hide(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { MarkAll(true); });
    connect(m_buttons[3], &QPushButton::clicked, this, [this] { MarkAll(false); });
    buttons->addWidget(m_buttons[2]);
    buttons->addWidget(m_buttons[3]);
    buttons->addStretch();
    buttons->addWidget(m_buttons[0]);
    buttons->addWidget(m_buttons[1]);
    layout->addLayout(buttons);
}

// Once m_loaded is set, later openings keep the rows already read, so pbAll has an effect only on
// a call that loads.
void FrmSelCzLX::ux_init(SystemObject* pcSystem, const QList<int>& psCzIDs, bool pbAll)
{
    m_system = pcSystem;
    if (!m_loaded)
        LoadCzType(pbAll);
    MarkSelected(psCzIDs);
    m_loaded = true;
    DialogService::showModal(this);
}

Recordset FrmSelCzLX::operationTypes(Database& db, bool all)
{
    // The tool programs by their module, whatever the letter case the rows write it in.
    const QString others = all ? QStringLiteral(" OR A.progID IN (SELECT progid FROM EQGoodsMx)") : QString();
    // The brackets around the systemcode test keep ProgType=100 in force for the programs that the
    // extra OR adds. The left join keeps a program whose module has no xt_mode row; its module
    // name is then null.
    const Recordset rs =
        db.Command(QStringLiteral("SELECT C.systemname,A.progID,B.menuname FROM (xt_objects A INNER JOIN xt_menu B ON "
                                  "A.progID=B.progID) LEFT JOIN xt_mode C ON A.systemcode=C.systemcode WHERE A.ProgType=100 AND "
                                  "(LOWER(A.systemcode)='eq'%1) ORDER BY A.systemcode,B.menuorder")
                       .arg(others))
            .Recordset();
    // A default Recordset stands for failure, and LoadCzType tells it by isValid.
    return db.Errors().isEmpty() ? rs : Recordset();
}

bool FrmSelCzLX::LoadCzType(bool all)
{
    // Cuts the grid back to its title rows before reading, so a failed read leaves no data rows.
    m_grid->setRows(m_grid->FixedRows());
    Database& db = *m_system->Database();
    const Recordset rs = operationTypes(db, all);
    if (!rs.isValid()) {
        emit ErrMessage(db.Errors().Description(), LogLevelError, DialogService::applicationTitle());
        db.ReleaseConnection();
        return false;
    }
    m_grid->setRows(m_grid->FixedRows() + rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int row = m_grid->FixedRows() + i;
        m_grid->setTextMatrix(row, ColModule, ValueConverter::ToText(rs.value(i, 0)));
        m_grid->setTextMatrix(row, ColProgram, QString::number(ValueConverter::ToId(rs.value(i, 1))));
        m_grid->setTextMatrix(row, ColName, ValueConverter::ToText(rs.value(i, 2)));
        m_grid->setTextMatrix(row, ColMark, QString());
    }
    db.ReleaseConnection();
    return true;
}

// An empty list means no restriction and ticks every row. Otherwise each id ticks the first row
// that carries it, and an id without a row is passed over.
void FrmSelCzLX::MarkSelected(const QList<int>& ids)
{
    if (ids.isEmpty()) {
        MarkAll(true);
        return;
    }
    for (int id : ids) {
        for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
            if (m_grid->TextMatrix(row, ColProgram).toInt() == id) {
                m_grid->setTextMatrix(row, ColMark, SelectedMark);
                break;
            }
        }
    }
}

void FrmSelCzLX::MarkAll(bool mark)
{
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
        m_grid->setTextMatrix(row, ColMark, mark ? SelectedMark : QString());
}

void FrmSelCzLX::toggleMark(int row)
{
    // Guards against a click on the title row or outside the rows, which would otherwise write a
    // tick there.
    if (row < m_grid->FixedRows() || row >= m_grid->Rows())
        return;
    const bool marked = m_grid->TextMatrix(row, ColMark).startsWith(SelectedMark);
    m_grid->setTextMatrix(row, ColMark, marked ? QString() : SelectedMark);
}

// The ids and names run in grid order and match by position: ticked programs 12 and 15 named 借用
// and 归还 give the ids 12, 15 and the text "借用,归还". With nothing ticked the signal still goes out,
// with an empty list and empty text.
void FrmSelCzLX::confirm()
{
    QList<int> ids;
    QStringList names;
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        if (m_grid->TextMatrix(row, ColMark).trimmed() != SelectedMark)
            continue;
        ids.append(m_grid->TextMatrix(row, ColProgram).trimmed().toInt());
        names.append(m_grid->TextMatrix(row, ColName).trimmed());
    }
    emit ReTurnCzID(ids, names.join(QLatin1Char(',')));
    hide();
}

#include "moc_FrmSelCzLX.cpp"
