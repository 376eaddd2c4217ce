#include "Car_Yj.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CommandLine.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FormBackColor.h"
#include "FormState.h"
#include "FrmCar_Yj.h"
#include "GridHelper.h"
#include "GridLayout.h"
#include "LayoutFile.h"
#include "LogLevel.h"
#include "MasterFormsClasses.h"
#include "ParameterCollection.h"
#include "PickerField.h"
#include "PickerService.h"
#include "PrintData.h"
#include "ProgramAttributes.h"
#include "ProgramRecord.h"
#include "RecordHelper.h"
#include "ReminderRows.h"
#include "SystemObject.h"
#include "AppInfo.h"
#include "TextBoxSetup.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

MASTERFORMS_CLASS(Car_Yj);

namespace {

const QString ReportTitle = QStringLiteral("车辆项目提醒");
const QString NoDate = QStringLiteral("1900-01-01 00:00:00");

} // namespace

Car_Yj::Car_Yj(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Car_Yj"));
    paintOwnBackground(this);
    buildControls();
}

Car_Yj::~Car_Yj()
{
    delete m_gridHelper;
}

void Car_Yj::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(ReportTitle, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAutoFillBackground(true);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::Window, QColor(0, 70, 140));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titlePalette);
    QFont titleFont = title->font();
    titleFont.setPointSize(15);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setContentsMargins(8, 4, 8, 4);
    outer->addWidget(title);

    auto* notice = new QLabel(QStringLiteral("警告：您有以下项目即将到期或已经到期，请采取相应措施"), this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    notice->setStyleSheet(QStringLiteral("color: red;"));
    outer->addWidget(notice);

    auto* bar = new QHBoxLayout;
    m_item = new jqTxt_S(this);
    m_item->setObjectName(QStringLiteral("txtItem"));
    m_item->setCaption(QStringLiteral("预警项目"));
    m_process = new QPushButton(QStringLiteral("处理结果"), this);
    m_process->setObjectName(QStringLiteral("cmdDeal"));
    bar->addWidget(m_item, 1);
    bar->addWidget(m_process);
    bar->addStretch(2);
    outer->addLayout(bar);

    m_grid = new VSFlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Vs"));
    outer->addWidget(m_grid, 1);

    connect(m_process, &QPushButton::clicked, this, [this] { processSelected(); });
    connect(m_grid, &VSFlexGrid::MouseDown, this,
            [this](int button, int shift, float x, float y) { emit VsMouseDown(button, shift, x, y); });
    connect(m_item, &jqTxt_S::HelpRequest, this,
            [this](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
                itemLookup(a, b, text, value);
            }, Qt::DirectConnection);
    connect(m_item, &jqTxt_S::ValidateText, this,
            [this](int, const QString& text, const QString& text2, const QString& text3, QVariant* value,
                   QString* display) { itemTyped(text, text2, text3, value, display); }, Qt::DirectConnection);
    connect(m_item, &jqTxt_S::TextChanged, this, [this](int) {
        if (m_item->Text().isEmpty())
            Refresh();
    });
}

bool Car_Yj::Init(SystemObject* pcSystem, int plCzID)
{
    m_progId = plCzID;
    m_system = pcSystem;
    if (!m_system)
        return false;
    m_gridHelper = new GridHelper;
    m_window = new FrmCar_Yj(this);
    connect(m_window, &FrmCar_Yj::ReturnData, this, [this] { Refresh(); });
    connect(m_window, &FrmCar_Yj::ErrMessage, this, &Car_Yj::ErrMessage);

    ProgramRecord program(m_system->Database());
    if (program.Load(m_progId)) {
        CommandLine options;
        options.Parse(program.CommandLine());
        if (options.Exists(QStringLiteral("mxprogid")))
            m_source = ValueConverter::ToLong(options.Item(QStringLiteral("mxprogid")).Value());
    }

    TextBoxSetup* setup = m_item->Setup();
    setup->setHelpType(TextBoxSetup::LookupHelp);
    setup->setHelpFlag(true);
    setup->setHelpMenuFlag(true);
    setup->setJudgeType(TextBoxSetup::JudgeByEvent);
    setup->setErrorMessage(m_item->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"));
    initVsControl();
    return true;
}

void Car_Yj::initVsControl()
{
    m_grid->setRows(1);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setCols(ColumnCount);
    m_grid->setFormatString(QStringLiteral("车牌号      |车名    |车型          |车辆类型|车辆颜色|车主姓名|车主电话    |驾驶人姓名|"
                                           "驾驶人电话|预警项目                |到期日期    |ID "));
    m_grid->setColHidden(ColId, true);
    for (int col = 0; col < ColumnCount; ++col)
        m_grid->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
    m_grid->setSelectionMode(VSFlexGrid::SelectionListBox);
}

bool Car_Yj::Clear()
{
    if (m_window) {
        m_window->close();
        delete m_window;
        m_window = nullptr;
    }
    if (!m_layoutFile.isEmpty())
        SaveGridLayout(m_layoutFile, m_grid, true);
    delete m_gridHelper;
    m_gridHelper = nullptr;
    m_system = nullptr;
    return true;
}

bool Car_Yj::Refresh()
{
    if (!m_system)
        return false;
    Database* db = m_system->Database();
    const Dialect& dialect = db->dialect();
    m_grid->setRows(m_grid->FixedRows());
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    // Due from the warning days before the date on, and overdue until handled.
    QString sql = ReminderRows::select(false)
                  + QStringLiteral(" where B.是否处理<>1 and A.前置单据=:source and B.日期<>:nodate and ")
                  + dialect.addDays(QStringLiteral("B.日期"), QStringLiteral("0-A.预警天数")) + QStringLiteral("<=")
                  + dialect.serverNow();
    const QString item = m_item->Text().trimmed();
    if (!item.isEmpty())
        sql += QStringLiteral(" and 摘要=:item");
    // A reminder whose vehicle is gone sorts first on both backends.
    sql += QStringLiteral(" Order by ") + dialect.coalesce(QStringLiteral("车牌号"), QStringLiteral("''"));
    SqlCommand command = db->Command(sql);
    command.bind(QStringLiteral("source"), m_source).bind(QStringLiteral("nodate"), NoDate);
    if (!item.isEmpty())
        command.bind(QStringLiteral("item"), item);
    Recordset rs = command.Recordset();
    bool loaded = rs.isValid();
    if (!loaded) {
        emit ErrMessage(QStringLiteral("Car_Yj-->IRptUI_Refresh::") + db->Errors().Description(), LogLevelError, ReportTitle);
    } else {
        if (!rs.IsEmpty()) {
            m_gridHelper->LoadRows(m_grid, rs);
            for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
                m_grid->setTextMatrix(row, ColDue, RecordHelper::DateText(m_grid->TextMatrix(row, ColDue)));
        }
        if (m_layoutFile.isEmpty())
            m_layoutFile = GetLayoutFileName(QStringLiteral("FrmAlert%1").arg(m_progId), m_system);
        RestoreGridLayout(m_layoutFile, m_grid, false, m_system);
        emit Message(QString());
    }
    m_grid->setRedraw(VSFlexGrid::RedrawDirect);
    db->ReleaseConnection();
    return loaded;
}

void Car_Yj::processSelected()
{
    QStringList ids;
    for (int i = 0; i < m_grid->SelectedRows(); ++i) {
        const int row = m_grid->SelectedRow(i);
        if (row >= m_grid->FixedRows())
            ids.append(m_grid->TextMatrix(row, ColId));
    }
    if (ids.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("没有选择可处理的记录！"), DialogService::Information, QStringLiteral("提示："));
        return;
    }
    if (m_window)
        m_window->ux_Init(m_system, ids.join(QLatin1Char(',')));
}

// The general picker over the reminder items of the card's program.
PickerField Car_Yj::itemPicker() const
{
    return {.name = QStringLiteral("sel_inner"),
            .parameters = {{QStringLiteral("FieldName"), QStringLiteral("预警项目")},
                           {QStringLiteral("SQL"), ProgramAttributes::itemsStatement(m_source, QStringLiteral("车辆预警项目"))},
                           {QStringLiteral("Valid"), QStringLiteral(" caption='@'")},
                           {QStringLiteral("Order"), QStringLiteral(" code")},
                           {QStringLiteral("MxCzID"), QString()}},
            .typed = PickerField::NameOrTyped};
}

void Car_Yj::itemLookup(const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    PickerService* picker = itemPicker().prepare(m_system, 0);
    if (!picker)
        return;
    // The box takes the choice only once this request returns, and the list filters on the box.
    if (picker->Show(a, b, *text, *value)) {
        m_item->setText(*text);
        m_item->setValue(*value);
    }
    Refresh();
}

void Car_Yj::itemTyped(const QString& text, const QString& text2, const QString& text3, QVariant* value,
                       QString* display)
{
    // Free text stands as typed: it filters on exactly that item.
    itemPicker().lookUp(m_system, 0, text, text2, text3, m_item->Text(), value, display);
    Refresh();
}

// The grid as print data: the editor previews or prints the file it names.
bool Car_Yj::writePrintData()
{
    if (!m_system)
        return false;
    QList<int> columns;
    for (int col = 0; col < m_grid->Cols(); ++col) {
        if (!m_grid->ColHidden(col) && m_grid->ColWidth(col) != 0)
            columns.append(col);
    }
    QList<int> rows;
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        if (!m_grid->RowHidden(row))
            rows.append(row);
    }
    PrintData data;
    PrintPage* page = data.Page(1);
    page->Field(QStringLiteral("标题"), ReportTitle);
    PrintTable* table = page->AddTable(QStringLiteral("Vs"), int(columns.size()), int(rows.size()) + 1);
    for (int c = 0; c < columns.size(); ++c) {
        table->Cell(c, 0, m_grid->TextMatrix(0, columns.at(c)).trimmed());
        for (int r = 0; r < rows.size(); ++r)
            table->Cell(c, r + 1, m_grid->TextMatrix(rows.at(r), columns.at(c)));
    }
    const QString folder = m_system->AppInfo()->AppPath() + QStringLiteral("/selfPrint");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/Car_Yj%1.txt").arg(m_progId);
    if (!data.SaveToFile(file)) {
        m_printName.clear();
        emit ErrMessage(QStringLiteral("Car_Yj->Print:") + data.errorString(), LogLevelError, ReportTitle);
        return false;
    }
    m_printName = file;
    return true;
}

bool Car_Yj::DoPrint(bool)
{
    writePrintData();
    return true;
}

bool Car_Yj::PrintSetup()
{
    writePrintData();
    return true;
}

void Car_Yj::DoGetFormStatus(const QString& psFile)
{
    m_layoutFile = psFile;
    RestoreReportState(psFile, this, true, m_system);
}

void Car_Yj::DoSaveFormStatus(const QString& psFile)
{
    SaveReportState(psFile, this, false);
}

QWidget* Car_Yj::oTable()
{
    return m_grid;
}

QWidgetList Car_Yj::Controls()
{
    return FormControls(this);
}

void Car_Yj::setDesignParameters(ParameterCollection* RHS)
{
    applyBackColor(this, RHS);
}
