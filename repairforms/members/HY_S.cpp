/*
 * Shows the members with their level, dates, card balance and points, and starts the dialogs that
 * enrol, edit, cancel or upgrade a member or change the card. initReport must have made m_accounts
 * and both dialogs before a button can act; clearReport takes them away again. One SELECT, built
 * by memberSelect and filled by bindMember, serves the full load and also the reading of a single
 * member after a dialog reports through enrolled or changed, so the level and validity filters
 * hold in all three cases.
 */
#include "HY_S.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "GridHelper.h"
#include "ModuleInfo.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "RepairFormsClasses.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "clsKjType.h"
#include "frmAddHy.h"
#include "frmEditHy.h"

REPAIRFORMS_CLASS(HY_S);

namespace {

// At 96 pixels and 1440 twips to the inch, one pixel is 15 twips.
constexpr int HySTwipsPerPixel = 15;
const QString HySHint = QStringLiteral("提示：");

QString hySDate(const QVariant& value)
{
    // A value that does not convert to a date is read from its first ten characters, so the text
    // 2024-03-05 08:30:00 gives 2024-03-05. Dates up to and including 1900-01-01 count as no date
    // and show empty.
    const QDate date = value.toDate().isValid() ? value.toDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
    return !date.isValid() || date <= QDate(1900, 1, 1) ? QString() : date.toString(Qt::ISODate);
}

QString hySAmount(const QVariant& value)
{
    // NULL stays empty and is not shown as a zero amount; the sums in memberSelect are NULL when
    // the ledger has no matching row.
    return value.isNull() ? QString() : Money::fromVariant(value).text();
}

} // namespace

HY_S::HY_S(QWidget* parent) : ReportFrame(QStringLiteral("vsHY"), QStringLiteral("HY_S"), QStringLiteral("会员信息"), parent)
{
    setObjectName(QStringLiteral("HY_S"));
    buildControls();
}

HY_S::~HY_S() = default;

void HY_S::buildControls()
{
    QVBoxLayout* outer = frameLayout();
    m_toolbar = new NavToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("NavToolbar_Hy"));
    const struct { const char* caption; const char* key; } buttons[] = {
        {"入会", "new"}, {"退会", "delete"}, {"", ""}, {"换卡", "hk"}, {"升级", "sj"}, {"延期", "yq"}, {"", ""},
        {"查找", "find"}, {"过滤", "filter"}, {"刷新", "refresh"}, {"", ""}, {"工具", "tool"}, {"", ""}, {"关闭", "close"}};
    for (const auto& button : buttons) {
        if (*button.key == 0)
            m_toolbar->AddSeparator();
        else
            m_toolbar->AddButton(QString::fromUtf8(button.caption), QString::fromLatin1(button.key));
    }
    m_toolbar->Button(QStringLiteral("yq"))->setVisible(false);
    outer->addWidget(m_toolbar);

    auto* filters = new QHBoxLayout;
    auto* levelLabel = new QLabel(QStringLiteral("会员等级："), this);
    levelLabel->setObjectName(QStringLiteral("lblJb"));
    m_level = new QComboBox(this);
    m_level->setObjectName(QStringLiteral("cobjb"));
    m_level->setMinimumWidth(160);
    m_showCancelled = new QCheckBox(QStringLiteral("显示失效会员"), this);
    m_showCancelled->setObjectName(QStringLiteral("Chk"));
    filters->addWidget(levelLabel);
    filters->addWidget(m_level);
    filters->addSpacing(20);
    filters->addWidget(m_showCancelled);
    filters->addStretch(1);
    outer->addLayout(filters);
    outer->addWidget(grid(), 1);

    connect(m_toolbar, &NavToolbar::ButtonClick, this, [this](NavToolbarButton* button) {
        if (button)
            runButton(button->Key());
    });
    // Filling the combo box changes its index too; the flag keeps loadLevels from setting off a
    // refresh while it does so.
    connect(m_level, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_levelsLoading)
            Refresh();
    });
    connect(grid(), &VSFlexGrid::DblClick, this, [this] {
        const qint64 member = chosenMember(QStringLiteral("已失效会员，不能修改！"));
        // The same dialog serves enrolment and editing: a member id opens that member, while the
        // button for a new one passes 0.
        if (member > 0 && m_add)
            m_add->Ux_Init(system(), progId(), member, m_accounts.get());
    });
}

bool HY_S::initReport()
{
    m_accounts = std::make_unique<clsKjType>();
    m_add = new frmAddHy(this);
    m_edit = new frmEditHy(this);
    connect(m_add, &frmAddHy::EvHasSelect, this, &HY_S::enrolled);
    connect(m_edit, &frmEditHy::EvHasSelect, this, &HY_S::changed);
    // Without the accounts the balances cannot be asked for, so the host is told to close the
    // list. The answer is still true, as it is when the levels fail to load, after loadLevels has
    // shown its message.
    if (!m_accounts->Ux_Init(progId(), system())) {
        bool close = true;
        emit UnLoad(&close);
        return true;
    }
    if (!loadLevels())
        return true;
    gridHelper()->PrepareGrid(grid());
    setUpGrid();
    return true;
}

bool HY_S::loadLevels()
{
    // Both ways out must lower this flag again, or a later choice of level would be ignored.
    m_levelsLoading = true;
    m_level->clear();
    // The item data 0 means no level filter; memberSelect and bindMember test for a value above 0.
    m_level->addItem(QStringLiteral("全部级别"), 0);
    Database& db = *system()->Database();
    Recordset rs = db.Command(QStringLiteral("select 会员级别ID,级别名称 from PDMHyjb order by 级别编号")).Recordset();
    if (!rs.isValid()) {
        m_levelsLoading = false;
        DialogService::MsgBox(db.Errors().Description(), DialogService::Critical, QStringLiteral("错误:"));
        return false;
    }
    for (; !rs.Eof(); rs.MoveNext())
        m_level->addItem(ValueConverter::ToText(rs.Fields(1)), rs.Fields(0).toLongLong());
    m_level->setCurrentIndex(0);
    m_levelsLoading = false;
    return true;
}

void HY_S::setUpGrid()
{
    VSFlexGrid* vs = grid();
    vs->setRedraw(VSFlexGrid::RedrawNone);
    vs->setCols(ColumnCount);
    vs->setFixedCols(0);
    vs->setRows(1);
    vs->setFixedRows(1);
    // The captions here, the texts in showRow and the column enum must keep one order, as showRow
    // writes the cells by position.
    vs->setFormatString(QStringLiteral("行号  |会员编号     |会员名称    |会员级别    |   会员卡号      |手机号码        |  有效期    |"
                                       "   入会日期  |   退会日期           |状态        |卡内余额  |当前积分  |   备注           |往来ID |会员ID"));
    for (int col = 0; col < ColumnCount; ++col) {
        vs->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        vs->setColAlignment(col, VSFlexGrid::AlignLeftCenter);
    }
    vs->setColAlignment(ColRow, VSFlexGrid::AlignCenterCenter);
    vs->setColAlignment(ColBalance, VSFlexGrid::AlignRightCenter);
    vs->setColAlignment(ColPoints, VSFlexGrid::AlignRightCenter);
    vs->setColHidden(ColPartner, true);
    vs->setColHidden(ColMember, true);
    vs->setRedraw(VSFlexGrid::RedrawDirect);
}

void HY_S::clearReport()
{
    // The dialogs go first because they were handed the raw pointer held by m_accounts. The
    // cleared pointers are also what later calls test: the double-click checks m_add, while
    // runButton and loadRows check m_accounts.
    delete m_add;
    m_add = nullptr;
    delete m_edit;
    m_edit = nullptr;
    m_accounts.reset();
}

QString HY_S::Attributes(const QString& psName)
{
    if (psName == QLatin1String("99"))
        return QStringLiteral("nomenu");
    if (psName == QLatin1String("showprintcount"))
        return QStringLiteral("false");
    return QString();
}

bool HY_S::Refresh()
{
    // The list answers false whether or not the rows came; a failure reaches the host as ErrMessage.
    ReportFrame::Refresh();
    return false;
}

// The where text goes into the statement as it is, so the callers pass fixed text with
// placeholders, not values. The filters are added to it with AND, hence the 1=1 of loadRows. With
// a level chosen and the check box off, that statement's conditions read 1=1 and A.会员级别ID=:level
// and inactive=1. Despite its name, inactive = 1 marks a valid member.
QString HY_S::memberSelect(const QString& where) const
{
    // A cancelled card shows no balance, whatever the ledger holds.
    QString sql = QStringLiteral(
        "select 会员编号,会员名称,级别名称,会员卡号,手机号码,A.有效期,入会时间,退会时间,inactive,"
        "case when inactive=1 then (select sum(me) from gl_accass where ccode=:card and icus_id=A.往来ID and iperiod=:period1) else 0 end as 当前卡内金额,"
        "case when inactive=1 then (select sum(me) from gl_accass where ccode=:points and icus_id=A.往来ID and iperiod=:period2) else 0 end as 当前会员积分,"
        "A.备注,往来ID,会员ID from pdmhy A left join PDMHyjb B on A.会员级别ID=B.会员级别ID where ") + where;
    if (m_level->currentData().toLongLong() > 0)
        sql += QStringLiteral(" and A.会员级别ID=:level");
    if (!m_showCancelled->isChecked())
        sql += QStringLiteral(" and inactive=1");
    return sql;
}

void HY_S::bindMember(SqlCommand& command) const
{
    const int period = system()->ModuleInfo(QStringLiteral("system"), 0).CurrentPeriod();
    command.bind(QStringLiteral("card"), m_accounts->i会卡金额())
        .bind(QStringLiteral("points"), m_accounts->i会卡积分())
        .bind(QStringLiteral("period1"), period)
        .bind(QStringLiteral("period2"), period);
    // Must use the same test as memberSelect, as :level is in the statement only then.
    if (m_level->currentData().toLongLong() > 0)
        command.bind(QStringLiteral("level"), m_level->currentData().toLongLong());
}

bool HY_S::loadRows(Database* db, QString* error)
{
    // Before initReport and after clearReport there are no account codes to ask with; that counts
    // as success and leaves the grid as it is.
    if (!m_accounts)
        return true;
    SqlCommand command = db->Command(memberSelect(QStringLiteral("1=1")) + QStringLiteral(" order by 会员编号"));
    bindMember(command);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        *error = db->Errors().Description();
        return false;
    }
    VSFlexGrid* vs = grid();
    vs->setRows(vs->FixedRows() + rs.RecordCount());
    for (int row = vs->FixedRows(); !rs.Eof(); rs.MoveNext(), ++row)
        showRow(row, rs);
    return true;
}

// Numbers the row by its place: with one fixed row, grid row 1 gets number 1.
void HY_S::showRow(int row, const Recordset& rs)
{
    VSFlexGrid* vs = grid();
    const bool valid = rs.Fields(QStringLiteral("inactive")).toLongLong() == 1;
    const QString texts[ColumnCount] = {
        QString::number(row - vs->FixedRows() + 1),
        ValueConverter::ToText(rs.Fields(QStringLiteral("会员编号"))),
        ValueConverter::ToText(rs.Fields(QStringLiteral("会员名称"))),
        ValueConverter::ToText(rs.Fields(QStringLiteral("级别名称"))),
        ValueConverter::ToText(rs.Fields(QStringLiteral("会员卡号"))),
        ValueConverter::ToText(rs.Fields(QStringLiteral("手机号码"))),
        hySDate(rs.Fields(QStringLiteral("有效期"))),
        hySDate(rs.Fields(QStringLiteral("入会时间"))),
        hySDate(rs.Fields(QStringLiteral("退会时间"))),
        valid ? QStringLiteral("有效") : QStringLiteral("失效"),
        hySAmount(rs.Fields(QStringLiteral("当前卡内金额"))),
        hySAmount(rs.Fields(QStringLiteral("当前会员积分"))),
        ValueConverter::ToText(rs.Fields(QStringLiteral("备注"))),
        ValueConverter::ToText(rs.Fields(QStringLiteral("往来ID"))),
        ValueConverter::ToText(rs.Fields(QStringLiteral("会员ID")))};
    for (int col = 0; col < ColumnCount; ++col)
        vs->setTextMatrix(row, col, texts[col]);
}

void HY_S::raiseCommand(const QString& name, const QString& parameter)
{
    // The list never reads the answer back.
    bool cancel = true;
    emit Command(name, parameter, progId(), &cancel);
}

// Gives the member id of the current row, or 0 when the caller should do nothing: no data row is
// current, the row has no id, or the member is cancelled. Only the last case shows the refusal
// text. The state is judged by the word in the grid, so 有效 must match what showRow writes.
qint64 HY_S::chosenMember(const QString& refusal)
{
    VSFlexGrid* vs = grid();
    const int row = vs->Row();
    if (row < vs->FixedRows() || row >= vs->Rows())
        return 0;
    const qint64 member = ValueConverter::ToLong(vs->TextMatrix(row, ColMember));
    if (member == 0)
        return 0;
    if (vs->TextMatrix(row, ColState) != QStringLiteral("有效")) {
        DialogService::MsgBox(refusal, DialogService::Information, HySHint);
        return 0;
    }
    return member;
}

void HY_S::runButton(const QString& key)
{
    const QString name = key.toLower();
    if (!system() || !m_accounts)
        return;
    const struct { const char* key; const char* refusal; int mode; } changes[] = {
        {"delete", "已失效会员，不用退会！", frmEditHy::Cancellation},
        {"hk", "已失效会员，不能换卡！", frmEditHy::CardChange},
        {"sj", "已失效会员，不能升级！", frmEditHy::Upgrade}};
    for (const auto& change : changes) {
        if (name == QLatin1String(change.key)) {
            const qint64 member = chosenMember(QString::fromUtf8(change.refusal));
            if (member > 0)
                m_edit->Ux_Init(system(), progId(), member, m_accounts.get(), change.mode);
            return;
        }
    }
    if (name == QLatin1String("new")) {
        m_add->Ux_Init(system(), progId(), 0, m_accounts.get());
    } else if (name == QLatin1String("find") || name == QLatin1String("filter")) {
        raiseCommand(name, QString());
    } else if (name == QLatin1String("refresh")) {
        Refresh();
    } else if (name == QLatin1String("tool")) {
        // Below the button, in twips of the list, as the host places its menus.
        NavToolbarButton* button = m_toolbar->Button(QStringLiteral("tool"));
        // A button at 200, 0 that is 30 pixels high gives the point 200, 30 and so the parameter
        // 3000,450.
        const QPoint at = button->mapTo(this, QPoint(0, button->height()));
        raiseCommand(QStringLiteral("popuptool"),
                     QStringLiteral("%1,%2").arg(at.x() * HySTwipsPerPixel).arg(at.y() * HySTwipsPerPixel));
    } else if (name == QLatin1String("close")) {
        bool close = true;
        emit UnLoad(&close);
    }
}

// A new member is appended at the end, whatever its number; the next refresh puts it in order. An
// edited one overwrites the current row, which must still be the row it was opened from.
void HY_S::enrolled(qint64 memberId, bool added)
{
    SqlCommand command = system()->Database()->Command(memberSelect(QStringLiteral("会员ID=:member")));
    bindMember(command);
    Recordset rs = command.bind(QStringLiteral("member"), memberId).Recordset();
    // A member the list's filters leave out changes nothing.
    if (rs.IsEmpty())
        return;
    VSFlexGrid* vs = grid();
    int row = vs->Row();
    if (added) {
        row = vs->Rows();
        vs->setRows(row + 1);
    }
    if (row < vs->FixedRows() || row >= vs->Rows())
        return;
    showRow(row, rs);
}

void HY_S::changed(qint64 memberId)
{
    VSFlexGrid* vs = grid();
    // The dialog reports only the member id, so here too the row updated is the current one,
    // whichever member it holds.
    const int row = vs->Row();
    if (row < vs->FixedRows() || row >= vs->Rows())
        return;
    SqlCommand command = system()->Database()->Command(memberSelect(QStringLiteral("会员ID=:member")));
    bindMember(command);
    Recordset rs = command.bind(QStringLiteral("member"), memberId).Recordset();
    if (rs.IsEmpty()) {
        // Cancelled while only valid members show, or upgraded out of the chosen level.
        vs->RemoveItem(row);
        // Closes the gap left by the removed row: 1, 2, 4 becomes 1, 2, 3.
        for (int r = vs->FixedRows(); r < vs->Rows(); ++r)
            vs->setTextMatrix(r, ColRow, QString::number(r - vs->FixedRows() + 1));
        return;
    }
    // The number shown before is put back afterwards, because showRow writes one worked out from
    // the row's position.
    const int number = ValueConverter::ToLong(vs->TextMatrix(row, ColRow));
    showRow(row, rs);
    vs->setTextMatrix(row, ColRow, QString::number(number));
}

#include "moc_HY_S.cpp"
