#include "vqAlert_By.h"

#include <QLabel>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "Database.h"
#include "GridHelper.h"
#include "RepairFormsClasses.h"
#include "Setting.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

REPAIRFORMS_CLASS(vqAlert_By);

namespace {

const QString AlertTitle = QStringLiteral("汽车保养提醒");
constexpr int AlertDefaultDays = 15;

} // namespace

vqAlert_By::vqAlert_By(QWidget* parent) : ReportFrame(QStringLiteral("VS"), QStringLiteral("vqAlery_by"), AlertTitle, parent)
{
    setObjectName(QStringLiteral("vqAlert_By"));
    buildControls();
}

void vqAlert_By::buildControls()
{
    QVBoxLayout* outer = frameLayout();
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, QColor(0x00, 0x4D, 0x98));
    panel->setPalette(colours);
    auto* panelLayout = new QVBoxLayout(panel);
    QLabel* caption = makeTitleLabel(QStringLiteral("lblCaption"), AlertTitle, 15);
    caption->setStyleSheet(QStringLiteral("color: white;"));
    auto* message = new QLabel(panel);
    message->setObjectName(QStringLiteral("lblMsg"));
    message->setStyleSheet(QStringLiteral("color: red;"));
    panelLayout->addWidget(caption);
    panelLayout->addWidget(message);
    outer->addWidget(panel);
    m_daysLabel = new QLabel(QStringLiteral("15天内保养到期提醒"), this);
    m_daysLabel->setObjectName(QStringLiteral("lbl(1)"));
    m_daysLabel->setStyleSheet(QStringLiteral("color: red;"));
    outer->addWidget(m_daysLabel);
    outer->addWidget(grid(), 1);
}

bool vqAlert_By::initReport()
{
    gridHelper()->PrepareGrid(grid());
    setUpGrid();
    const int days = int(ValueConverter::leadingNumber(system()->Setting(QStringLiteral("byyj"), QStringLiteral("COP")).Value()));
    m_days = days > 0 ? days : AlertDefaultDays;
    m_daysLabel->setText(QString::number(m_days) + QStringLiteral("天内保养到期提醒"));
    return true;
}

void vqAlert_By::setUpGrid()
{
    VSFlexGrid* vs = grid();
    vs->setRedraw(VSFlexGrid::RedrawNone);
    vs->setCols(ColumnCount);
    vs->setFixedCols(0);
    vs->setRows(1);
    vs->setFixedRows(1);
    vs->setFormatString(QStringLiteral("预计保养日期    |上次保养日期   |上次公里数  |车牌号码          |项目编码      |项目名称     |"
                                       "工艺      |车主          |联系人      |手机号码              "));
    for (int col = 0; col < ColumnCount; ++col)
        vs->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
    vs->setRowHeight(0, 500);
    vs->setColHidden(ColCraft, true);
    vs->setRedraw(VSFlexGrid::RedrawDirect);
}

QString vqAlert_By::defaultLayoutName() const
{
    return QStringLiteral("FrmAlert%1").arg(progId());
}

QString vqAlert_By::dueSelect()
{
    // Before the day after the limit: an item due on the limit day at any time of it is listed.
    return QStringLiteral(
        "select pdmcar_by.预计保养日期,pdmcar_by.上次保养日期,pdmcar_by.上次公里数,pdmcar.车牌号 as 车牌号码,"
        "pdmcpml.物品编码 as 项目编码,pdmcpml.物品名称 as 项目名称,pdmcpml.规格 as 工艺,vtpdmwldw.公司名称 as 车主,"
        "vtpdmwldw.联系人,vtpdmwldw.电话号码 from ((pdmcar_by left join pdmcar on pdmcar_by.车牌ID=pdmcar.ID) "
        "left join vtpdmwldw on pdmcar.往来ID=vtpdmwldw.往来ID) left join pdmcpml on pdmcar_by.保养项目ID=pdmcpml.产品ID "
        "where pdmcar_by.sign=0 and pdmcar_by.预计保养日期<:after order by pdmcar_by.预计保养日期");
}

bool vqAlert_By::loadRows(Database* db, QString* error)
{
    const QDate after = system()->AppInfo()->LoginDate().addDays(m_days + 1);
    Recordset rs = db->Command(dueSelect()).bind(QStringLiteral("after"), after).Recordset();
    if (!rs.isValid()) {
        *error = db->Errors().Description();
        return false;
    }
    VSFlexGrid* vs = grid();
    gridHelper()->LoadRows(vs, rs);
    for (int row = vs->FixedRows(); row < vs->Rows(); ++row) {
        for (int col : {ColDue, ColLast})
            vs->setTextMatrix(row, col, vs->TextMatrix(row, col).left(10));
    }
    return true;
}

#include "moc_vqAlert_By.cpp"
