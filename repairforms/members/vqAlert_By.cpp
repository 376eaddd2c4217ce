#include "vqAlert_By.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "Database.h"
#include "GridHelper.h"
#include "ListGridQuerySource.h"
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
// Before the day after the limit: an item due on the limit day at any time of it is listed.
const QString DueCondition = QStringLiteral("pdmcar_by.sign=0 and pdmcar_by.预计保养日期<:after");

// The report's rows read a block at a time, counted from the due items alone: every join of the
// report is a left join on the key of the table joined, which neither adds nor drops a row, and
// counting through them read the vehicle, owner and item of every due item.
class DueRows : public ListGridQuerySource
{
public:
    DueRows(Database* db, const QVariantMap& values)
        : ListGridQuerySource(db, vqAlert_By::dueSelect(), values), m_db(db), m_values(values)
    {
    }

    int count(QString* error) override
    {
        if (!m_db) {
            *error = QStringLiteral("数据库连接已关闭");
            return -1;
        }
        SqlCommand command = m_db->Command(vqAlert_By::dueCount());
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            command.bind(it.key(), it.value());
        const QVariant rows = command.Scalar();
        if (!m_db->Errors().isEmpty()) {
            *error = m_db->Errors().Description();
            return -1;
        }
        return rows.toInt();
    }

private:
    QPointer<Database> m_db;
    QVariantMap m_values;
};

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
    // Rows come a screen at a time; each block read shows its dates without the time of day.
    connect(grid(), &VSFlexGrid::RowsFetched, this, [this](int first, int last) {
        VSFlexGrid* vs = grid();
        for (int row = first; row <= last; ++row) {
            for (int col : {ColDue, ColLast})
                vs->setTextMatrix(row, col, vs->TextMatrix(row, col).left(10));
        }
    });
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
    // The owner's columns come from the partner table itself: SQLite would copy the whole partner
    // view for each statement that left-joins it.
    return QStringLiteral(
               "select pdmcar_by.预计保养日期,pdmcar_by.上次保养日期,pdmcar_by.上次公里数,pdmcar.车牌号 as 车牌号码,"
               "pdmcpml.物品编码 as 项目编码,pdmcpml.物品名称 as 项目名称,pdmcpml.规格 as 工艺,pdmwldw.公司名称 as 车主,"
               "pdmwldw.联系人,pdmwldw.电话号码 from ((pdmcar_by left join pdmcar on pdmcar_by.车牌ID=pdmcar.ID) "
               "left join pdmwldw on pdmcar.往来ID=pdmwldw.往来ID) left join pdmcpml on pdmcar_by.保养项目ID=pdmcpml.产品ID "
               "where ")
           + DueCondition + QStringLiteral(" order by pdmcar_by.预计保养日期,pdmcar_by.id");
}

QString vqAlert_By::dueCount()
{
    return QStringLiteral("select count(*) from pdmcar_by where ") + DueCondition;
}

bool vqAlert_By::loadRows(Database* db, QString* error)
{
    const QDate after = system()->AppInfo()->LoginDate().addDays(m_days + 1);
    // Read as the lists are: the first screen at once, the rest as the user scrolls or prints.
    return grid()->LoadSource(std::make_unique<DueRows>(db, QVariantMap{{QStringLiteral("after"), after}}), error);
}

#include "moc_vqAlert_By.cpp"
