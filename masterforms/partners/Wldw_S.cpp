#include "Wldw_S.h"

#include "CodeScheme.h"
#include "CommandLine.h"
#include "ContactTypes.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FormBackColor.h"
#include "FormMessage.h"
#include "FormState.h"
#include "FrmLxlx.h"
#include "GridLayout.h"
#include "LayoutFile.h"
#include "ListRows.h"
#include "MasterFormsClasses.h"
#include "MasterFormsTitle.h"
#include "MouseWheel.h"
#include "ParameterCollection.h"
#include "PartnerRecords.h"
#include "PopupMenu.h"
#include "Recordset.h"
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "Setting.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "UserRights.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "cTreeView.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

MASTERFORMS_CLASS(Wldw_S);

namespace {

const QString ListTitle = QStringLiteral("往来单位");
const QString RootKey = QStringLiteral("k");
constexpr int IdColumn = 10;
constexpr int TypeColumn = 11;

const QString RowColumns = QStringLiteral(
    "select 公司编号,助忆词,公司名称,地址,法人代表,电话号码,C.联系类型,B.地区,附注,A.往来ID");
const QString RowTables = QStringLiteral(
    " from (pdmwldw A left join pdmdq B on A.地区ID=B.地区ID) left join pdmlxlx C on A.联系类型ID=C.联系类型ID");

}  // namespace

Wldw_S::Wldw_S(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Wldw_S"));
    paintOwnBackground(this);
    buildControls();
}

Wldw_S::~Wldw_S()
{
    if (m_tree)
        m_tree->UnHookCtrl();
}

void Wldw_S::buildControls()
{
    resize(900, 560);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    m_lblCaption = new QLabel(QStringLiteral("*客户与供应商"), this);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont captionFont = m_lblCaption->font();
    captionFont.setPointSize(captionFont.pointSize() + 3);
    captionFont.setBold(true);
    m_lblCaption->setFont(captionFont);
    outer->addWidget(m_lblCaption);

    m_sp = new QSplitter(Qt::Horizontal, this);
    m_sp->setObjectName(QStringLiteral("Sp"));
    outer->addWidget(m_sp, 1);
    m_tv = new QTreeWidget(m_sp);
    m_tv->setObjectName(QStringLiteral("TV"));
    m_tv->setHeaderHidden(true);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree = new cTreeView(this);
    m_tree->HookCtrl(m_tv);
    connect(m_tree, &cTreeView::Selected, this, [this](QTreeWidgetItem* node) { loadGrid(node); });
    connect(m_tree, &cTreeView::ContextMenu, this, [this](QTreeWidgetItem* node, float, float) { showTypeMenu(node); });

    m_fra = new QFrame(m_sp);
    m_fra->setObjectName(QStringLiteral("fra"));
    auto* frameLayout = new QVBoxLayout(m_fra);
    frameLayout->setContentsMargins(4, 0, 0, 0);
    auto* bar = new QHBoxLayout();
    auto* lblSearch = new QLabel(QStringLiteral("搜索(&F):"), m_fra);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    m_search = new SearchBox(m_fra);
    m_search->setObjectName(QStringLiteral("SearchBox1"));
    lblSearch->setBuddy(m_search->editor());
    m_chkFind = new QCheckBox(QStringLiteral("过滤"), m_fra);
    m_chkFind->setObjectName(QStringLiteral("ChkFind"));
    m_lblFind = new QLabel(m_fra);
    m_lblFind->setObjectName(QStringLiteral("lblFind"));
    m_lblCount = new QLabel(m_fra);
    m_lblCount->setObjectName(QStringLiteral("lblcount"));
    m_chk = new QCheckBox(QStringLiteral("显示已停用单位"), m_fra);
    m_chk->setObjectName(QStringLiteral("chk"));
    bar->addWidget(lblSearch);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_chkFind);
    bar->addWidget(m_lblFind);
    bar->addStretch(1);
    bar->addWidget(m_lblCount);
    bar->addWidget(m_chk);
    frameLayout->addLayout(bar);
    m_vs = new VSFlexGrid(m_fra);
    m_vs->setObjectName(QStringLiteral("Vs"));
    frameLayout->addWidget(m_vs, 1);
    m_sp->addWidget(m_tv);
    m_sp->addWidget(m_fra);
    m_sp->setStretchFactor(1, 1);
    m_sp->setSizes({220, 680});

    connect(m_search, &SearchBox::Search, this, [this](const QString& text, bool filter) { search(text, filter); });
    connect(m_search, &SearchBox::Reset, this, [this] {
        for (int row = m_vs->FixedRows(); row < m_vs->Rows(); ++row)
            m_vs->setRowHidden(row, false);
        ListRows::showCount(m_lblCount, m_vs);
    });
    connect(m_chkFind, &QCheckBox::toggled, this, [this](bool on) {
        m_search->setFilter(on);
        search(m_search->Text(), on);
    });
    connect(m_vs, &VSFlexGrid::AfterRowColChange, this, [this](int, int, int, int) {
        if (!m_searching)
            m_lblFind->setText(m_vs->TextMatrix(0, m_vs->Col()).trimmed());
        m_wheel->setScrollRows(m_vs->TopRow() / m_scrollRate);
        raiseProperty();
    });
    // The wheel over the grid moves it by the scroll rate's rows per notch.
    m_wheel = new MouseWheel(this);
    connect(m_vs, &VSFlexGrid::MouseMove, this, [this](int, int, float, float) {
        if (m_wheel->attachedWindow() != m_vs)
            m_wheel->Attach(m_vs);
    });
    connect(m_wheel, &MouseWheel::Wheel, this, [this](int position) {
        const int top = position < m_scrollRate ? position : position * m_scrollRate;
        m_vs->setTopRow(qMin(top, m_vs->Rows() - 1));
    });
    connect(m_vs, &VSFlexGrid::DblClick, this, [this] { editRow(false); });
    connect(m_vs, &VSFlexGrid::MouseDown, this,
            [this](int button, int shift, float x, float y) { emit VsMouseDown(button, shift, x, y, m_vs); });

    m_typeWindow = new FrmLxlx(this);
    connect(m_typeWindow, &FrmLxlx::ReturnData, this, &Wldw_S::typeReturned);
    connect(m_typeWindow, &FrmLxlx::ErrMessage, this, &Wldw_S::ErrMessage);
}

void Wldw_S::setupGrid()
{
    m_vs->setRows(1);
    m_vs->setFixedRows(1);
    m_vs->setFixedCols(1);
    m_vs->setFormatString(QStringLiteral(
        "序号| 公司代码  |助忆词  |公司名称            |公司地址                |法人代表|公司电话    |联系类型|所属地区|"
        "备注                                 |往来ID|联系类型ID"));
    m_vs->setFixedAlignment(0, VSFlexGrid::AlignCenterCenter);
    m_vs->setColAlignment(0, VSFlexGrid::AlignCenterCenter);
    for (int col = 1; col < m_vs->Cols(); ++col) {
        m_vs->setColAlignment(col, VSFlexGrid::AlignLeftCenter);
        m_vs->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
    }
    m_vs->setColHidden(IdColumn, true);
    m_vs->setColHidden(TypeColumn, true);
    m_vs->setSelectionMode(VSFlexGrid::SelectionByRow);
    m_vs->setRowHeightMin(300);
    m_vs->setAllowUserResizing(VSFlexGrid::ResizeColumns);
}

bool Wldw_S::Init(SystemObject* pcSystem, int plCzID, int plID)
{
    Q_UNUSED(plID);
    if (!pcSystem || !pcSystem->Database())
        return false;
    m_system = pcSystem;
    m_progId = plCzID;
    m_scheme = pcSystem->Setting(QStringLiteral("lxlxbm"), QStringLiteral("system")).Value();
    m_scrollRate = ValueConverter::ToLong(pcSystem->Setting(QStringLiteral("mouseeventscrollrate"), QStringLiteral("system")).Value());
    if (m_scrollRate <= 0)
        m_scrollRate = 5;
    m_wheel->setScrollRate(m_scrollRate);
    if (m_parameters && m_parameters->Exists(QStringLiteral("object.progName")))
        m_lblCaption->setText(m_parameters->value(QStringLiteral("object.progName")).toString());
    setupGrid();
    m_search->Binding()->Bind(m_vs);
    for (int field : {1, 2, 3})
        if (SearchField* f = m_search->Binding()->Field(field))
            f->setChecked(true);
    m_search->setFilter(m_chkFind->isChecked());
    m_search->setSettings(1, QStringLiteral("500"));

    Recordset rs = pcSystem->Database()
                       ->Command(QStringLiteral("SELECT progName,progCommandLine From xt_objects Where ProgID=:id"))
                       .bind(QStringLiteral("id"), plCzID)
                       .Recordset();
    CommandLine options;
    if (rs.isValid() && !rs.IsEmpty())
        options.Parse(ValueConverter::ToText(rs.Fields(1)));
    m_kind = options.Exists(QStringLiteral("k")) ? ValueConverter::ToLong(options.Item(QStringLiteral("k")).Value()) : -1;
    m_cardProgram = options.Exists(QStringLiteral("mxprogid"))
        ? ValueConverter::ToLong(options.Item(QStringLiteral("mxprogid")).Value())
        : PartnerRecords::defaultCardProgram(m_kind);
    m_restriction = PartnerRecords::listRestriction(*pcSystem, m_kind);
    return true;
}

bool Wldw_S::Clear()
{
    m_wheel->Detach();
    if (m_tree)
        m_tree->UnHookCtrl();
    if (m_parameters)
        m_parameters->Clear();
    m_system.clear();
    return true;
}

void Wldw_S::setDesignParameters(ParameterCollection* RHS)
{
    if (!RHS) {
        m_parameters = new ParameterCollection(this);
        return;
    }
    if (RHS->Exists(QStringLiteral("backcolor"))) {
        applyBackColor(this, RHS);
        return;
    }
    m_parameters = RHS;
}

QWidgetList Wldw_S::Controls()
{
    return FormControls(this);
}

bool Wldw_S::Refresh()
{
    if (!m_system)
        return false;
    Database& db = *m_system->Database();
    m_tree->Redraw(false);
    m_tree->ClearTreeView();
    QTreeWidgetItem* root = m_tree->NodeAdd(QString(), cTreeView::tvwLast, RootKey, ListTitle, {}, {}, {}, false, false,
                                            false, true);
    SqlCommand command = m_kind < 0
        ? db.Command(QStringLiteral("select * from pdmlxlx order by 级次, 编码"))
        : db.Command(QStringLiteral("select * from pdmlxlx Where 属性=:kind order by 级次, 编码")).bind(QStringLiteral("kind"), m_kind);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        m_tree->Redraw(true);
        emit ErrMessage(db.Errors().Description(), 8, ListTitle);
        db.ReleaseConnection();
        return false;
    }
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString code = ValueConverter::ToText(rs.Fields(QStringLiteral("编码"))).trimmed();
        const QString name = ValueConverter::ToText(rs.Fields(QStringLiteral("联系类型")));
        const QVariant id = rs.Fields(QStringLiteral("联系类型ID"));
        const int levels = CodeScheme::LevelOf(code, m_scheme);
        for (int level = 1; level <= levels; ++level) {
            const QString part = code.left(CodeScheme::LengthToLevel(level, m_scheme));
            if (part.isEmpty() || m_tree->nodeByKey(RootKey + part))
                continue;
            m_tree->NodeAdd(RootKey + CodeScheme::ParentCode(part, m_scheme), cTreeView::tvwChild, RootKey + part,
                            part + QStringLiteral("  ") + name, 1, 2, id);
        }
    }
    m_tree->Redraw(true);
    if (root) {
        m_tv->setCurrentItem(root);
        m_tree->ReSelectItem(root);
    }
    emit FormRefreshed(nullptr);
    m_wheel->setMaximum((m_vs->Rows() - 1) / m_scrollRate);
    m_wheel->setMinimum(m_vs->FixedRows());
    db.ReleaseConnection();
    return true;
}

QString Wldw_S::selectedCode() const
{
    QTreeWidgetItem* node = m_tv->currentItem();
    return node ? m_tree->nodeKey(node).mid(RootKey.size()) : QString();
}

void Wldw_S::loadGrid(QTreeWidgetItem* node)
{
    if (!m_system || !node)
        return;
    Database& db = *m_system->Database();
    m_typeId = ValueConverter::ToLong(node->data(0, cTreeView::TagRole));
    m_vs->setRows(m_vs->FixedRows());
    QString code;
    if (m_typeId > 0)
        code = ValueConverter::ToText(db.Command(QStringLiteral("select 编码 from pdmlxlx where 联系类型ID=:id"))
                                          .bind(QStringLiteral("id"), m_typeId)
                                          .Scalar());
    QVariantMap values;
    QString sql = RowColumns + QStringLiteral(",A.联系类型ID") + RowTables + QStringLiteral(" where 1=1");
    if (!code.isEmpty()) {
        // The type and every type below it in the code tree.
        sql += QStringLiteral(" and ") + db.dialect().substr(QStringLiteral("C.编码"), 1, int(code.size())) + QStringLiteral("=:code");
        values.insert(QStringLiteral("code"), code);
    } else if (m_kind >= 0) {
        sql += QStringLiteral(" and A.联系类型ID in(select 联系类型ID from pdmlxlx Where 属性=:kind)");
        values.insert(QStringLiteral("kind"), m_kind);
    }
    if (!m_chk->isChecked())
        sql += QStringLiteral(" and A.是否停用=0");
    if (!m_restriction.isEmpty()) {
        // Partners that no salesperson looks after are everybody's.
        sql += QStringLiteral(" and (A.往来ID in(select 往来ID from pdmwlxsy where 销售员ID")
               + PartnerRecords::inList(m_restriction, QStringLiteral("r"), values)
               + QStringLiteral(") or A.往来ID not in(select 往来ID from pdmwlxsy))");
    }
    sql += QStringLiteral(" order by 公司编号");
    SqlCommand command = db.Command(sql);
    PartnerRecords::bindAll(command, values);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        emit ErrMessage(db.Errors().Description(), 8, masterFormsTitle());
        db.ReleaseConnection();
        return;
    }
    m_vs->setRedraw(VSFlexGrid::RedrawNone);
    m_vs->LoadArray(rs);
    for (int row = m_vs->FixedRows(); row < m_vs->Rows(); ++row)
        m_vs->setTextMatrix(row, 0, QString::number(row - m_vs->FixedRows() + 1));
    m_vs->setRedraw(VSFlexGrid::RedrawBuffered);
    ListRows::showCount(m_lblCount, m_vs);
    if (!m_layoutFile.isEmpty())
        RestoreGridLayout(m_layoutFile, m_vs, false, m_system);
    raiseProperty();
    db.ReleaseConnection();
}

void Wldw_S::raiseProperty()
{
    const int row = m_vs->Row();
    emit Property(QStringLiteral("往来ID"), isDataRow(row) ? QVariant(m_vs->TextMatrix(row, IdColumn)) : QVariant(), true);
}

bool Wldw_S::isDataRow(int row) const
{
    return row >= m_vs->FixedRows() && row < m_vs->Rows();
}

bool Wldw_S::FileNew()
{
    // The node the user sees selected: a type just added through the menu is selected without
    // its partners being loaded.
    const QTreeWidgetItem* node = m_tv->currentItem();
    const qint64 type = node ? ValueConverter::ToLong(node->data(0, cTreeView::TagRole)) : 0;
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("lLx"), m_kind);
    parameters.Add(QStringLiteral("lLbID"), type > 0 ? type : 0);
    parameters.Add(QStringLiteral("lProgID"), m_progId);
    emit filenew(m_cardProgram, &parameters);
    parameters.Clear();
    return false;
}

bool Wldw_S::FileEdit()
{
    editRow(true);
    return false;
}

void Wldw_S::editRow(bool clearAfter)
{
    const int row = m_vs->Row();
    if (!isDataRow(row)) {
        DialogService::MsgBox(QStringLiteral("没有选择数据行,不能进行编辑!"), DialogService::Information, QStringLiteral("提示："));
        return;
    }
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("lLx"), m_kind);
    parameters.Add(QStringLiteral("lLbID"), ValueConverter::ToLong(m_vs->TextMatrix(row, TypeColumn)));
    parameters.Add(QStringLiteral("lProgID"), m_progId);
    emit fileedit(m_cardProgram, ValueConverter::ToLong(m_vs->TextMatrix(row, IdColumn)), &parameters);
    if (clearAfter)
        parameters.Clear();
}

bool Wldw_S::FileDelete()
{
    if (!m_system)
        return false;
    const int row = m_vs->Row();
    if (!isDataRow(row)) {
        DialogService::MsgBox(QStringLiteral("记录不存在，不能删除！"), DialogService::Information, QStringLiteral("提示："));
        return false;
    }
    Database& db = *m_system->Database();
    const qint64 id = ValueConverter::ToLong(m_vs->TextMatrix(row, IdColumn));
    bool inUse = false;
    QString error;
    if (!PartnerRecords::isInUse(db, id, &inUse, &error)) {
        emit ErrMessage(QStringLiteral("sCulterUse::") + error, 8, ListTitle);
        return false;
    }
    if (inUse) {
        DialogService::MsgBox(QStringLiteral("不能删除已启用的往来单位!"), DialogService::Information, QStringLiteral("提示:"));
        return false;
    }
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + m_vs->TextMatrix(row, 1) + QLatin1Char(' ')
                                  + m_vs->TextMatrix(row, 3),
                              DialogService::Question | DialogService::YesNo, QStringLiteral("提示:")) != DialogService::Yes)
        return false;
    QStringList done;
    const bool deleted = PartnerRecords::deletePartner(db, id, &done, &error);
    db.ReleaseConnection();
    if (!deleted) {
        emit ErrMessage(error, 1, ListTitle);
        return false;
    }
    // Told only after the commit, when the partner is really gone.
    for (int i = 0; i < done.size(); ++i) {
        if (i + 1 < done.size())
            emit Message(done.at(i));
        else
            emit ErrMessage(done.at(i), 1, ListTitle);
    }
    m_vs->RemoveItem(row);
    ListRows::showCount(m_lblCount, m_vs);
    return true;
}

bool Wldw_S::Find(const QVariant& pvData)
{
    QString refusal;
    if (const std::optional<bool> result = ListRows::find(m_vs, pvData, &refusal)) {
        if (!refusal.isEmpty())
            emit ErrMessage(refusal, 8, ListTitle);
        return *result;
    }
    // Asked without criteria, the list looks for a contact type in its tree.
    QTreeWidgetItem* found = nullptr;
    QString text;
    m_tree->NodeFind(found, text, QString(), true);
    return true;
}

bool Wldw_S::RecordPrevious()
{
    m_tree->MoveNodePrevious();
    return true;
}

bool Wldw_S::RecordNext()
{
    m_tree->MoveNodeNext();
    return true;
}

QString Wldw_S::layoutFile() const
{
    return GetLayoutFileName(QStringLiteral("oEdit") + QString::number(m_progId), m_system);
}

void Wldw_S::DoGetFormStatus()
{
    m_layoutFile = layoutFile();
    RestoreFormState(m_layoutFile, this, true, m_system);
    if (QTreeWidgetItem* node = m_tv->currentItem())
        loadGrid(node);
}

void Wldw_S::DoSaveFormStatus()
{
    SaveFormState(m_layoutFile.isEmpty() ? layoutFile() : m_layoutFile, this, false);
}

void Wldw_S::search(const QString& text, bool filter)
{
    m_searching = true;
    m_vs->setRedraw(VSFlexGrid::RedrawNone);
    const int first = m_vs->FixedRows();
    for (int row = first; row < m_vs->Rows(); ++row)
        if (m_vs->RowHidden(row))
            m_vs->setRowHidden(row, false);
    QList<int> columns{m_vs->Col()};
    for (SearchField* field : m_search->SearchFields())
        columns << field->Column();
    // The cells are searched as one text joined by "%"; a text without "%" can only be found
    // inside one of them, so the cells are looked at one by one without joining them.
    const bool spansCells = text.contains(QLatin1Char('%'));
    auto matches = [&](int row) {
        if (spansCells) {
            QString hay;
            for (int i = 0; i < columns.size(); ++i)
                hay += (i ? QStringLiteral("%") : QString()) + m_vs->TextMatrix(row, columns.at(i));
            return hay.contains(text, Qt::CaseSensitive);
        }
        for (int col : std::as_const(columns))
            if (m_vs->TextMatrix(row, col).contains(text, Qt::CaseSensitive))
                return true;
        return false;
    };
    for (int row = first; row < m_vs->Rows(); ++row) {
        if (matches(row)) {
            if (!filter) {
                m_vs->setRow(row);
                m_vs->ShowCell(row, m_vs->Col());
                break;
            }
        } else if (filter) {
            m_vs->setRowHidden(row, true);
        }
    }
    m_vs->setRedraw(VSFlexGrid::RedrawBuffered);
    m_searching = false;
    ListRows::showCount(m_lblCount, m_vs);
}

int Wldw_S::rowOfPartner(qint64 partnerId) const
{
    const QString id = QString::number(partnerId);
    for (int row = m_vs->FixedRows(); row < m_vs->Rows(); ++row)
        if (m_vs->TextMatrix(row, IdColumn) == id)
            return row;
    return -1;
}

bool Wldw_S::fillRow(int row, qint64 partnerId)
{
    Recordset rs = m_system->Database()
                       ->Command(RowColumns + RowTables + QStringLiteral(" where A.往来ID=:id"))
                       .bind(QStringLiteral("id"), partnerId)
                       .Recordset();
    if (!rs.isValid() || rs.IsEmpty())
        return false;
    for (int i = 0; i < rs.FieldCount() && i < IdColumn; ++i)
        m_vs->setTextMatrix(row, i + 1, ValueConverter::ToText(rs.Fields(i)));
    return true;
}

// Only the cards this list opens (they send its own program number) and its own card program
// may change its rows.
int Wldw_S::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    Q_UNUSED(lParam);
    if (!m_system || (hWnd != m_progId && hWnd != m_cardProgram))
        return 0;
    bool ok = false;
    const qint64 id = wParam.trimmed().toLongLong(&ok);
    if (!ok || id <= 0)
        return 0;
    Database& db = *m_system->Database();
    switch (wMsg) {
    case FormMessageDocument: {
        const qint64 type = ValueConverter::ToLong(
            db.Command(QStringLiteral("select 联系类型ID from pdmwldw where 往来ID=:id")).bind(QStringLiteral("id"), id).Scalar());
        QTreeWidgetItem* node = m_tv->currentItem();
        const QVariant tag = node ? node->data(0, cTreeView::TagRole) : QVariant();
        if (!(tag.isNull() || tag.toString().isEmpty() || ValueConverter::ToLong(tag) == type))
            break;
        int row = m_vs->Row();
        if (m_vs->Rows() <= m_vs->FixedRows()) {
            m_vs->setRows(m_vs->FixedRows() + 1);
            row = m_vs->FixedRows();
        } else {
            if (!isDataRow(row))
                row = m_vs->FixedRows();
            m_vs->AddItem(QString(), row);
        }
        m_vs->setRow(row);
        if (fillRow(row, id))
            m_vs->setTextMatrix(row, 0, QStringLiteral("*"));
        ListRows::showCount(m_lblCount, m_vs);
        break;
    }
    case FormMessageRecordChanged:
        if (const int row = rowOfPartner(id); row >= 0)
            fillRow(row, id);
        break;
    case FormMessageRecordDeleted:
        if (const int row = rowOfPartner(id); row >= 0) {
            m_vs->RemoveItem(row);
            ListRows::showCount(m_lblCount, m_vs);
        }
        break;
    default:
        break;
    }
    db.ReleaseConnection();
    return 0;
}

void Wldw_S::showTypeMenu(QTreeWidgetItem* node)
{
    if (!m_system || !node)
        return;
    if (!m_menu) {
        m_menu = new PopupMenu(this);
        m_menu->setOwnerWindow(m_tv);
        m_menu->setOfficeXPStyle(true);
        m_menu->addItem(QStringLiteral("新增"), QStringLiteral("mnuNew"));
        m_menu->addItem(QStringLiteral("新增下级"), QStringLiteral("mnuNewNext"));
        m_menu->addItem(QStringLiteral("修改"), QStringLiteral("mnuEdit"));
        m_menu->addItem(QStringLiteral("-"), QStringLiteral("mnuSep"));
        m_menu->addItem(QStringLiteral("删除"), QStringLiteral("mnuDelete"));
    }
    const UserRights rights = m_system->Rights(m_progId);
    m_menu->setEnabled(m_menu->IndexForKey(QStringLiteral("mnuNew")), rights.HasRight(UserRights::Add));
    m_menu->setEnabled(m_menu->IndexForKey(QStringLiteral("mnuNewNext")), rights.HasRight(UserRights::Add));
    m_menu->setEnabled(m_menu->IndexForKey(QStringLiteral("mnuEdit")), rights.HasRight(UserRights::Edit));
    m_menu->setEnabled(m_menu->IndexForKey(QStringLiteral("mnuDelete")), rights.HasRight(UserRights::Delete));
    const QPoint at = m_tv->mapFromGlobal(QCursor::pos());
    const int chosen = m_menu->ShowAt(at.x() * 15, at.y() * 15);
    if (chosen > 0)
        runTypeMenu(m_menu->ItemKey(chosen));
}

bool Wldw_S::runTypeMenu(const QString& key)
{
    if (!m_system)
        return false;
    QTreeWidgetItem* node = m_tv->currentItem();
    const UserRights rights = m_system->Rights(m_progId);
    const QString code = selectedCode();
    const bool isRoot = !node || !node->parent();
    if (key == QLatin1String("mnuNew") || key == QLatin1String("mnuNewNext")) {
        if (!rights.HasRight(UserRights::Add))
            return false;
        const int openType = key == QLatin1String("mnuNew") ? FrmLxlx::AddSibling : FrmLxlx::AddChild;
        return m_typeWindow->ux_Init(m_system, m_progId, code, openType, m_kind, 0);
    }
    if (key == QLatin1String("mnuEdit")) {
        if (!rights.HasRight(UserRights::Edit) || isRoot)
            return false;
        return m_typeWindow->ux_Init(m_system, m_progId, code, FrmLxlx::EditType, m_kind,
                                     ValueConverter::ToLong(node->data(0, cTreeView::TagRole)));
    }
    if (key == QLatin1String("mnuDelete")) {
        if (!rights.HasRight(UserRights::Delete) || isRoot)
            return false;
        deleteType();
        return true;
    }
    return false;
}

void Wldw_S::typeReturned(qint64 id, const QString& parentCode, const QString& code, const QString& name, int openType)
{
    QTreeWidgetItem* node = m_tv->currentItem();
    const QString text = code + QStringLiteral("  ") + name;
    if (openType == FrmLxlx::EditType) {
        if (node)
            node->setText(0, text);
        return;
    }
    QTreeWidgetItem* parent = node;
    if (node && node->parent() && node->text(0).section(QLatin1Char(' '), 0, 0).trimmed() != parentCode)
        parent = node->parent();
    if (!parent)
        parent = m_tree->nodeByKey(RootKey);
    m_tree->NodeAdd(parent, cTreeView::tvwChild, RootKey + code, text, 1, 2, id, false, false, false, true);
}

void Wldw_S::deleteType()
{
    QTreeWidgetItem* node = m_tv->currentItem();
    if (!node)
        return;
    Database& db = *m_system->Database();
    const qint64 id = ValueConverter::ToLong(node->data(0, cTreeView::TagRole));
    const QString code = selectedCode();
    QString error;
    switch (ContactTypes::deleteRefusal(db, id, code, &error)) {
    case ContactTypes::DeleteRefusal::SystemType:
        DialogService::MsgBox(QStringLiteral("不能删除系统设定的联系类型!"), DialogService::Information, QStringLiteral("提示："));
        return;
    case ContactTypes::DeleteRefusal::HasChildren:
        DialogService::MsgBox(QStringLiteral("该类型有下级类型,不能删除!"), DialogService::Information, QStringLiteral("提示："));
        return;
    case ContactTypes::DeleteRefusal::InUse:
        DialogService::MsgBox(QStringLiteral("不能删除已经启用的联系类型!"), DialogService::Exclamation, QStringLiteral("操作提示"));
        return;
    case ContactTypes::DeleteRefusal::Failed:
        emit ErrMessage(QStringLiteral("iscandelete出错，原因：") + error, 8, ListTitle);
        return;
    case ContactTypes::DeleteRefusal::None:
        break;
    }
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + node->text(0), DialogService::Question | DialogService::YesNo,
                              QStringLiteral("提示:")) != DialogService::Yes)
        return;
    QStringList done;
    bool parentStep = false;
    const bool deleted = ContactTypes::deleteType(db, id, code, m_scheme, &done, &error, &parentStep);
    db.ReleaseConnection();
    if (!deleted) {
        emit ErrMessage(parentStep ? QStringLiteral("更新上级编码为明细级时出错，编号：") + CodeScheme::ParentCode(code, m_scheme)
                                         + QStringLiteral(",原因：") + error
                                   : QStringLiteral("删除数据时出错：") + error,
                        8, ListTitle);
        return;
    }
    for (const QString& text : std::as_const(done))
        emit ErrMessage(text, 1, ListTitle);
    m_tree->NodeDelete(node, true);
    m_tree->ReSelectItem();
}
