#include "Car_S.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include "FormBackColor.h"
#include "MasterFormsTitle.h"

#include "CommandLine.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "FormState.h"
#include "GridLayout.h"
#include "LayoutFile.h"
#include "ListRows.h"
#include "MasterFormsClasses.h"
#include "MouseWheel.h"
#include "ParameterCollection.h"
#include "ProgramRecord.h"
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "VehicleData.h"
#include "cTreeView.h"

MASTERFORMS_CLASS(Car_S);

namespace {

const QString ListTitle = QStringLiteral("车辆列表");
const QString NoName = QStringLiteral("<空>");
const QString RowSelect = QStringLiteral(
    "select 车牌号,行驶证号,车架号,颜色,车辆类型,车名,车型,B.公司名称 as 车主姓名,B.电话号码 as 车主电话,"
    "驾驶人姓名,驾驶人电话,驾驶人准驾车型,备注,ID FROM pdmcar A left join pdmwldw B on A.往来ID=B.往来ID");

} // namespace

Car_S::Car_S(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Car_S"));
    paintOwnBackground(this);
    m_parameters = new ParameterCollection(this);
    buildControls();
    m_treeView = new cTreeView(this);
    m_treeView->HookCtrl(m_tree);
    // A click, the record buttons and the keyboard all move the current node; each node loads once.
    connect(m_treeView, &cTreeView::Selected, this, [this](QTreeWidgetItem* node) {
        if (node != m_loadedNode)
            loadRows(node);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node && node != m_loadedNode)
            loadRows(node);
    });
}

Car_S::~Car_S() = default;

void Car_S::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    m_caption = new QLabel(QStringLiteral("*车辆信息"), this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    captionFont.setPointSize(captionFont.pointSize() + 4);
    m_caption->setFont(captionFont);
    outer->addWidget(m_caption);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Sp"));
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("TV"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* frame = new QFrame(m_splitter);
    frame->setObjectName(QStringLiteral("fra"));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("搜索(&F):"), frame);
    searchLabel->setObjectName(QStringLiteral("lblSearch"));
    m_search = new SearchBox(frame);
    m_search->setObjectName(QStringLiteral("SearchBox1"));
    searchLabel->setBuddy(m_search);
    m_chkFind = new QCheckBox(QStringLiteral("过滤"), frame);
    m_chkFind->setObjectName(QStringLiteral("ChkFind"));
    m_lblFind = new QLabel(frame);
    m_lblFind->setObjectName(QStringLiteral("lblFind"));
    m_count = new QLabel(frame);
    m_count->setObjectName(QStringLiteral("lblcount"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_chkFind);
    searchRow->addWidget(m_lblFind);
    searchRow->addStretch();
    searchRow->addWidget(m_count);
    inner->addLayout(searchRow);
    m_grid = new VSFlexGrid(frame);
    m_grid->setObjectName(QStringLiteral("Vs"));
    inner->addWidget(m_grid, 1);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(frame);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 620});
    outer->addWidget(m_splitter, 1);

    connect(m_search, &SearchBox::Search, this, [this](const QString& text, bool) { search(text); });
    connect(m_search, &SearchBox::Reset, this, [this] { showAllRows(); });
    connect(m_chkFind, &QCheckBox::clicked, this, [this](bool checked) {
        m_search->setFilter(checked);
        search(m_search->Text());
    });
    connect(m_grid, &VSFlexGrid::DblClick, this, [this] { editCurrent(false); });
    connect(m_grid, &VSFlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int newCol) {
        if (!m_searching)
            m_lblFind->setText(m_grid->TextMatrix(0, newCol).trimmed());
        // A row reached by a search is the current vehicle as much as one clicked.
        if (oldRow != newRow) {
            raiseCurrentVehicle();
            if (m_wheel && m_scrollRate > 0)
                m_wheel->setScrollRows(m_grid->TopRow() / m_scrollRate);
        }
    });
    connect(m_grid, &VSFlexGrid::MouseDown, this, [this](int button, int shift, float x, float y) {
        emit VsMouseDown(button, shift, x, y, m_grid);
    });
}

void Car_S::setUpGrid()
{
    m_grid->setCols(ColumnCount);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    m_grid->setRows(1);
    m_grid->setFormatString(QStringLiteral("序号|车牌号      |行驶证号  |车架号  |颜色  |车辆类型|车名    |车型    |车主姓名|"
                                           "车主电话    |驾驶人姓名|驾驶人电话|准驾车型|备注                 |ID"));
    for (int col = 0; col < ColumnCount; ++col) {
        m_grid->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        m_grid->setColAlignment(col, col == ColNumber ? VSFlexGrid::AlignCenterCenter : VSFlexGrid::AlignLeftCenter);
    }
    m_grid->setColHidden(ColId, true);
    m_grid->setRowHeightMin(300);
    m_grid->setSelectionMode(VSFlexGrid::SelectionByRow);
}

bool Car_S::Init(SystemObject* pcSystem, int plCzID, int)
{
    m_system = pcSystem;
    m_progId = plCzID;
    if (!m_system)
        return false;
    m_wheel = new MouseWheel(this);
    m_wheel->Attach(m_grid);
    connect(m_wheel, &MouseWheel::Wheel, this, [this](int n) {
        const int top = n < m_scrollRate ? n : n * m_scrollRate;
        m_grid->setTopRow(qMin(top, m_grid->Rows() - 1));
    });
    m_scrollRate = ValueConverter::ToLong(m_system->Setting(QStringLiteral("mouseeventscrollrate"), QStringLiteral("system")).Value());
    if (m_scrollRate <= 0)
        m_scrollRate = 5;
    m_wheel->setScrollRate(m_scrollRate);
    if (m_parameters->Exists(QStringLiteral("object.progName")))
        m_caption->setText(ValueConverter::ToText(m_parameters->value(QStringLiteral("object.progName"))));
    setUpGrid();
    m_search->Binding()->Bind(m_grid);
    m_search->setFilter(m_chkFind->isChecked());
    m_search->setSettings(1, QStringLiteral("500"));

    ProgramRecord program(m_system->Database());
    if (program.Load(m_progId)) {
        CommandLine options;
        options.Parse(program.CommandLine());
        if (options.Exists(QStringLiteral("mxprogid")))
            m_entryProgram = ValueConverter::ToLong(options.Item(QStringLiteral("mxprogid")).Value());
    }
    return true;
}

bool Car_S::Clear()
{
    if (m_wheel) {
        m_wheel->Detach();
        delete m_wheel;
        m_wheel = nullptr;
    }
    m_treeView->UnHookCtrl();
    m_parameters->Clear();
    m_system = nullptr;
    return true;
}

void Car_S::setDesignParameters(ParameterCollection* RHS)
{
    if (!RHS) {
        m_parameters->Clear();
        return;
    }
    if (RHS->Exists(QStringLiteral("backcolor"))) {
        applyBackColor(this, RHS);
        return;
    }
    m_parameters->Clear();
    for (int i = 1; i <= RHS->Count(); ++i) {
        const Parameter parameter = RHS->Item(i);
        m_parameters->Add(parameter.Name(), parameter.Value(), parameter.Attribute());
    }
}

QWidgetList Car_S::Controls()
{
    return FormControls(this);
}

QString Car_S::layoutFile() const
{
    return GetLayoutFileName(QStringLiteral("oEdit%1").arg(m_progId), m_system);
}

bool Car_S::Refresh()
{
    if (!m_system)
        return false;
    Database* db = m_system->Database();
    m_treeView->Redraw(false);
    m_loadedNode = nullptr;
    m_treeView->ClearTreeView();
    QTreeWidgetItem* root = m_treeView->NodeAdd(QString(), cTreeView::tvwFirst, QStringLiteral("k"),
                                                QStringLiteral("车辆信息"), {}, {}, QString(), false, false, false, true);
    // Car names in the order of their dictionary codes; a name the dictionary lacks comes too.
    SqlCommand names = db->Command(QStringLiteral(
        "select DISTINCT B.代码,A.车名 from pdmcar A left join pdmsjzd B on A.车名=B.名称 and B.类型='车名' order by B.代码"));
    Recordset rs = names.Recordset();
    if (!rs.isValid()) {
        m_treeView->Redraw(true);
        emit ErrMessage(db->Errors().Description(), 8, ListTitle);
        return false;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        QString name = ValueConverter::ToText(rs.Fields(QStringLiteral("车名"))).trimmed();
        if (name.isEmpty())
            name = NoName;
        // A name listed twice (an empty and a missing name, or a name under two codes) is one node.
        if (m_treeView->nodeByKey(QStringLiteral("k") + name))
            continue;
        m_treeView->NodeAdd(QStringLiteral("k"), cTreeView::tvwChild, QStringLiteral("k") + name, name, 1, 2, name);
    }
    m_treeView->Redraw(true);
    root->setExpanded(true);
    m_tree->setCurrentItem(root);
    if (m_loadedNode != root)
        loadRows(root);
    QApplication::processEvents();
    emit FormRefreshed(nullptr);
    m_wheel->setMaximum((m_grid->Rows() - 1) / m_scrollRate);
    m_wheel->setMinimum(m_grid->FixedRows());
    db->ReleaseConnection();
    return true;
}

void Car_S::loadRows(QTreeWidgetItem* node)
{
    if (!m_system || !node)
        return;
    Database* db = m_system->Database();
    m_loadedNode = node;
    m_grid->setRows(m_grid->FixedRows());
    const QString tag = ValueConverter::ToText(node->data(0, cTreeView::TagRole));
    QString sql = RowSelect + QStringLiteral(" where 1=1");
    if (tag == NoName)
        sql += QStringLiteral(" and ") + db->dialect().coalesce(QStringLiteral("车名"), QStringLiteral("''")) + QStringLiteral("=''");
    else if (!tag.isEmpty())
        sql += QStringLiteral(" and 车名=:name");
    sql += QStringLiteral(" order by 车牌号");
    SqlCommand command = db->Command(sql);
    if (!tag.isEmpty() && tag != NoName)
        command.bind(QStringLiteral("name"), tag);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        emit ErrMessage(db->Errors().Description(), 8, masterFormsTitle());
        return;
    }
    m_grid->LoadArray(rs);
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
        m_grid->setTextMatrix(row, ColNumber, QString::number(row - m_grid->FixedRows() + 1));
    ListRows::showCount(m_count, m_grid);
    RestoreGridLayout(layoutFile(), m_grid, false, m_system);
    // The search starts in the plate column unless the user stands in another visible one.
    if (m_grid->Col() < ColPlate || m_grid->ColHidden(m_grid->Col()))
        m_grid->setCol(ColPlate);
    raiseCurrentVehicle();
    db->ReleaseConnection();
}

void Car_S::raiseCurrentVehicle()
{
    const int row = m_grid->Row();
    const QString id = row >= m_grid->FixedRows() && row < m_grid->Rows() ? m_grid->TextMatrix(row, ColId) : QString();
    emit Property(QStringLiteral("车辆ID"), ValueConverter::ToLong(id), true);
}

void Car_S::search(const QString& text)
{
    m_searching = true;
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
        m_grid->setRowHidden(row, false);
    const bool filter = m_chkFind->isChecked();
    const QList<SearchField*> fields = m_search->SearchFields();
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        QString haystack = m_grid->TextMatrix(row, m_grid->Col());
        for (const SearchField* field : fields)
            haystack += QLatin1Char('%') + m_grid->TextMatrix(row, field->Column());
        if (haystack.contains(text)) {
            if (!filter) {
                m_grid->setRow(row);
                m_grid->ShowCell(row, m_grid->Col());
                break;
            }
        } else if (filter) {
            m_grid->setRowHidden(row, true);
        }
    }
    m_grid->setRedraw(VSFlexGrid::RedrawDirect);
    m_searching = false;
    ListRows::showCount(m_count, m_grid);
}

void Car_S::showAllRows()
{
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
        m_grid->setRowHidden(row, false);
    ListRows::showCount(m_count, m_grid);
}

bool Car_S::FileNew()
{
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("lProgID"), m_progId);
    emit filenew(m_entryProgram, &parameters);
    parameters.Clear();
    return false;
}

void Car_S::editCurrent(bool clearAfter)
{
    const int row = m_grid->Row();
    if (row < m_grid->FixedRows() || row >= m_grid->Rows()) {
        DialogService::MsgBox(QStringLiteral("没有选择数据行,不能进行编辑!"), DialogService::Information, QStringLiteral("提示："));
        return;
    }
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("lProgID"), m_progId);
    emit fileedit(m_entryProgram, ValueConverter::ToLong(m_grid->TextMatrix(row, ColId)), &parameters);
    if (clearAfter)
        parameters.Clear();
}

bool Car_S::FileEdit()
{
    editCurrent(true);
    return false;
}

bool Car_S::FileDelete()
{
    if (!m_system)
        return false;
    const int row = m_grid->Row();
    if (row < m_grid->FixedRows() || row >= m_grid->Rows()) {
        DialogService::MsgBox(QStringLiteral("记录不存在，不能删除！"), DialogService::Information, QStringLiteral("提示："));
        return false;
    }
    const qint64 id = ValueConverter::ToLong(m_grid->TextMatrix(row, ColId));
    Database* db = m_system->Database();
    bool inUse = false;
    QString error;
    if (!VehicleData::vehicleInUse(*db, id, inUse, error)) {
        emit ErrMessage(QStringLiteral("sCulterUse::") + error, 8, ListTitle);
        return false;
    }
    if (inUse) {
        DialogService::MsgBox(QStringLiteral("不能删除已启用的往来单位!"), DialogService::Information, QStringLiteral("提示:"));
        return false;
    }
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + m_grid->TextMatrix(row, ColPlate),
                              DialogService::Question | DialogService::YesNo, QStringLiteral("提示:"))
        != DialogService::Yes)
        return false;
    // The reminders are keyed by the card's program; a list without mxprogid still means the card.
    const int cardProgram = m_entryProgram > 0 ? m_entryProgram : VehicleData::CardProgram;
    const bool deleted = VehicleData::deleteVehicle(*db, id, cardProgram, error);
    db->ReleaseConnection();
    if (!deleted) {
        emit ErrMessage(QStringLiteral("删除数据时出错：") + error, 1, ListTitle);
        return false;
    }
    emit ErrMessage(QStringLiteral("成功删除数据,车辆ID号=%1").arg(id), 1, ListTitle);
    m_grid->RemoveItem(row);
    ListRows::showCount(m_count, m_grid);
    return true;
}

bool Car_S::Find(const QVariant& pvData)
{
    QString refusal;
    if (const std::optional<bool> result = ListRows::find(m_grid, pvData, &refusal)) {
        if (!refusal.isEmpty())
            emit ErrMessage(refusal, 8, ListTitle);
        return *result;
    }
    // Asked without criteria, the list looks for a car name in its tree.
    QTreeWidgetItem* found = nullptr;
    QString text;
    m_treeView->NodeFind(found, text, QString(), true);
    return true;
}

bool Car_S::RecordPrevious()
{
    m_treeView->MoveNodePrevious();
    return true;
}

bool Car_S::RecordNext()
{
    m_treeView->MoveNodeNext();
    return true;
}

void Car_S::DoGetFormStatus()
{
    RestoreFormState(layoutFile(), Controls(), true, m_system);
    // The restored node may be the one shown already; its rows take the restored layout too.
    if (m_tree->currentItem())
        loadRows(m_tree->currentItem());
}

void Car_S::DoSaveFormStatus()
{
    SaveFormState(layoutFile(), Controls(), false);
}

int Car_S::rowOfVehicle(const QString& id) const
{
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        if (m_grid->TextMatrix(row, ColId) == id)
            return row;
    }
    return -1;
}

bool Car_S::fillRow(int row, qint64 id)
{
    Database* db = m_system->Database();
    SqlCommand command = db->Command(RowSelect + QStringLiteral(" where A.ID=:id"));
    command.bind(QStringLiteral("id"), id);
    Recordset rs = command.Recordset();
    if (!rs.isValid() || rs.Eof())
        return false;
    for (int field = 0; field < rs.FieldCount() && field + 1 < ColumnCount; ++field)
        m_grid->setTextMatrix(row, field + 1, ValueConverter::ToText(rs.Fields(field)));
    return true;
}

int Car_S::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant&)
{
    // Only the cards this list opens (our number) or the vehicle card itself speak for vehicles;
    // the record id must be a number.
    const bool follows = hWnd == m_progId || (m_entryProgram > 0 && hWnd == m_entryProgram);
    bool isNumber = false;
    const qint64 id = wParam.trimmed().toLongLong(&isNumber);
    if (!m_system || !follows || !isNumber || id <= 0)
        return 0;
    if (wMsg == FormMessageDocument) {
        SqlCommand name = m_system->Database()->Command(QStringLiteral("select 车名 from pdmcar where ID=:id"));
        name.bind(QStringLiteral("id"), id);
        const QString make = ValueConverter::ToText(name.Scalar()).trimmed();
        QTreeWidgetItem* node = m_tree->currentItem();
        const QString tag = node ? ValueConverter::ToText(node->data(0, cTreeView::TagRole)) : QString();
        if (!tag.isEmpty() && tag != make && !(tag == NoName && make.isEmpty()))
            return 0;
        int row = m_grid->FixedRows();
        if (m_grid->Rows() <= m_grid->FixedRows()) {
            m_grid->setRows(m_grid->FixedRows() + 1);
        } else {
            row = qMax(m_grid->Row(), m_grid->FixedRows());
            m_grid->AddItem(QString(), row);
        }
        m_grid->setTextMatrix(row, ColNumber, QStringLiteral("*"));
        fillRow(row, id);
        ListRows::showCount(m_count, m_grid);
    } else if (wMsg == FormMessageRecordChanged) {
        const int row = rowOfVehicle(QString::number(id));
        if (row >= 0)
            fillRow(row, id);
    } else if (wMsg == FormMessageRecordDeleted) {
        const int row = rowOfVehicle(QString::number(id));
        if (row >= 0) {
            m_grid->RemoveItem(row);
            ListRows::showCount(m_count, m_grid);
        }
    }
    m_system->Database()->ReleaseConnection();
    return 0;
}
