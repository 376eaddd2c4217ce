#include "FrmJY.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "GridColumnSetup.h"
#include "PickerField.h"
#include "Recordset.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "SystemSettings.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "clsJY.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

const QString Marked = QStringLiteral("√");

} // namespace

FrmJY::FrmJY(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmJY"));
    setWindowTitle(QStringLiteral("选单"));
    resize(10965 / 15, 6555 / 15);
    auto* outer = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    auto* source = new QLabel(QStringLiteral("前置单据：员工工具库"), this);
    filters->addWidget(source);
    m_tool = new jqTxt_S(this);
    m_tool->setObjectName(QStringLiteral("jqTxt(1)"));
    m_tool->setCaption(QStringLiteral("物品信息"));
    m_employee = new jqTxt_S(this);
    m_employee->setObjectName(QStringLiteral("jqTxt(2)"));
    m_employee->setCaption(QStringLiteral("  员  工"));
    for (jqTxt_S* box : {m_tool, m_employee}) {
        box->Setup()->setJudgeTime(1);
        box->Setup()->setErrorMessage(box->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
        filters->addWidget(box);
    }
    const auto systemOf = [this] { return m_system; };
    const auto programOf = [this] { return m_progId; };
    PickerField{.name = QStringLiteral("pdmcpml"), .parameters = {{QStringLiteral("single"), 1}}, .typed = PickerField::IdWhenFound}
        .bindBox(m_tool, systemOf, programOf);
    PickerField{.name = QStringLiteral("pdmgy"), .typed = PickerField::IdWhenFound}.bindBox(m_employee, systemOf, programOf);
    const char* captions[] = {"确认(&D)", "取消(C)", "重查(Q)", "清除(L)", "全清(&N)", "全选(&A)"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
        button->setObjectName(QStringLiteral("Command(%1)").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        m_commands.append(button);
    }
    filters->addWidget(m_commands[2]);
    filters->addWidget(m_commands[3]);
    outer->addLayout(filters);

    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid"));
    m_grid->setFormatString(QStringLiteral("  |选择|物品编码     |物品名称          |规格       |单位    |员工        |工具存量     "
                                           "|产品ID|员工ID|批次号"));
    m_grid->setCols(ColCount);
    m_grid->setEditable(false);
    for (int col : {ColProduct, ColEmployeeId, ColBatch})
        m_grid->setColHidden(col, true);
    m_grid->ColumnSetupOf(ColHeld)->setAlignment(GridColumnSetup::AlignRight);
    connect(m_grid, &jqGrid::RowClick, this, [this](int) {
        const int row = m_grid->Row();
        if (row >= m_grid->FirstDataRow() && row < m_grid->Rows())
            m_grid->SetCell(row, ColMark, m_grid->CellValue(row, ColMark).toString() == Marked ? QString() : Marked);
    });
    outer->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int index : {5, 4, 0, 1})
        buttons->addWidget(m_commands[index]);
    outer->addLayout(buttons);
}

QPushButton* FrmJY::command(int index) const
{
    return m_commands.value(index);
}

void FrmJY::ux_SubProgram(SystemObject* poSystem, int plCzID)
{
    m_system = poSystem;
    m_progId = plCzID;
    m_period = SystemSettings::leadingNumber(poSystem->Setting(QStringLiteral("period"), QStringLiteral("system")).Value());
    LoadData();
    DialogService::showModal(this);
}

bool FrmJY::LoadData()
{
    m_grid->Clear();
    if (!m_system)
        return false;
    Database& db = *m_system->Database();
    QString sql = QStringLiteral("SELECT pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,pdmgy.姓名,"
                                 "EQGoodsZzTz.库存数量,EQGoodsZzTz.产品ID,EQGoodsZzTz.员工ID,EQGoodsZzTz.产品批次 FROM "
                                 "(EQGoodsZzTz INNER JOIN pdmcpml ON EQGoodsZzTz.产品ID=pdmcpml.产品ID) INNER JOIN pdmgy ON "
                                 "EQGoodsZzTz.员工ID=pdmgy.雇员ID WHERE EQGoodsZzTz.会计期间=:kj");
    const qint64 tool = ValueConverter::ToId(m_tool->Value());
    const qint64 employee = ValueConverter::ToId(m_employee->Value());
    if (tool > 0)
        sql += QStringLiteral(" AND EQGoodsZzTz.产品ID=:cp");
    if (employee > 0)
        sql += QStringLiteral(" AND EQGoodsZzTz.员工ID=:gy");
    SqlCommand read = db.Command(sql + QStringLiteral(" ORDER BY pdmcpml.物品编码,pdmgy.姓名,EQGoodsZzTz.产品批次"));
    read.bind(QStringLiteral(":kj"), m_period);
    if (tool > 0)
        read.bind(QStringLiteral(":cp"), tool);
    if (employee > 0)
        read.bind(QStringLiteral(":gy"), employee);
    const Recordset rs = read.Recordset();
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        DialogService::MsgBox(db.Errors().Description());
        db.ReleaseConnection();
        return false;
    }
    m_grid->setRedraw(false);
    m_grid->setRows(m_grid->FirstDataRow() + rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int row = m_grid->FirstDataRow() + i;
        m_grid->SetCell(row, ColRow, QString::number(i + 1));
        for (int col = ColCode; col < ColCount; ++col) {
            const QVariant value = rs.value(i, col - ColCode);
            m_grid->SetCell(row, col, col == ColHeld ? Quantity::fromVariant(value).text() : ValueConverter::ToText(value));
        }
    }
    m_grid->setRedraw(true);
    db.ReleaseConnection();
    return true;
}

void FrmJY::buttonClicked(int index)
{
    switch (index) {
    case 0:
        CollectPicked();
        accept();
        break;
    case 1:
        reject();
        break;
    case 3:
        for (jqTxt_S* box : {m_tool, m_employee}) {
            box->setValue(0);
            box->setText(QString());
        }
        LoadData();
        break;
    case 2:
        LoadData();
        break;
    case 4:
    case 5:
        MarkAllRows(index == 5);
        break;
    default:
        break;
    }
}

void FrmJY::MarkAllRows(bool mark)
{
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row)
        m_grid->SetCell(row, ColMark, mark ? Marked : QString());
}

void FrmJY::CollectPicked()
{
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        if (m_grid->CellValue(row, ColMark).toString() != Marked)
            continue;
        auto text = [&](int col) { return m_grid->CellValue(row, col).toString(); };
        clsJY item;
        item.s物品编码 = text(ColCode);
        item.s物品名称 = text(ColName);
        item.s规格 = text(ColSpec);
        item.s单位 = text(ColUnit);
        item.l产品ID = ValueConverter::ToId(text(ColProduct));
        item.s员工 = text(ColEmployee);
        item.l员工ID = ValueConverter::ToId(text(ColEmployeeId));
        item.s批次 = text(ColBatch);
        item.d工具存量 = Quantity::leadingNumber(text(ColHeld));
        PickedItems().append(item);
    }
}
