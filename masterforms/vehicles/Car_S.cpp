/*
 * Supplies the vehicle-specific parts of a list form: the tree of car names, the SQL for the rows
 * under a node, the searchable columns and the delete. The tag set on a tree node in fillTree
 * carries the choice through the class: rowsStatement turns it into a filter, and
 * belongsToShownNode checks a single vehicle against the same tag. Both must keep the same three
 * cases, namely an empty tag for all vehicles, the marker for unnamed ones, and a car name.
 */
#include "Car_S.h"

#include <QTreeWidget>

#include "CommandLine.h"
#include "Database.h"
#include "MasterFormsClasses.h"
#include "MasterFormsTitle.h"
#include "ProgramNumbers.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "VehicleData.h"
#include "cTreeView.h"

MASTERFORMS_CLASS(Car_S);

namespace {

// Serves as both caption and tag of the node for vehicles without a car name, so comparisons with
// it must use this constant.
const QString NoName = QStringLiteral("<空>");

} // namespace

Car_S::Car_S(QWidget* parent)
    : ListForm({.listTitle = QStringLiteral("车辆列表"), .libraryTitle = masterFormsTitle(), .idColumn = ColId,
                .idProperty = QStringLiteral("车辆ID"), .master = MasterUse::Master::Vehicle},
               {.caption = QStringLiteral("*车辆信息"), .captionGrowth = 4, .splitterSizes = {180, 620},
                .followCurrentNode = true},
               parent)
{
    setObjectName(QStringLiteral("Car_S"));
}

void Car_S::setUpGrid()
{
    grid()->setCols(ColumnCount);
    grid()->setFormatString(QStringLiteral("序号|车牌号      |行驶证号  |车架号  |颜色  |车辆类型|车名    |车型    |车主姓名|"
                                           "车主电话    |驾驶人姓名|驾驶人电话|准驾车型|备注                 |ID"));
}

bool Car_S::initList(const CommandLine& options)
{
    // Without the option the card program stays as it was, and deleteRecord falls back to the
    // vehicle card's number.
    if (options.Exists(QStringLiteral("mxprogid")))
        setCardProgram(ValueConverter::ToLong(options.Item(QStringLiteral("mxprogid")).Value()));
    return true;
}

QTreeWidgetItem* Car_S::fillTree()
{
    // The root has the key k and an empty tag, which rowsStatement reads as no filter. Child keys
    // are k plus a name that is never empty, so none can collide with the root's.
    QTreeWidgetItem* root = treeView()->NodeAdd(QString(), cTreeView::tvwFirst, QStringLiteral("k"),
                                                QStringLiteral("车辆信息"), {}, {}, QString(), false, false, false, true);
    Recordset rs = database()->Command(VehicleData::carNamesSelect()).Recordset();
    if (!rs.isValid())
        return nullptr;
    for (; !rs.Eof(); rs.MoveNext()) {
        QString name = ValueConverter::ToText(rs.Fields(QStringLiteral("车名"))).trimmed();
        if (name.isEmpty())
            name = NoName;
        // A name listed twice (an empty and a missing name, or a name under two codes) is one node.
        if (treeView()->nodeByKey(QStringLiteral("k") + name))
            continue;
        // The last argument is the tag: the trimmed name without the k, ready to be bound as a
        // value.
        treeView()->NodeAdd(QStringLiteral("k"), cTreeView::tvwChild, QStringLiteral("k") + name, name, 1, 2, name);
    }
    return root;
}

QString Car_S::rowsStatement(QTreeWidgetItem* node, QVariantMap* values)
{
    const QString tag = ValueConverter::ToText(node->data(0, cTreeView::TagRole));
    // The condition 1=1 lets each case append its filter with "and". The root adds nothing, the
    // unnamed node matches null as well as empty names, and a node such as 货车 adds 车名=:name with
    // the name bound, so quotes in a name do no harm.
    QString sql = VehicleData::listRowSelect() + QStringLiteral(" where 1=1");
    if (tag == NoName) {
        sql += QStringLiteral(" and ") + database()->dialect().coalesce(QStringLiteral("车名"), QStringLiteral("''"))
               + QStringLiteral("=''");
    } else if (!tag.isEmpty()) {
        sql += QStringLiteral(" and 车名=:name");
        values->insert(QStringLiteral("name"), tag);
    }
    return sql + QStringLiteral(" order by 车牌号");
}

QString Car_S::storedTextColumn(int col) const
{
    // The vehicle's own text columns, and the owner's name and telephone (none without an owner).
    static const char* const columns[] = {"A.车牌号", "A.行驶证号", "A.车架号", "A.颜色", "A.车辆类型", "A.车名", "A.车型",
                                          "B.公司名称", "B.电话号码", "A.驾驶人姓名", "A.驾驶人电话", "A.驾驶人准驾车型", "A.备注"};
    // The array starts at the plate column and follows the captions in setUpGrid. Column 1 gives
    // COALESCE(A.车牌号,''), column 8 gives the owner's B.公司名称, and the row number (0) and the id
    // (14) fall outside and give an empty text.
    if (col < ColPlate || col >= ColPlate + int(std::size(columns)))
        return QString();
    return QStringLiteral("COALESCE(") + QString::fromUtf8(columns[col - ColPlate]) + QStringLiteral(",'')");
}

QString Car_S::rowStatement() const
{
    return VehicleData::listRowSelect() + QStringLiteral(" where A.ID=:id");
}

void Car_S::rowsLoaded(int firstRow, int)
{
    // The search starts in the plate column unless the user stands in another visible one; rows
    // read later as the list scrolls leave the column where the user put it.
    if (firstRow == grid()->FixedRows() && (grid()->Col() < ColPlate || grid()->ColHidden(grid()->Col())))
        grid()->setCol(ColPlate);
}

// Reads the stored name afresh, since an edit may have moved the vehicle to another node. With no
// current node the tag is empty, and the vehicle belongs to the list just as under the root.
bool Car_S::belongsToShownNode(qint64 id)
{
    SqlCommand name = database()->Command(QStringLiteral("select 车名 from pdmcar where ID=:id"));
    name.bind(QStringLiteral("id"), id);
    const QString make = ValueConverter::ToText(name.Scalar()).trimmed();
    QTreeWidgetItem* node = tree()->currentItem();
    const QString tag = node ? ValueConverter::ToText(node->data(0, cTreeView::TagRole)) : QString();
    return tag.isEmpty() || tag == make || (tag == NoName && make.isEmpty());
}

QVariant Car_S::rowProperty(const QString& idText) const
{
    return ValueConverter::ToLong(idText);
}

bool Car_S::deleteRecord(qint64 id, QStringList* done, QString* error)
{
    // The reminders are keyed by the card's program; a list without mxprogid still means the card.
    const int card = cardProgram() > 0 ? cardProgram() : ProgramNumber::VehicleCard;
    // The delete fills the error text itself; the prefix is put in front of it so that the
    // database's reason stays readable.
    if (!VehicleData::deleteVehicle(*database(), id, card, *error)) {
        *error = QStringLiteral("删除数据时出错：") + *error;
        return false;
    }
    *done << QStringLiteral("成功删除数据,车辆ID号=%1").arg(id);
    return true;
}

QString Car_S::rowName(int row) const
{
    return grid()->TextMatrix(row, ColPlate);
}

#include "moc_Car_S.cpp"
