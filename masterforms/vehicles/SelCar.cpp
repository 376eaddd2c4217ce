#include "SelCar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QShortcut>
#include <QVBoxLayout>

#include "ComboFill.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FormBackColor.h"
#include "FormState.h"
#include "GridHelper.h"
#include "ListGridQuerySource.h"
#include "LayoutFile.h"
#include "MasterFormsClasses.h"
#include "MessageTexts.h"
#include "OpenMode.h"
#include "PartnerFilter.h"
#include "ParameterCollection.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "ProgramNumbers.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "VehiclePlate.h"
#include "clsWldw.h"

MASTERFORMS_CLASS(SelCar);

namespace {

const QString AllTypes = QStringLiteral("全部");

// The list's columns as the vehicle query gives them, in grid order.
const QStringList RowFields = {
    QStringLiteral("ID"),       QStringLiteral("车牌号"),   QStringLiteral("车名"),   QStringLiteral("车型"),
    QStringLiteral("颜色"),     QStringLiteral("车架号"),   QStringLiteral("发动机号"), QStringLiteral("行驶里程"),
    QStringLiteral("公司编号"), QStringLiteral("公司名称"), QStringLiteral("地址"),   QStringLiteral("联系人"),
    QStringLiteral("电话号码"), QStringLiteral("联系类型"), QStringLiteral("往来ID"), QStringLiteral("联系类型ID"),
};

const QString VehicleFields = QStringLiteral(
    "select B.ID,车牌号,车名,车型,颜色,车架号,发动机号,行驶里程,公司编号,公司名称,地址,联系人,电话号码,联系类型,"
    "A.往来ID,A.联系类型ID");
const QString VehicleSource = QStringLiteral(" from pdmcar B inner join vtpdmwldw A on A.往来ID=B.往来ID");
const QString VehicleColumns = VehicleFields + VehicleSource;

// A vehicle a typed plate or frame number found: its key, its plate and frame number as stored,
// and whether the picker offers it.
struct TypedMatch
{
    qint64 id = 0;
    QString plate;
    QString frame;
    bool offered = false;
};

// The vehicles of `found` (in the order of their keys) the typed text names, or none and `barred`
// where its plate is stored as typed on a vehicle the picker does not offer: that vehicle is
// meant, and no other of its key may stand in for it. Else the offered vehicles whose plate is
// stored as typed; else those whose plate has the typed one's key (older builds stored plates as
// typed, so one key may stand for several owners' vehicles); else the first whose frame number it
// is. More than one is the clerk's to choose, never one taken silently.
QList<int> vehiclesNamedBy(const QList<TypedMatch>& found, const QString& typed, bool* barred)
{
    const QString spelt = VehiclePlate::withoutMarks(typed).trimmed();
    const QString key = VehiclePlate::typedKey(typed);
    QList<int> exact;
    QList<int> byKey;
    QList<int> byFrame;
    *barred = false;
    for (int i = 0; i < found.size(); ++i) {
        const TypedMatch& row = found.at(i);
        if (row.plate.trimmed() == spelt && !row.offered) {
            *barred = true;
            return {};
        }
        if (!row.offered)
            continue;
        if (row.plate.trimmed() == spelt)
            exact.append(i);
        else if (row.frame == typed && VehiclePlate::key(row.plate) != key)
            byFrame.append(i);
        else
            byKey.append(i);
    }
    if (!exact.isEmpty())
        return exact;
    if (!byKey.isEmpty())
        return byKey;
    return byFrame.mid(0, 1);
}

} // namespace

SelCar::SelCar(QWidget* parent) : PickerBase(QStringLiteral("SelCar"), QStringLiteral("车辆"), parent)
{
    m_gridHelper = new GridHelper;
    m_record = new clsWldw(this);
    buildControls();
}

SelCar::~SelCar()
{
    delete m_gridHelper;
}

void SelCar::buildControls()
{
    // Wide enough for the list's shown columns side by side, yet inside a 1366x768 screen.
    resize(960, 500);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("查询(&B):"), this);
    searchLabel->setObjectName(QStringLiteral("lblSearch"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    searchLabel->setBuddy(m_search);
    m_filter = new QCheckBox(QStringLiteral("过滤(&F)"), this);
    m_filter->setObjectName(QStringLiteral("chkFilter"));
    m_whole = new QCheckBox(QStringLiteral("全字匹配(&A)"), this);
    m_whole->setObjectName(QStringLiteral("chkWhole"));
    auto* typeLabel = new QLabel(QStringLiteral("联系类型(&S):"), this);
    typeLabel->setObjectName(QStringLiteral("lblType"));
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("cboType"));
    m_types->setEditable(true);
    m_types->setInsertPolicy(QComboBox::NoInsert);
    m_types->setMinimumWidth(140);
    typeLabel->setBuddy(m_types);
    m_columns = new QLineEdit(QStringLiteral("1;2;3"), this);
    m_columns->setObjectName(QStringLiteral("txtCols"));
    m_columns->hide();
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(m_filter);
    top->addWidget(m_whole);
    top->addWidget(typeLabel);
    top->addWidget(m_types);
    outer->addLayout(top);

    auto* gridLabel = new QLabel(QStringLiteral("Vs(&V)"), this);
    gridLabel->setObjectName(QStringLiteral("lblVs"));
    gridLabel->hide();
    m_grid = new VSFlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Vs"));
    gridLabel->setBuddy(m_grid);
    outer->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    m_refresh = button("cmdRefresh", "刷新(&R)");
    m_new = button("cmdNew", "新增(&N)");
    m_edit = button("cmdEdit", "编辑(&E)");
    buttons->addStretch();
    m_ok = button("cmdOK", "确定(&O)");
    m_cancel = button("cmdCancel", "取消(&U)");
    m_new->hide();
    m_edit->hide();
    outer->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { confirmChoice(); });
    connect(m_filter, &QCheckBox::clicked, this, [this] { filterClicked(); });
    connect(m_whole, &QCheckBox::clicked, this, [this] { filterClicked(); });
    connect(m_types, &QComboBox::activated, this, [this] {
        if (m_loaded)
            loadVehicleList();
    });
    connect(m_grid, &VSFlexGrid::DblClick, this, [this] { confirmChoice(); });
    connect(m_grid, &VSFlexGrid::KeyDown, this, [this](int* key, int) {
        if (*key == 13) {  // Enter, as the grid reports keys
            *key = 0;
            confirmChoice();
        }
    }, Qt::DirectConnection);
    connect(m_ok, &QPushButton::clicked, this, [this] { confirmChoice(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit DoCancel(); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { reloadPicker(); });
    connect(m_new, &QPushButton::clicked, this, [this] { requestForm(false); });
    connect(m_edit, &QPushButton::clicked, this, [this] { requestForm(true); });

    // Seen whatever child has the focus.
    auto* toSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    toSearch->setContext(Qt::WidgetWithChildrenShortcut);
    connect(toSearch, &QShortcut::activated, this, [this] {
        if (m_search->isVisible() && m_search->isEnabled())
            m_search->setFocus();
    });
    auto* columns = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), this);
    columns->setContext(Qt::WidgetWithChildrenShortcut);
    connect(columns, &QShortcut::activated, this, [this] { askSearchColumns(); });
}

void SelCar::setUpGrid()
{
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    m_grid->setCols(ColumnCount);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setRows(m_grid->FixedRows());
    m_grid->setFormatString(QStringLiteral("ID|车牌号      |车名      |车型      |颜色  |车架号      |发动机号    |行驶里程  |"
                                           "公司编号|公司名称|公司地址      |联系人|联系电话    |联系类型|往来ID|联系类型ID"));
    m_grid->setFrozenCols(3);
    m_grid->setAllowUserResizing(VSFlexGrid::ResizeBoth);
    m_grid->setSelectionMode(VSFlexGrid::SelectionByRow);
    m_grid->setAllowSelection(false);
    m_grid->setToolTipText(QStringLiteral("提示：双击或按回车键选择完毕！"));
    m_grid->setAutoSearch(VSFlexGrid::AutoSearchFromTop);
    m_grid->setExplorerBar(VSFlexGrid::ExplorerSortShow);
    for (int col = 0; col < ColumnCount; ++col) {
        m_grid->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        m_grid->setColAlignment(col, col == 7 ? VSFlexGrid::AlignRightCenter : VSFlexGrid::AlignLeftCenter);
    }
    for (int col : {int(ColId), int(ColOwnerId), int(ColTypeId)})
        m_grid->setColHidden(col, true);
    m_grid->setRowHeight(0, 338);
    m_grid->setRowHeightMin(250);
    m_grid->setRedraw(VSFlexGrid::RedrawDirect);
}

bool SelCar::Init(SystemObject* pcSystem, int plProgID, const QString& psHostName)
{
    PickerBase::Init(pcSystem, plProgID, psHostName);
    buildStaffList();
    setUpGrid();
    m_search->setToolTip(QStringLiteral("提示：按回车键选择完毕！"));
    RestoreFormState(layoutFile(), this, true, m_system);
    parseSearchColumns();
    return true;
}




QObject* SelCar::Objects()
{
    return m_record;
}

void SelCar::setText(const QString& RHS)
{
    m_text = RHS;
    m_search->clear();
    m_search->setText(RHS);
}



QString SelCar::layoutFile() const
{
    return GetLayoutFileName(objectName() + QString::number(m_progId), m_system);
}


bool SelCar::Refresh()
{
    if (!m_system)
        return false;
    const UserRights rights = cardRights(ProgramNumber::VehicleCard);
    m_new->setVisible(rights.CanAdd());
    m_edit->setVisible(rights.CanEdit() || rights.CanAdd());
    buildStaffList();
    reloadPicker();
    return true;
}

void SelCar::buildStaffList()
{
    m_staff = PartnerFilter::visibleStaff(m_system);
}

void SelCar::reloadPicker()
{
    m_loaded = false;
    fillContactTypes();
    m_grid->setRows(m_grid->FixedRows());
    loadVehicleList();
    m_loaded = true;
}


void SelCar::fillContactTypes()
{
    if (!m_system)
        return;
    Database* db = m_system->Database();
    QString sql = QStringLiteral("select 联系类型ID,级次,联系类型 from PDMlxlx where 联系类型ID<>-1");
    QVariantMap values;
    const QString kinds = parameterText(QStringLiteral("属性"));
    if (!kinds.isEmpty()) {
        QList<int> numbers;
        sql += PartnerFilter::numbersOf(kinds, numbers) && !numbers.isEmpty()
                   ? QStringLiteral(" and 属性") + PartnerFilter::inList(QStringLiteral("k"), numbers, values)
                   : QStringLiteral(" and 1=0");
    }
    const QString prefix = parameterText(QStringLiteral("类型"));
    if (!prefix.isEmpty()) {
        sql += QStringLiteral(" and 编码 like :prefix") + db->dialect().likeEscape();
        values.insert(QStringLiteral("prefix"), Dialect::escapeLike(prefix) + QLatin1Char('%'));
    }
    sql += QStringLiteral(" order by 编码");
    SqlCommand command = db->Command(sql);
    PartnerFilter::bindAll(command, values);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        showError(db->Errors().Description());
        return;
    }
    // Sub-types stand indented under their parents, two blanks a level.
    QVector<QVector<QVariant>> rows(2);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int level = qMax(1, ValueConverter::ToLong(rs.Fields(QStringLiteral("级次"))));
        rows[0].append(rs.Fields(QStringLiteral("联系类型ID")));
        rows[1].append(QString((level - 1) * 2, QLatin1Char(' ')) + ValueConverter::ToText(rs.Fields(QStringLiteral("联系类型"))));
    }
    const QString remembered = m_types->currentText();
    m_types->clear();
    m_types->addItem(AllTypes);
    const bool filled = sfFillCbo(false, m_types, rows[0].isEmpty() ? QVector<QVector<QVariant>>() : rows, 0);
    if (filled && m_types->count() > 0) {
        // The layout file keeps the name without its indentation.
        if (!remembered.trimmed().isEmpty())
            sfGetObjID(m_types, remembered, true);
        if (remembered.trimmed().isEmpty() || m_types->currentIndex() < 0)
            m_types->setCurrentIndex(0);
    }
}

QString SelCar::offered(QVariantMap& values) const
{
    return PartnerFilter::condition(*m_system->Database(), m_staff, parameterText(QStringLiteral("属性")),
                                    parameterText(QStringLiteral("类型")), values);
}

void SelCar::loadVehicleList()
{
    if (!m_system)
        return;
    m_grid->setRows(m_grid->FixedRows());
    Database* db = m_system->Database();
    QVariantMap values;
    QString sql = VehicleColumns + QStringLiteral(" where ") + offered(values);
    const QString type = m_types->currentText().trimmed();
    if (!type.isEmpty() && type != AllTypes) {
        // The chosen type with every sub-type: its code is their prefix.
        const qint32 typeId = sfGetObjID(m_types, m_types->currentText(), false);
        SqlCommand code = db->Command(QStringLiteral("select 编码 from pdmlxlx where 联系类型ID=:id"));
        code.bind(QStringLiteral("id"), typeId);
        const QString prefix = ValueConverter::ToText(code.Scalar());
        sql += QStringLiteral(" and 类型编码 like :typeprefix") + db->dialect().likeEscape();
        values.insert(QStringLiteral("typeprefix"), Dialect::escapeLike(prefix) + QLatin1Char('%'));
    }
    sql += QStringLiteral(" order by 公司编号,B.ID");
    QString error;
    if (!m_grid->LoadSource(std::make_unique<ListGridQuerySource>(db, sql, values), &error)) {
        showError(error);
        return;
    }
    if (m_grid->Rows() > m_grid->FixedRows())
        m_grid->setFocus();
    db->ReleaseConnection();
}

void SelCar::searchChanged()
{
    if (m_filter->isChecked())
        filterList();
    else
        findInList();
    m_search->setFocus();
}

void SelCar::filterClicked()
{
    if (m_filter->isChecked()) {
        m_whole->setText(QStringLiteral("左起字符匹配(&L)"));
        filterList();
    } else {
        m_whole->setText(QStringLiteral("全字匹配(&A)"));
        for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
            m_grid->setRowHidden(row, false);
        findInList();
    }
}

void SelCar::findInList()
{
    if (m_grid->Rows() <= m_grid->FixedRows() || !m_grid->FetchAll())
        return;
    const QString text = m_search->text();
    const bool whole = m_whole->isChecked();
    auto matches = [&](int row, int col) {
        const QString cell = m_grid->TextMatrix(row, col);
        return whole ? cell.compare(text, Qt::CaseInsensitive) == 0 : cell.startsWith(text, Qt::CaseInsensitive);
    };
    auto firstRow = [&](int col) {
        for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
            if (matches(row, col))
                return row;
        }
        return -1;
    };
    int found = -1;
    if (m_searchColumns.size() < 3) {
        // Whole cells in the first search column; beginnings in the column the user stands in.
        const int col = whole ? m_searchColumns.value(0, ColPlate) : m_grid->Col();
        found = firstRow(col);
    } else {
        for (int col : std::as_const(m_searchColumns)) {
            found = firstRow(col);
            if (found >= 0)
                break;
        }
    }
    if (found >= 0)
        m_gridHelper->ShowRow(m_grid, found);
}

void SelCar::filterList()
{
    if (m_grid->Rows() <= m_grid->FixedRows() || !m_grid->FetchAll())
        return;
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    const QString text = m_search->text().toUpper();
    const bool leftOnly = m_whole->isChecked();
    int first = -1;
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        bool visible = text.isEmpty();
        for (int i = 0; !visible && i < m_searchColumns.size(); ++i) {
            const QString cell = m_grid->TextMatrix(row, m_searchColumns.at(i)).toUpper();
            visible = leftOnly ? cell.startsWith(text) : cell.contains(text);
        }
        m_grid->setRowHidden(row, !visible);
        if (visible && first < 0)
            first = row;
    }
    if (first >= 0) {
        m_grid->setRow(first);
        m_grid->ShowCell(first, m_grid->Col());
    }
    m_grid->setRedraw(VSFlexGrid::RedrawDirect);
}

void SelCar::confirmChoice()
{
    SaveFormState(layoutFile(), this, true);
    const int row = m_grid->Row();
    if (m_grid->Rows() <= m_grid->FixedRows() || row < m_grid->FixedRows()) {
        m_record->clearChoice();
    } else {
        QVector<QVariant> cells;
        for (int col = 0; col < ColumnCount; ++col)
            cells.append(m_grid->TextMatrix(row, col));
        Recordset chosen(RowFields, cells);
        chosen.MoveFirst();
        m_record->fillFrom(chosen);
    }
    m_text = m_record->s车牌号;
    m_value = m_record->l车辆ID;
    emit DoSelect();
}

void SelCar::requestForm(bool edit)
{
    ParameterCollection parameters;
    const int row = m_grid->Row();
    const bool dataRow = row >= m_grid->FixedRows() && row < m_grid->Rows();
    const UserRights rights = m_system ? m_system->Rights(ProgramNumber::VehicleCard) : UserRights();
    if (edit && dataRow && (rights.CanEdit() || !rights.CanAdd())) {
        emit EditForm(ProgramNumber::VehicleCard, ValueConverter::ToLong(m_grid->TextMatrix(row, ColId)), &parameters, OpenModeEdit);
        return;
    }
    emit EditForm(ProgramNumber::VehicleCard, 0, &parameters, OpenModeNew);
}

void SelCar::askSearchColumns()
{
    bool ok = false;
    const QString answer = DialogService::InputBox(QStringLiteral("请输入欲查询的列(格式: 列1;列2;...列n):"),
                                                   QStringLiteral("查找"), m_columns->text(), &ok);
    if (!ok || answer.isEmpty() || answer == m_columns->text())
        return;
    m_columns->setText(answer);
    parseSearchColumns();
}

void SelCar::parseSearchColumns()
{
    m_searchColumns.clear();
    for (const QString& part : m_columns->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int col = ValueConverter::ToLong(part);
        if (col >= 0 && col < ColumnCount)
            m_searchColumns.append(col);
    }
}

bool SelCar::Validate(const QString&, const QString&, const QString&, const QString& psText,
                      QString& sReturnField_Code, QString& sReturnField_Name)
{
    // A new record: a caller may still hold the one of the last choice.
    m_record = new clsWldw(this);
    m_record->clearLookup();
    if (m_system) {
        Recordset rs = readTyped(psText);
        QList<TypedMatch> found;
        for (; rs.isValid() && !rs.Eof(); rs.MoveNext()) {
            found.append({ValueConverter::ToId(rs.Fields(QStringLiteral("ID"))),
                          ValueConverter::ToText(rs.Fields(QStringLiteral("车牌号"))),
                          ValueConverter::ToText(rs.Fields(QStringLiteral("车架号"))),
                          ValueConverter::ToLong(rs.Fields(QStringLiteral("可选"))) != 0});
        }
        bool barred = false;
        const QList<int> named = vehiclesNamedBy(found, psText, &barred);
        const QString spelt = VehiclePlate::withoutMarks(psText).trimmed();
        if (barred) {
            // Its owner stopped, beyond the clerk's rights or not of the kind the form asks for:
            // the owner is not named, and the box takes nothing, as when the clerk declines the
            // choice among a plate's vehicles.
            DialogService::MsgBox(QStringLiteral("车牌号[%1]的车辆不能在这里选择").arg(spelt), DialogService::Exclamation,
                                  QStringLiteral("提示"));
        } else if (named.size() == 1) {
            rs.setAbsolutePosition(named.first() + 1);
            m_record->fillFrom(rs);
        } else if (named.size() > 1) {
            QList<qint64> ids;
            for (int index : named)
                ids.append(found.at(index).id);
            chooseAmong(ids, spelt);
        }
    }
    m_value = m_record->l车辆ID;
    m_text = m_record->s车牌号;
    sReturnField_Code = QString::number(m_record->l车辆ID);
    sReturnField_Name = m_text;
    return false;
}

Recordset SelCar::readTyped(const QString& typed)
{
    // The vehicles of the key whatever their owners, each saying whether the picker offers it: a
    // plate stored as typed on one it does not offer keeps the others of its key from being taken,
    // and one statement answers that from the index on the key. A vehicle whose owner's row is
    // gone stays unread, as ever: joined to the partners' view outwards, the file database would
    // read the whole view and every vehicle. The vehicles of the key and of the frame number are
    // selected first, each from its own index: tested as an OR beside the join, the file database
    // computes the key again for every vehicle the index gave.
    Database* db = m_system->Database();
    const Dialect& dialect = db->dialect();
    QVariantMap values;
    const QString vehicles = QStringLiteral("select ID from pdmcar where %1=:plate union all select ID from pdmcar where 车架号=:typed")
                                 .arg(dialect.plateKey(QStringLiteral("车牌号")));
    const QString sql = VehicleFields + QLatin1Char(',') + dialect.iif(offered(values), QStringLiteral("1"), QStringLiteral("0"))
                        + QStringLiteral(" as 可选") + VehicleSource + QStringLiteral(" where ")
                        + dialect.amongSelected(QStringLiteral("B.ID"), vehicles) + QStringLiteral(" order by B.ID");
    values.insert(QStringLiteral("plate"), VehiclePlate::typedKey(typed));
    values.insert(QStringLiteral("typed"), typed);
    SqlCommand command = db->Command(sql);
    PartnerFilter::bindAll(command, values);
    Recordset rs = command.Recordset();
    // A read that failed (the server restarted, the disk under the file) is told as the database
    // gives it: taken as nothing found, the typed plate stood for a vehicle to add.
    if (!rs.isValid())
        showError(db->Errors().Description());
    db->ReleaseConnection();
    return rs;
}

bool SelCar::chooseAmong(const QList<qint64>& ids, const QString& typed)
{
    Database* db = m_system->Database();
    QVariantMap values;
    QString sql = VehicleColumns + QStringLiteral(" where ") + offered(values) + QStringLiteral(" and B.ID in (");
    for (int i = 0; i < ids.size(); ++i) {
        const QString name = QStringLiteral("car%1").arg(i);
        sql += (i > 0 ? QStringLiteral(",:") : QStringLiteral(":")) + name;
        values.insert(name, ids.at(i));
    }
    sql += QStringLiteral(") order by B.ID");
    // The list holds these vehicles alone until the picker is next shown, which loads them all.
    m_loaded = false;
    {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    QString error;
    const bool loaded = m_grid->LoadSource(std::make_unique<ListGridQuerySource>(db, sql, values), &error);
    db->ReleaseConnection();
    if (!loaded) {
        showError(error);
        return false;
    }
    if (m_grid->Rows() <= m_grid->FixedRows())
        return false;
    m_grid->setRow(m_grid->FixedRows());

    // Nothing in the window brings other vehicles into the list: the choice is among these.
    const QList<QWidget*> widening{m_types, m_refresh, m_new, m_edit};
    QList<bool> enabled;
    for (QWidget* widget : widening) {
        enabled.append(widget->isEnabled());
        widget->setEnabled(false);
    }
    m_grid->setFocus();
    const int result = PickerService::showPickerWindow(this, QStringLiteral("车牌号[%1]对应多辆车，请选择").arg(typed));
    for (int i = 0; i < widening.size(); ++i)
        widening.at(i)->setEnabled(enabled.at(i));
    if (result != QDialog::Accepted) {
        m_record->clearLookup();
        return false;
    }
    return m_record->l车辆ID > 0;
}

void SelCar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_search->isVisible() && m_search->isEnabled())
        m_search->setFocus();
}

#include "moc_SelCar.cpp"
