/*
 * Lists the vehicle reminders that are due and still open, and passes selected ones to a
 * processing window. The constructor builds the controls; initReport then creates the window,
 * reads from the program's options which card's reminders to show, and sets up the box and the
 * grid. The item box narrows the list, and its lookup, its validation and its emptying each end in
 * a Refresh, for which loadRows reads the box again. When the window reports handled rows, the
 * list is refreshed too, so they drop out.
 */
#include "Car_Yj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CommandLine.h"
#include "Database.h"
#include "DialogService.h"
#include "FrmCar_Yj.h"
#include "GridHelper.h"
#include "MasterFormsClasses.h"
#include "PickerField.h"
#include "PickerService.h"
#include "ProgramAttributes.h"
#include "ProgramRecord.h"
#include "RecordHelper.h"
#include "ReminderRows.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

MASTERFORMS_CLASS(Car_Yj);

namespace {

const QString ReportTitle = QStringLiteral("车辆项目提醒");
// Reminders saved without a due date carry this date, and loadRows leaves them out; otherwise they
// would count as long overdue.
const QString CarYjNoDate = QStringLiteral("1900-01-01 00:00:00");

} // namespace

Car_Yj::Car_Yj(QWidget* parent) : ReportFrame(QStringLiteral("Vs"), QStringLiteral("Car_Yj"), ReportTitle, parent)
{
    setObjectName(QStringLiteral("Car_Yj"));
    buildControls();
}

Car_Yj::~Car_Yj() = default;

void Car_Yj::buildControls()
{
    QVBoxLayout* outer = frameLayout();
    QLabel* title = makeTitleLabel(QStringLiteral("lblTitle"), ReportTitle, 15);
    title->setAutoFillBackground(true);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::Window, QColor(0, 70, 140));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titlePalette);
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
    outer->addWidget(grid(), 1);

    connect(m_process, &QPushButton::clicked, this, [this] { processSelected(); });
    // The handler writes its answer through the text and value pointers, which the sender reads
    // when the signal returns. The connection must therefore be direct; a queued call would come
    // too late.
    connect(m_item, &jqTxt_S::HelpRequest, this,
            [this](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
                itemLookup(a, b, text, value);
            }, Qt::DirectConnection);
    connect(m_item, &jqTxt_S::ValidateText, this,
            [this](int, const QString& text, const QString& text2, const QString& text3, QVariant* value,
                   QString* display) { itemTyped(text, text2, text3, value, display); }, Qt::DirectConnection);
    // Emptying the box lifts the filter at once. Other edits wait for the validation, so the
    // database is not queried at each key.
    connect(m_item, &jqTxt_S::TextChanged, this, [this](int) {
        if (m_item->Text().isEmpty())
            Refresh();
    });
}

bool Car_Yj::initReport()
{
    m_window = new FrmCar_Yj(this);
    // The window signals this after its transaction has committed, so the refreshed list already
    // shows the handled dates as gone.
    connect(m_window, &FrmCar_Yj::ReturnData, this, [this] { Refresh(); });
    connect(m_window, &FrmCar_Yj::ErrMessage, this, &Car_Yj::ErrMessage);

    ProgramRecord program(system()->Database());
    // If the program record cannot be loaded or lacks the option, m_source stays 0 and the list
    // looks for reminders of program 0.
    if (program.Load(progId())) {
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
    VSFlexGrid* vs = grid();
    // One row, which is also the fixed one, leaves just the headings until loadRows adds data.
    vs->setRows(1);
    vs->setFixedRows(1);
    vs->setFixedCols(0);
    vs->setCols(ColumnCount);
    vs->setFormatString(QStringLiteral("车牌号      |车名    |车型          |车辆类型|车辆颜色|车主姓名|车主电话    |驾驶人姓名|"
                                       "驾驶人电话|预警项目                |到期日期    |ID "));
    // The column stays in the grid because processSelected takes the reminder ids from it.
    vs->setColHidden(ColId, true);
    for (int col = 0; col < ColumnCount; ++col)
        vs->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
    vs->setSelectionMode(VSFlexGrid::SelectionListBox);
}

// Setting the pointer to null makes a repeated call harmless, and processSelected tests it before
// using the window.
void Car_Yj::clearReport()
{
    if (m_window) {
        m_window->close();
        delete m_window;
        m_window = nullptr;
    }
}

QString Car_Yj::defaultLayoutName() const
{
    // The program id is part of the name, so two programs that open this report keep separate
    // layouts; program 120 would use FrmAlert120.
    return QStringLiteral("FrmAlert%1").arg(progId());
}

bool Car_Yj::loadRows(Database* db, QString* error)
{
    const Dialect& dialect = db->dialect();
    // Due from the warning days before the date on, and overdue until handled.
    QString sql = ReminderRows::select(false)
                  + QStringLiteral(" where B.是否处理<>1 and A.前置单据=:source and B.日期<>:nodate and ")
                  + dialect.addDays(QStringLiteral("B.日期"), QStringLiteral("0-A.预警天数")) + QStringLiteral("<=")
                  + dialect.serverNow();
    // The filter compares the whole item text, not a part of it. The parameter is bound further
    // down under the same condition that adds it to the statement, and the two must stay in step.
    const QString item = m_item->Text().trimmed();
    if (!item.isEmpty())
        sql += QStringLiteral(" and 摘要=:item");
    // A reminder whose vehicle is gone sorts first on both backends; one vehicle's in the order they
    // were made, whatever plan the server's statistics choose.
    sql += QStringLiteral(" Order by ") + dialect.coalesce(QStringLiteral("车牌号"), QStringLiteral("''"))
           + QStringLiteral(", A.杂项ID");
    // The date condition moves the due date back by the warning days and compares it with the
    // server's clock. A date of 20 May with 15 warning days is listed from 5 May on, and with 0
    // days from 20 May.
    SqlCommand command = db->Command(sql);
    command.bind(QStringLiteral("source"), m_source).bind(QStringLiteral("nodate"), CarYjNoDate);
    if (!item.isEmpty())
        command.bind(QStringLiteral("item"), item);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        *error = db->Errors().Description();
        return false;
    }
    VSFlexGrid* vs = grid();
    if (!rs.IsEmpty()) {
        // The rows are loaded first and the due column is then rewritten in place as date text,
        // which is why the loop reads and sets the same cell.
        gridHelper()->LoadRows(vs, rs);
        for (int row = vs->FixedRows(); row < vs->Rows(); ++row)
            vs->setTextMatrix(row, ColDue, RecordHelper::DateText(vs->TextMatrix(row, ColDue)));
    }
    return true;
}

void Car_Yj::processSelected()
{
    QStringList ids;
    for (int i = 0; i < grid()->SelectedRows(); ++i) {
        const int row = grid()->SelectedRow(i);
        // A selected heading row is ignored, so a selection of nothing else leads to the message
        // below.
        if (row >= grid()->FixedRows())
            ids.append(grid()->TextMatrix(row, ColId));
    }
    if (ids.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("没有选择可处理的记录！"), DialogService::Information, QStringLiteral("提示："));
        return;
    }
    // The ids travel as one text such as 12,15. They name reminders and not single dates; the
    // window looks up the open dates itself.
    if (m_window)
        m_window->ux_Init(system(), ids.join(QLatin1Char(',')));
}

// The general picker over the reminder items of the card's program.
PickerField Car_Yj::itemPicker() const
{
    // The picker is described anew on each call, because the statement depends on m_source, which
    // is not known before initReport has run.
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
    // Without a picker the call ends here and the list stays as it is. A cancelled choice still
    // reaches the Refresh at the end, with the box unchanged.
    PickerService* picker = itemPicker().prepare(system(), 0);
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
    itemPicker().lookUp(system(), 0, text, text2, text3, m_item->Text(), value, display);
    // This runs whether or not the text was found among the items, so the list follows the box in
    // both cases.
    Refresh();
}


#include "moc_Car_Yj.cpp"
