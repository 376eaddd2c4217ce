/*
 * Shows business partners in a grid beside a tree of contact types, and lets the user add, change
 * and delete both. initList reads the code scheme, the partner kind and the data rights first,
 * because fillTree and rowsStatement depend on them. The tree holds the types of that kind, each
 * node carrying its type's id; rowsStatement turns the chosen node into the query that fills the
 * grid. Partners are edited in a card, which gets the kind and type from addCardParameters, and
 * types in a window of their own that reports back by signal.
 */
#include "Wldw_S.h"

#include "CodeScheme.h"
#include "CommandLine.h"
#include "ContactTypes.h"
#include "Database.h"
#include "RecordDelete.h"
#include "DialogService.h"
#include "FrmLxlx.h"
#include "LogLevel.h"
#include "MasterFormsClasses.h"
#include "MasterFormsTitle.h"
#include "ParameterCollection.h"
#include "PartnerRecords.h"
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
#include <QHBoxLayout>
#include <QTreeWidget>

MASTERFORMS_CLASS(Wldw_S);

namespace {

const QString WldwListTitle = QStringLiteral("往来单位");
// Key of the root node; a type's node has this prefix followed by its code, so code 01 is found
// under "k01".
const QString WldwRootKey = QStringLiteral("k");
// Grid positions counted from 0 at 序号, so they must move with the headings in setUpGrid.
constexpr int IdColumn = 10;
constexpr int TypeColumn = 11;

}  // namespace

Wldw_S::Wldw_S(QWidget* parent)
    : ListForm({.listTitle = WldwListTitle, .libraryTitle = masterFormsTitle(), .idColumn = IdColumn,
                .idProperty = QStringLiteral("往来ID"), .master = MasterUse::Master::Partner},
               {.caption = QStringLiteral("*客户与供应商"), .captionGrowth = 3, .margins = QMargins(6, 6, 6, 6),
                .frameMargins = QMargins(4, 0, 0, 0), .splitterSizes = {220, 680}, .size = QSize(900, 560)},
               parent)
{
    setObjectName(QStringLiteral("Wldw_S"));
    m_chk = new QCheckBox(QStringLiteral("显示已停用单位"), this);
    m_chk->setObjectName(QStringLiteral("chk"));
    searchBar()->addWidget(m_chk);
    enableGroupMenu(WldwRootKey);
    // One window serves every add and edit of a type; openGroupDialog opens it and the result
    // arrives through ReturnData.
    m_typeWindow = new FrmLxlx(this);
    connect(m_typeWindow, &FrmLxlx::ReturnData, this,
            [this](qint64 id, const QString& parentCode, const QString& code, const QString& name, int openType) {
                // The last argument tells a changed type from an added one.
                showReturnedGroup(id, parentCode, code, name, openType == FrmLxlx::EditType);
            });
    connect(m_typeWindow, &FrmLxlx::ErrMessage, this, &Wldw_S::ErrMessage);
}

void Wldw_S::setUpGrid()
{
    grid()->setFormatString(QStringLiteral(
        "序号| 公司代码  |助忆词  |公司名称            |公司地址                |法人代表|公司电话    |联系类型|所属地区|"
        "备注                                 |往来ID|联系类型ID"));
    // Hidden but still read: addCardParameters takes a row's contact type from this column.
    grid()->setColHidden(TypeColumn, true);
    grid()->setAllowUserResizing(VSFlexGrid::ResizeColumns);
}

bool Wldw_S::initList(const CommandLine& options)
{
    m_scheme = system()->Setting(QStringLiteral("lxlxbm"), QStringLiteral("system")).Value();
    for (int field : {1, 2, 3})
        if (SearchField* f = searchBox()->Binding()->Field(field))
            f->setChecked(true);
    // Without the option the kind is -1, which fillTree and rowsStatement take as every kind.
    m_kind = options.Exists(QStringLiteral("k")) ? ValueConverter::ToLong(options.Item(QStringLiteral("k")).Value()) : -1;
    // A card program named in the options wins over the kind's default, so m_kind has to be set
    // before this.
    setCardProgram(options.Exists(QStringLiteral("mxprogid"))
                       ? ValueConverter::ToLong(options.Item(QStringLiteral("mxprogid")).Value())
                       : PartnerRecords::defaultCardProgram(m_kind));
    m_restriction = PartnerRecords::listRestriction(*system(), m_kind);
    return true;
}

// Builds the tree from the type codes alone. For each row the code is cut at every level and a
// node is added where its key is not there yet. If the scheme cuts after two and four characters,
// row 01 adds k01 under k, and row 0102 finds k01 and adds k0102 beneath it.
QTreeWidgetItem* Wldw_S::fillTree()
{
    QTreeWidgetItem* root = treeView()->NodeAdd(QString(), cTreeView::tvwLast, WldwRootKey, WldwListTitle, {}, {}, {}, false,
                                                false, false, true);
    Database& db = *database();
    // Ordering by level first brings a parent type before its children, so that its node gets its
    // own name and id.
    SqlCommand command = m_kind < 0
        ? db.Command(QStringLiteral("select * from pdmlxlx order by 级次, 编码"))
        : db.Command(QStringLiteral("select * from pdmlxlx Where 属性=:kind order by 级次, 编码")).bind(QStringLiteral("kind"), m_kind);
    Recordset rs = command.Recordset();
    if (!rs.isValid())
        return nullptr;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString code = ValueConverter::ToText(rs.Fields(QStringLiteral("编码"))).trimmed();
        const QString name = ValueConverter::ToText(rs.Fields(QStringLiteral("联系类型")));
        const QVariant id = rs.Fields(QStringLiteral("联系类型ID"));
        const int levels = CodeScheme::LevelOf(code, m_scheme);
        for (int level = 1; level <= levels; ++level) {
            const QString part = CodeScheme::CodeToLevel(code, level, m_scheme);
            if (part.isEmpty() || treeView()->nodeByKey(WldwRootKey + part))
                continue;
            // The id stored here is what the other methods read back through TagRole; the root is
            // added without one.
            treeView()->NodeAdd(WldwRootKey + CodeScheme::ParentCode(part, m_scheme), cTreeView::tvwChild, WldwRootKey + part,
                                part + QStringLiteral("  ") + name, 1, 2, id);
        }
    }
    return root;
}

// Gives the SQL expression behind a grid column. The array follows the headings from column 1, so
// column 3 yields COALESCE(A.公司名称,''), where a null reads as empty text. The row number, the id
// columns and anything out of range give an empty string.
QString Wldw_S::storedTextColumn(int col) const
{
    static const char* const columns[] = {"A.公司编号", "A.助忆词", "A.公司名称", "A.地址", "A.法人代表",
                                          "A.电话号码", "C.联系类型", "B.地区",     "A.附注"};
    if (col < 1 || col > int(std::size(columns)))
        return QString();
    return QStringLiteral("COALESCE(") + QString::fromUtf8(columns[col - 1]) + QStringLiteral(",'')");
}

// Builds the text and puts the value of each placeholder into values, so the two must be changed
// together.
QString Wldw_S::rowsStatement(QTreeWidgetItem* node, QVariantMap* values)
{
    Database& db = *database();
    // The root has no id, so this becomes 0 and no type code is looked up.
    m_typeId = ValueConverter::ToLong(node->data(0, cTreeView::TagRole));
    QString code;
    if (m_typeId > 0)
        code = ValueConverter::ToText(db.Command(QStringLiteral("select 编码 from pdmlxlx where 联系类型ID=:id"))
                                          .bind(QStringLiteral("id"), m_typeId)
                                          .Scalar());
    // The type id is selected last to land in TypeColumn; "where 1=1" lets each condition below
    // start with "and".
    QString sql = PartnerRecords::listRowSelect() + QStringLiteral(",A.联系类型ID") + PartnerRecords::listRowTables()
                  + QStringLiteral(" where 1=1");
    if (!code.isEmpty()) {
        // The type and every type below it in the code tree.
        sql += QStringLiteral(" and ") + db.dialect().substr(QStringLiteral("C.编码"), 1, int(code.size())) + QStringLiteral("=:code");
        // With code 01 the first two characters of C.编码 are compared, so 01 and 0102 both match.
        // The kind needs no test here, as the tree offers only types of that kind.
        values->insert(QStringLiteral("code"), code);
    } else if (m_kind >= 0) {
        sql += QStringLiteral(" and A.联系类型ID in(select 联系类型ID from pdmlxlx Where 属性=:kind)");
        values->insert(QStringLiteral("kind"), m_kind);
    }
    if (!m_chk->isChecked())
        sql += QStringLiteral(" and A.是否停用=0");
    if (!m_restriction.isEmpty()) {
        // Partners that no salesperson looks after are everybody's.
        sql += QStringLiteral(" and (A.往来ID in(select 往来ID from pdmwlxsy where 销售员ID")
               + PartnerRecords::inList(m_restriction, QStringLiteral("r"), *values)
               + QStringLiteral(") or A.往来ID not in(select 往来ID from pdmwlxsy))");
    }
    return sql + QStringLiteral(" order by 公司编号");
}

// Fetches one partner by id, with none of the list's filters applied; the caller binds :id.
QString Wldw_S::rowStatement() const
{
    return PartnerRecords::listRowSelect() + PartnerRecords::listRowTables() + QStringLiteral(" where A.往来ID=:id");
}

// Reads the partner's type afresh from the table, since the card may have changed it. With no node
// selected, or one without an id such as the root, every partner belongs.
bool Wldw_S::belongsToShownNode(qint64 id)
{
    const qint64 type = ValueConverter::ToLong(database()
                                                   ->Command(QStringLiteral("select 联系类型ID from pdmwldw where 往来ID=:id"))
                                                   .bind(QStringLiteral("id"), id)
                                                   .Scalar());
    QTreeWidgetItem* node = tree()->currentItem();
    const QVariant tag = node ? node->data(0, cTreeView::TagRole) : QVariant();
    return tag.isNull() || tag.toString().isEmpty() || ValueConverter::ToLong(tag) == type;
}

// An existing row passes its own type, which may lie below the selected node; a negative row means
// there is none, and the selected node decides.
void Wldw_S::addCardParameters(ParameterCollection* parameters, int row)
{
    parameters->Add(QStringLiteral("lLx"), m_kind);
    if (row >= 0) {
        parameters->Add(QStringLiteral("lLbID"), ValueConverter::ToLong(grid()->TextMatrix(row, TypeColumn)));
        return;
    }
    // The node the user sees selected: a type just added through the menu is selected without
    // its partners being loaded.
    const QTreeWidgetItem* node = tree()->currentItem();
    const qint64 type = node ? ValueConverter::ToLong(node->data(0, cTreeView::TagRole)) : 0;
    // 0 stands for no particular type, as when the root is selected.
    parameters->Add(QStringLiteral("lLbID"), type > 0 ? type : 0);
}

bool Wldw_S::deleteRecord(qint64 id, QStringList* done, QString* error)
{
    return PartnerRecords::deletePartner(*database(), id, done, error);
}

QString Wldw_S::rowName(int row) const
{
    return grid()->TextMatrix(row, 1) + QLatin1Char(' ') + grid()->TextMatrix(row, 3);
}

// Any work other than the two kinds of adding opens the window for editing.
bool Wldw_S::openGroupDialog(GroupWork work, const QString& code, qint64 id)
{
    const int openType = work == GroupWork::AddBeside  ? FrmLxlx::AddSibling
                         : work == GroupWork::AddBelow ? FrmLxlx::AddChild
                                                       : FrmLxlx::EditType;
    return m_typeWindow->ux_Init(system(), progId(), code, openType, m_kind, id);
}

// The refusals of a type's delete: true when the type may not go and the user was told why.
bool Wldw_S::refuseTypeDelete(ContactTypes::DeleteRefusal refusal)
{
    using Refusal = ContactTypes::DeleteRefusal;
    // None and Failed are not listed: the first is no refusal, and deleteGroup reports the second
    // itself as an error.
    static const RefusalText<Refusal> refusals[] = {
        {Refusal::SystemType, "不能删除系统设定的联系类型!", DialogService::Information, "提示："},
        {Refusal::HasChildren, "该类型有下级类型,不能删除!", DialogService::Information, "提示："},
        {Refusal::InUse, "不能删除已经启用的联系类型!", DialogService::Exclamation, "操作提示"},
    };
    return tellRefusal(refusal, refusals);
}

// Checks before asking, so the user is not asked about a type that cannot go, and takes a second
// refusal from deleteType, because a partner or sub-type may have been added while the question
// was open.
void Wldw_S::deleteGroup()
{
    QTreeWidgetItem* node = tree()->currentItem();
    if (!node)
        return;
    Database& db = *database();
    const qint64 id = ValueConverter::ToLong(node->data(0, cTreeView::TagRole));
    const QString code = selectedGroupCode();
    QString error;
    const ContactTypes::DeleteRefusal asked = ContactTypes::deleteRefusal(db, id, &error);
    if (refuseTypeDelete(asked))
        return;
    if (asked == ContactTypes::DeleteRefusal::Failed) {
        emit ErrMessage(QStringLiteral("iscandelete出错，原因：") + RecordDelete::failedText(db.Errors(), error), LogLevelError,
                        WldwListTitle);
        return;
    }
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + node->text(0), DialogService::Question | DialogService::YesNo,
                              QStringLiteral("提示:")) != DialogService::Yes)
        return;
    QStringList done;
    bool parentStep = false;
    ContactTypes::DeleteRefusal refused = ContactTypes::DeleteRefusal::None;
    const bool deleted = ContactTypes::deleteType(db, id, code, m_scheme, &done, &error, &parentStep, &refused);
    // Released ahead of the messages below, so the connection is not held while the user reads
    // them.
    db.ReleaseConnection();
    // What changed while the question was up is told once the delete's transaction is over.
    if (refuseTypeDelete(refused))
        return;
    if (!deleted) {
        // parentStep separates a failure in marking the parent as a lowest-level type again from
        // one in the delete itself, and the message then names the parent's code.
        emit ErrMessage(parentStep ? QStringLiteral("更新上级编码为明细级时出错，编号：") + CodeScheme::ParentCode(code, m_scheme)
                                         + QStringLiteral(",原因：") + error
                                   : QStringLiteral("删除数据时出错：") + error,
                        LogLevelError, WldwListTitle);
        return;
    }
    for (const QString& text : std::as_const(done))
        emit ErrMessage(text, LogLevelInformation, WldwListTitle);
    // Reached only once the stored type is gone; every earlier return leaves the tree as it was.
    treeView()->NodeDelete(node, true);
    treeView()->ReSelectItem();
}

#include "moc_Wldw_S.cpp"
