/*
 * Shows the product categories as a tree and the products of the chosen branch as grid rows, and
 * carries out deletes and moves on them. initList reads the options and the code scheme, fillTree
 * builds the tree with that scheme, and rowsStatement turns a node into a query, setting
 * m_categoryId and m_kind on the way. Those two then steer the titles, GetID and the move dialog.
 * Deletes ask the user first, run through RecordDelete or ProductCategories, and touch the grid or
 * tree only after success. PostMessage decides which messages of other forms reach the base.
 */
#include "Cpml_S.h"

#include "AppInfo.h"
#include "CPMLData.h"
#include "CommandLine.h"
#include "Database.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "FrmCplb.h"
#include "LogLevel.h"
#include "MasterFormsClasses.h"
#include "MasterFormsTitle.h"
#include "ParameterCollection.h"
#include "ProductCategories.h"
#include "ProgramAttributes.h"
#include "RecordDelete.h"
#include "Recordset.h"
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "UserRights.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "cTreeView.h"
#include "frmSelCpLb.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>

MASTERFORMS_CLASS(Cpml_S);

namespace {

const QString ListTitle = QStringLiteral("产品目录");
// The tick is plain cell text: toggleTick writes it and changeCategory compares against it, so
// both must use this one constant.
const QString Tick = QStringLiteral("√");
const QString Ask = QStringLiteral("确认删除？");

// The grid's columns after the tick column, in grid order; the list and one product's row alike.
const QString RowColumns = QStringLiteral(
    "物品编码,助忆词,物品名称,规格,库存单位 as 计量单位,物品产地,条形码,产品类别,颜色,特性,尺寸,缺省货位 as 货位,"
    "物品说明,超储限额 as 最大允许库存量,短缺限额 as 最小允许库存量,参考批发价,参考进价,参考零售价,参考税额,"
    "B.最高采购价,B.最低销售价,B.建议备库量,保质期,主往来单位 as 主供应商,缺省部门 as 归属车间,采购提前期,A.产品ID"
    " from vtpdmcpml A left join PDMCPMLB B on A.产品ID=B.产品ID");

}  // namespace

// Builds the controls and wires the two dialogs, which are children of the list and are reused at
// each opening. Nothing is read from the database here; that waits for initList, fillTree and
// rowsStatement.
Cpml_S::Cpml_S(QWidget* parent)
    : ListForm({.listTitle = ListTitle, .libraryTitle = masterFormsTitle(), .idColumn = ColId,
                .idProperty = QStringLiteral("产品ID"), .inUseText = QString(), .master = MasterUse::Master::Product,
                .anySender = true},
               {.caption = QStringLiteral("*产品目录"), .captionGrowth = 3, .margins = QMargins(6, 6, 6, 6),
                .frameMargins = QMargins(4, 0, 0, 0), .splitterSizes = {220, 680}, .size = QSize(900, 560)},
               parent)
{
    setObjectName(QStringLiteral("Cpml_S"));
    m_chk = new QCheckBox(QStringLiteral("显示取消使用产品"), this);
    m_chk->setObjectName(QStringLiteral("chk(0)"));
    m_btn = new QPushButton(QStringLiteral("修改产品类别"), this);
    m_btn->setObjectName(QStringLiteral("btn"));
    searchBar()->addWidget(m_chk);
    searchBar()->addWidget(m_btn);
    connect(m_btn, &QPushButton::clicked, this, [this] { changeCategory(); });
    // Only a click in the tick column changes a tick; toggleTick itself drops rows that hold no
    // data.
    connect(grid(), &VSFlexGrid::Click, this, [this] {
        if (grid()->Col() == ColTick)
            toggleTick(grid()->Row());
    });
    enableGroupMenu(ProductCategories::RootKey);
    m_categoryDialog = new FrmCplb(this);
    // FrmCplb emits this after its save and before it closes. It passes on its opening mode, and
    // EditCategory there tells a changed node from a new one.
    connect(m_categoryDialog, &FrmCplb::ReturnData, this,
            [this](qint64 id, const QString& parentCode, const QString& code, const QString& name, int mode) {
                showReturnedGroup(id, parentCode, code, name, mode == FrmCplb::EditCategory);
            });
    connect(m_categoryDialog, &FrmCplb::Message, this, &Cpml_S::Message);
    connect(m_categoryDialog, &FrmCplb::ErrMessage, this, &Cpml_S::ErrMessage);
    m_changeDialog = new frmSelCpLb(this);
}

// The 28 titles stand in Column order: the tick column, then the 27 columns of RowColumns, with
// 产品ID last at ColId. A new column means changing the enum, this string, RowColumns and the column
// numbers in initList and applyKind together.
void Cpml_S::setUpGrid()
{
    grid()->setFixedCols(0);
    grid()->setCols(ColumnCount);
    grid()->setFormatString(QStringLiteral(
        "选择|配件编码|助忆词|配件名称|规格型号|单位|生产厂商|条形码|所属类别|颜色|特性|尺寸|货位号|备注|最大允许库存量|"
        "库存下限|单价|预设进价|零售价格|提成比例%|最高采购价|最低销售价|建议备库量|保质期|主供应商|归属车间|采购提前期|产品ID"));
    grid()->setAllowUserResizing(VSFlexGrid::ResizeColumns);
}

bool Cpml_S::initList(const CommandLine& options)
{
    // Left alignment goes to all columns first, because the two loops below override it: 0, 5 and
    // 19 are centred, 15, 17 and 18 go to the right.
    for (int col = 0; col < ColumnCount; ++col)
        grid()->setColAlignment(col, VSFlexGrid::AlignLeftCenter);
    for (int col : {0, 5, 19})
        grid()->setColAlignment(col, VSFlexGrid::AlignCenterCenter);
    for (int col : {15, 17, 18})
        grid()->setColAlignment(col, VSFlexGrid::AlignRightCenter);
    // Of these columns applyKind brings back only 19, for kind 5001. Column 27, the product id,
    // stays hidden but must be filled, as listedRow, FileDelete and changeCategory read the id
    // from its text.
    for (int col : {2, 7, 10, 11, 14, 16, 19, 20, 21, 22, 23, 24, 25, 26, 27})
        grid()->setColHidden(col, true);
    // Search fields are numbered one above their grid column, so ColCode (1) is field 2 and
    // ColName (3) is field 4.
    for (int field : {ColCode + 1, ColName + 1})
        if (SearchField* f = searchBox()->Binding()->Field(field))
            f->setChecked(true);
    // Without the option the card program is 0. The number serves more than opening the card:
    // changeCategory checks the edit right of this program, and deleteRecord passes it to the
    // delete steps.
    setCardProgram(options.Exists(QStringLiteral("mxprogid"))
                       ? ValueConverter::ToLong(options.Item(QStringLiteral("mxprogid")).Value())
                       : 0);
    // With 1, confirmBillsOfMaterials refuses a product that bills of materials use; with other
    // values the user decides.
    m_deleteSwitch = ValueConverter::ToLong(ProgramAttributes(*database(), progId()).text(QStringLiteral("删除判断")));
    // Replaces the empty scheme the object starts with. fillTree and deleteGroup work with it, so
    // it has to be set before the tree is filled.
    m_scheme = ProductCodeScheme(system());
    return true;
}

// Reads the categories by level and then by code, so that a parent comes before the categories
// under it. A failed read gives nullptr, while a table without rows gives the bare root.
QTreeWidgetItem* Cpml_S::fillTree()
{
    QTreeWidgetItem* root = treeView()->NodeAdd(QString(), cTreeView::tvwLast, ProductCategories::RootKey,
                                                QStringLiteral("产品类别"), {}, {}, {}, false, false, false, true);
    Recordset rs = database()->Command(QStringLiteral("select 类别ID,类别编码,类别名称 from pdmcplb order by 级次,类别编码")).Recordset();
    if (!rs.isValid())
        return nullptr;
    for (; !rs.Eof(); rs.MoveNext())
        ProductCategories::addNodes(*treeView(), m_scheme, ValueConverter::ToText(rs.Fields(1)).trimmed(),
                                    ValueConverter::ToText(rs.Fields(2)), rs.Fields(0));
    // No category counts as shown until rowsStatement runs for a node; GetID answers 1 meanwhile.
    m_categoryId = 0;
    return root;
}

// The root stands for no category and lists nothing: the list opens on the first category.
QTreeWidgetItem* Cpml_S::openingNode(QTreeWidgetItem* root)
{
    // Without categories the root itself is opened.
    return root->childCount() > 0 ? root->child(0) : root;
}

// Sets titles and visible columns from m_kind, which must be read before. The grid keeps its state
// from the category shown last, so each branch settles the same eight columns: 4, 5, 6, 9, 12, 15,
// 17 and 19.
void Cpml_S::applyKind()
{
    VSFlexGrid* g = grid();
    auto titles = [g](const char* code, const char* name, const char* spec, const char* price) {
        g->setTextMatrix(0, ColCode, QString::fromUtf8(code));
        g->setTextMatrix(0, ColName, QString::fromUtf8(name));
        if (spec)
            g->setTextMatrix(0, ColSpec, QString::fromUtf8(spec));
        g->setTextMatrix(0, ColPrice, QString::fromUtf8(price));
    };
    auto show = [g](std::initializer_list<int> columns, bool visible) {
        for (int col : columns)
            g->setColHidden(col, !visible);
    };
    if (m_kind == QLatin1String("5001")) {
        titles("项目编码", "项目名称", "工艺", "修理费");
        show({4, 19}, true);
        show({5, 6, 9, 12, 15, 17}, false);
    } else if (m_kind == QLatin1String("5301")) {
        // The specification gets no title here because its column 4 is hidden for this kind; the
        // other two branches set the title again when they show the column.
        titles("编码", "名称", nullptr, "费用");
        show({4, 5, 6, 9, 12, 15, 17, 19}, false);
    } else {
        // Kinds other than the two above land here, an empty one included.
        titles("配件编码", "配件名称", "规格型号", "零售价格");
        show({4, 5, 6, 9, 12, 15, 17}, true);
        show({19}, false);
    }
}

// Builds the query for a node and moves the list over to it at the same time: m_categoryId,
// m_kind, the titles and the search fields change here, before a row is loaded. The values map is
// handed to codeBelow for the bindings of its condition.
QString Cpml_S::rowsStatement(QTreeWidgetItem* node, QVariantMap* values)
{
    Database& db = *database();
    m_categoryId = ValueConverter::ToLong(node->data(0, cTreeView::TagRole));
    if (m_categoryId <= 0) {
        m_kind.clear();
        // The condition 1=0 gives no rows but keeps the full set of columns. The empty 选择 column
        // in front fills the tick column; without it the values would sit one column too far to
        // the left.
        return QStringLiteral("select '' as 选择,") + RowColumns + QStringLiteral(" where 1=0");
    }
    // The node carries the category's id, while the kind and the branch are looked up by code, so
    // the code is fetched first.
    const QString code = ValueConverter::ToText(db.Command(QStringLiteral("select 类别编码 from pdmcplb where 类别ID=:id"))
                                                    .bind(QStringLiteral("id"), m_categoryId)
                                                    .Scalar())
                             .trimmed();
    m_kind = ValueConverter::ToText(db.Command(QStringLiteral("select 对应科目编号 from pdmcplb where 类别编码=:code"))
                                        .bind(QStringLiteral("code"), code)
                                        .Scalar())
                 .trimmed();
    applyKind();
    // The search fields follow the titles of the kind.
    searchBox()->Binding()->RemoveAll();
    searchBox()->Binding()->Bind(grid());
    // RemoveAll dropped the ticks along with the old fields, so code and name are ticked again.
    for (int field : {ColCode + 1, ColName + 1})
        if (SearchField* f = searchBox()->Binding()->Field(field))
            f->setChecked(true);
    QString sql = QStringLiteral("select '' as 选择,") + RowColumns + QStringLiteral(" where 1=1");
    // The code of a subcategory begins with the code of its parent, so one condition on 类别编码
    // covers the category and the branch below it.
    if (!code.isEmpty())
        sql += QStringLiteral(" and ") + ProductCategories::codeBelow(db, QStringLiteral("类别编码"), code, *values);
    return sql + QStringLiteral(" order by 物品编码");
}

// Gives the database expression behind grid columns 1 to 7, and an empty string for the others.
// The array starts at ColCode, so column 3 takes entry 3 - 1 = 2 and becomes COALESCE(A.物品名称,''),
// where NULL counts as empty text. The entries must keep the order of RowColumns.
QString Cpml_S::storedTextColumn(int col) const
{
    static const char* const columns[] = {"A.物品编码", "A.助忆词", "A.物品名称", "A.规格", "A.库存单位", "A.物品产地", "A.条形码"};
    if (col < ColCode || col >= ColCode + int(std::size(columns)))
        return QString();
    return QStringLiteral("COALESCE(") + QString::fromUtf8(columns[col - ColCode]) + QStringLiteral(",'')");
}

// Fetches one product by id. Unlike the list query it has no 选择 column in front, so its first
// value belongs to grid column 1, not 0.
QString Cpml_S::rowStatement() const
{
    return QStringLiteral("select ") + RowColumns + QStringLiteral(" where A.产品ID=:id");
}

void Cpml_S::rowsLoaded(int firstRow, int lastRow)
{
    // The base numbers its rows in the first column, which here holds the ticks.
    for (int row = firstRow; row <= lastRow; ++row)
        grid()->setTextMatrix(row, ColTick, QString());
}

// The tick lives in the cell's text alone, with no second list to keep in step. That is why
// blanking the column in rowsLoaded is enough to clear the ticks.
void Cpml_S::toggleTick(int row)
{
    if (!isDataRow(row))
        return;
    grid()->setTextMatrix(row, ColTick, grid()->TextMatrix(row, ColTick) == Tick ? QString() : Tick);
}

// The product's category is read from the table, since the grid has no column for the category id.
// Without a current node the answer is false.
bool Cpml_S::belongsToShownNode(qint64 id)
{
    const qint64 category = ValueConverter::ToLong(database()
                                                       ->Command(QStringLiteral("select 产品类别ID from pdmcpml where 产品ID=:id"))
                                                       .bind(QStringLiteral("id"), id)
                                                       .Scalar());
    QTreeWidgetItem* node = tree()->currentItem();
    return node && category == ValueConverter::ToLong(node->data(0, cTreeView::TagRole));
}

// A product card of any program speaks for the products. Other cards and the documents send the
// same message numbers with ids of their own records: a row is added only for a product not listed
// yet and removed only once the product is gone, so that their messages leave the rows as they are.
int Cpml_S::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    // Both filters need a system and an id above 0; otherwise the message goes to the base as it
    // came.
    const qint64 id = ValueConverter::ToId(wParam);
    if (system() && id > 0) {
        if (wMsg == FormMessageDocument && listedRow(id) >= 0)
            return 0;
        // The product is looked for only when its row is listed: a record of another program
        // whose id no row holds leaves the list alone without a read.
        if (wMsg == FormMessageRecordDeleted && listedRow(id) >= 0 && productExists(id))
            return 0;
    }
    // Counted before the base runs, because a grown row count is the sign that the message added a
    // row. The tick is then cleared in the current row.
    const int rows = grid()->Rows();
    const int result = ListForm::PostMessage(hWnd, wMsg, wParam, lParam);
    // An added row is no ticked row.
    if (wMsg == FormMessageDocument && grid()->Rows() > rows && isDataRow(grid()->Row()))
        grid()->setTextMatrix(grid()->Row(), ColTick, QString());
    return result;
}

// Compares ids as text, so the cell must hold the plain decimal number that QString::number
// writes. The search starts below the title rows, and -1 means not listed.
int Cpml_S::listedRow(qint64 id) const
{
    const QString text = QString::number(id);
    for (int row = grid()->FixedRows(); row < grid()->Rows(); ++row) {
        if (grid()->TextMatrix(row, ColId) == text)
            return row;
    }
    return -1;
}

// Counts the product's rows in pdmcpml and gives the connection back before it returns.
bool Cpml_S::productExists(qint64 id) const
{
    Database* db = database();
    const bool exists = db
                        && ValueConverter::ToLong(db->Command(QStringLiteral("select count(*) from pdmcpml where 产品ID=:id"))
                                                      .bind(QStringLiteral("id"), id)
                                                      .Scalar())
                               > 0;
    if (db)
        db->ReleaseConnection();
    return exists;
}

// Hands the current category to the card as cplbID. Without a current node the parameter is left
// out, not sent as 0.
void Cpml_S::addCardParameters(ParameterCollection* parameters, int)
{
    if (const QTreeWidgetItem* node = tree()->currentItem())
        parameters->Add(QStringLiteral("cplbID"), ValueConverter::ToLong(node->data(0, cTreeView::TagRole)));
}

// A double click outside the data rows sends id 0 instead of a product. The parameters live on
// this stack frame and travel as a pointer, so a receiver must be connected directly and must not
// keep the pointer after its slot returns.
void Cpml_S::rowDoubleClicked()
{
    const int row = grid()->Row();
    ParameterCollection parameters;
    addCardParameters(&parameters, row);
    parameters.Add(QStringLiteral("lProgID"), progId());
    emit Detaile(cardProgram(), isDataRow(row) ? ValueConverter::ToLong(grid()->TextMatrix(row, ColId)) : 0, &parameters);
}

// PrintSetup leads here as well, so both commands show the same notice and report false.
bool Cpml_S::DoPrint(bool)
{
    emit Message(QStringLiteral("暂无打印功能!"));
    return false;
}

QString Cpml_S::rowName(int row) const
{
    return grid()->TextMatrix(row, ColCode) + QLatin1Char(' ') + grid()->TextMatrix(row, ColName);
}

// Empty when there is no system or application info; the log text of a forced delete then ends
// after its colon.
QString Cpml_S::userName() const
{
    return system() && system()->AppInfo() ? system()->AppInfo()->UserName() : QString();
}

// Asks before a product that bills of materials build or use is deleted, or refuses it when the
// delete switch is 1.
bool Cpml_S::confirmBillsOfMaterials(qint64 id)
{
    Database& db = *database();
    // A count that fails counts as no use, as an empty count would.
    auto used = [&](CPMLData::Use use) {
        bool found = false;
        QString error;
        return CPMLData::productUsed(db, id, use, &found, &error) && found;
    };
    // Asks the question and, on Yes, logs that this user forced the delete. False means the user
    // declined, and that ends the whole delete.
    auto forced = [&](const QString& question, const QString& notice) {
        if (DialogService::MsgBox(question + QStringLiteral("\n\n确认删除此记录？"), DialogService::Question | DialogService::YesNo, Ask)
            != DialogService::Yes)
            return false;
        emit ErrMessage(notice + userName(), LogLevelInformation, masterFormsTitle());
        return true;
    };
    // There are two separate tests: a bill of materials of the product's own here, and its use as
    // a part in other products further down. A product with both is asked about twice, and one No
    // is enough to stop.
    if (used(CPMLData::InBillOfMaterials)) {
        if (m_deleteSwitch == 1) {
            DialogService::MsgBox(QStringLiteral("在物料清单（BOM）的组成中，已经有该产品的BOM结构，请先删除物料清单（BOM）！"),
                                  DialogService::Exclamation, QStringLiteral("提示："));
            return false;
        }
        if (!forced(QStringLiteral("在物料清单（BOM）的组成中，已经有该产品的BOM结构，删除后可能引起错误！"),
                    QStringLiteral("物料清单中，已经有产品物料清单，但被强制删除,用户名：")))
            return false;
    }
    if (used(CPMLData::PartOfBillOfMaterials)) {
        if (m_deleteSwitch == 1) {
            DialogService::MsgBox(QStringLiteral("在物料清单（BOM）的组成中，已经有产品使用了该物料，请先删除物料清单（BOM）！"),
                                  DialogService::Exclamation, QStringLiteral("提示："));
            return false;
        }
        QString users = QStringLiteral("使用产品：\n");
        // distinct keeps a product from being named more than once when it has several bills or
        // lists the part on several lines.
        Recordset rs = db.Command(QStringLiteral("select distinct C.物品编码,C.物品名称 from PdmBommx A inner join pdmbom B on A.bomID=B.BomID"
                                                 " inner join pdmcpml C on B.产品ID=C.产品ID where A.配件ID=:id order by C.物品编码"))
                           .bind(QStringLiteral("id"), id)
                           .Recordset();
        // A failed query only leaves the names out; the question is asked all the same.
        for (; rs.isValid() && !rs.Eof(); rs.MoveNext())
            users += QStringLiteral("    ") + ValueConverter::ToText(rs.Fields(0)) + QLatin1Char(' ')
                     + ValueConverter::ToText(rs.Fields(1)) + QLatin1Char('\n');
        users.chop(1);  // the list's last line break is one of the two before the question
        if (!forced(QStringLiteral("在物料清单（BOM）的组成中，已经有产品使用了该物料，删除后可能引起BOM混乱！\n\n") + users,
                    QStringLiteral("物料清单中，已经有产品使用了该物料，但被强制删除,用户名：")))
            return false;
    }
    return true;
}

// Runs as the callback of RecordDelete::run. It collects its notices in done instead of emitting
// them, because a later step can still fail after an earlier one succeeded.
bool Cpml_S::deleteRecord(qint64 id, QStringList* done, QString* error)
{
    Database& db = *database();
    struct Step
    {
        CPMLData::DeleteStep step;
        QString notice;
        QString separator;
    };
    const QString idText = QString::number(id);
    // The records that belong to the product go first and the product itself last, so that none is
    // left pointing at a missing product. For product 12 with one row deleted, the last notice
    // reads 成功删除数据,产品ID号=12 记录数=1.
    const QList<Step> steps = {
        {CPMLData::DeletePrices, QStringLiteral("成功删除往来单价数据,产品ID号=") + idText, QStringLiteral("记录数：")},
        {CPMLData::DeleteAttachments, QStringLiteral("成功删除数据的附属图片,产品ID号=") + idText, QStringLiteral("记录数：")},
        {CPMLData::DeleteExtras, QStringLiteral("成功删除数据附表(PDMCPMLB,产品ID号=") + idText, QStringLiteral(" 记录数=")},
        {CPMLData::DeleteProduct, QStringLiteral("成功删除数据,产品ID号=") + idText, QStringLiteral(" 记录数=")},
    };
    for (const Step& step : steps) {
        const qint64 rows = CPMLData::deleteStep(db, step.step, id, cardProgram());
        // A negative count means the step failed, and the remaining steps are not run. A count of
        // 0 is a success, as a product may have no prices or pictures.
        if (rows < 0) {
            *error = (step.step == CPMLData::DeletePrices ? QStringLiteral("删除往来单价数据时出错：")
                                                          : QStringLiteral("删除数据时出错："))
                     + db.Errors().Description();
            return false;
        }
        *done << step.notice + step.separator + QString::number(rows);
    }
    return true;
}

// Goes from the plain refusals to the real delete: a data row, mayDelete, the bills of materials,
// the final question, then RecordDelete::run. A refusal, a failure or a No returns false and
// leaves the grid row in place.
bool Cpml_S::FileDelete()
{
    Database* db = database();
    if (!db)
        return false;
    const int row = grid()->Row();
    if (!isDataRow(row)) {
        DialogService::MsgBox(QStringLiteral("记录不存在，不能删除！"), DialogService::Information, QStringLiteral("提示："));
        return false;
    }
    const qint64 id = ValueConverter::ToLong(grid()->TextMatrix(row, ColId));
    // A product that documents or journals use is refused before the bills of materials are
    // asked about, and again under its lock once the user has agreed.
    if (!mayDelete(*db, id))
        return false;
    if (!confirmBillsOfMaterials(id))
        return false;
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + rowName(row), DialogService::Question | DialogService::YesNo,
                              masterFormsTitle())
        != DialogService::Yes)
        return false;
    const RecordDelete outcome = RecordDelete::run(
        *db, id, deleteTests(), [this](qint64 product, QStringList* done, QString* why) { return deleteRecord(product, done, why); });
    db->ReleaseConnection();
    if (!outcome.deleted) {
        // An outcome at notice level is put before the user in a box; other levels go out through
        // ErrMessage.
        if (outcome.level == LogLevelNotice)
            DialogService::MsgBox(outcome.error, DialogService::Information, QStringLiteral("提示:"));
        else
            emit ErrMessage(outcome.error, outcome.level, ListTitle);
        return false;
    }
    // Told only once the product is really gone.
    const QStringList& done = outcome.done;
    for (const QString& text : std::as_const(done))
        emit ErrMessage(text, LogLevelInformation, masterFormsTitle());
    // The row is taken out without a reload, so the ticks on the other rows stay.
    grid()->RemoveItem(row);
    showCount();
    return true;
}

// --- categories ---------------------------------------------------------------------------------

bool Cpml_S::openGroupDialog(GroupWork work, const QString& code, qint64 id)
{
    // Translates the list's kind of work into FrmCplb's opening mode; whatever is neither
    // AddBeside nor AddBelow opens as an edit. Ux_Init returns only when the dialog has closed,
    // and a saved category has come back through ReturnData by then.
    const int mode = work == GroupWork::AddBeside  ? FrmCplb::AddBeside
                     : work == GroupWork::AddBelow ? FrmCplb::AddBelow
                                                   : FrmCplb::EditCategory;
    return m_categoryDialog->Ux_Init(system(), progId(), code, mode, id);
}

// The refusals of a category's delete: true when the check refused it and the user was told.
bool Cpml_S::refuseCategoryDelete(ProductCategories::DeleteCheck check)
{
    using Check = ProductCategories::DeleteCheck;
    // Holds the three answers that end a delete with a message. MoveToParent, Failed and Allowed
    // are absent because deleteGroup deals with them in its switch.
    static const RefusalText<Check> refusals[] = {
        {Check::SystemCategory, "不能删除系统设定的产品类别!", DialogService::Information, "提示："},
        {Check::HasChildren, "该产品类别有下级产品类别,不能删除!", DialogService::Information, "提示："},
        {Check::InUse, "不能删除已经启用的产品类别,该类别下有物品编码存在!", DialogService::Exclamation, "操作提示"},
    };
    return tellRefusal(check, refusals);
}

// Checks, asks, then deletes. The first check's answer goes to deleteCategory as asked and is
// compared with changed afterwards, since the user's consent holds only for the state that was
// asked about.
void Cpml_S::deleteGroup()
{
    QTreeWidgetItem* node = tree()->currentItem();
    if (!node)
        return;
    Database& db = *database();
    const qint64 id = ValueConverter::ToLong(node->data(0, cTreeView::TagRole));
    const QString code = selectedGroupCode();
    QString error;
    const ProductCategories::DeleteCheck asked = ProductCategories::deleteCheck(db, m_scheme, id, code, &error);
    if (refuseCategoryDelete(asked))
        return;
    switch (asked) {
    case ProductCategories::DeleteCheck::SystemCategory:
    case ProductCategories::DeleteCheck::HasChildren:
    case ProductCategories::DeleteCheck::InUse:
        return;
    // This consent comes on top of the general question below, so a category whose products move
    // up takes two Yes answers.
    case ProductCategories::DeleteCheck::MoveToParent:
        if (DialogService::MsgBox(QStringLiteral("该产品类别已启用,删除后将该产品类别下的产品将放到上级产品类别下,是否继续?"),
                                  DialogService::Exclamation | DialogService::YesNo, QStringLiteral("操作提示"))
            != DialogService::Yes)
            return;
        break;
    case ProductCategories::DeleteCheck::Failed:
        emit ErrMessage(QStringLiteral("iscandelete出错，原因：") + RecordDelete::failedText(db.Errors(), error), LogLevelError,
                        ListTitle);
        return;
    case ProductCategories::DeleteCheck::Allowed:
        break;
    }
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + node->text(0), DialogService::Question | DialogService::YesNo,
                              QStringLiteral("提示:"))
        != DialogService::Yes)
        return;
    QStringList done;
    bool parentStep = false;
    ProductCategories::DeleteCheck changed = asked;
    // parentStep tells which stage failed, so that the message below can name the parent code
    // whose update went wrong.
    const bool deleted =
        ProductCategories::deleteCategory(db, m_scheme, id, code, asked, &done, &error, &parentStep, &changed);
    db.ReleaseConnection();
    if (changed != asked) {
        // Products that came into a category the user agreed to delete as an empty one keep it.
        refuseCategoryDelete(changed == ProductCategories::DeleteCheck::MoveToParent ? ProductCategories::DeleteCheck::InUse
                                                                                      : changed);
        return;
    }
    if (!deleted) {
        emit ErrMessage(parentStep ? QStringLiteral("更新上级编码为明细级时出错，编号：") + m_scheme.ParentCode(code)
                                         + QStringLiteral(",原因：") + error
                                   : QStringLiteral("删除数据时出错：") + error,
                        LogLevelError, ListTitle);
        return;
    }
    for (const QString& text : std::as_const(done))
        emit ErrMessage(text, LogLevelInformation, ListTitle);
    // The tree changes last, so a failure above leaves the node in place.
    treeView()->NodeDelete(node, true);
    treeView()->ReSelectItem();
}

void Cpml_S::changeCategory()
{
    if (!system())
        return;
    // The ids are collected before the dialog opens, so what is moved does not depend on later
    // changes in the grid.
    QList<qint64> ticked;
    for (int row = grid()->FixedRows(); row < grid()->Rows(); ++row) {
        if (grid()->TextMatrix(row, ColTick) == Tick)
            ticked << ValueConverter::ToLong(grid()->TextMatrix(row, ColId));
    }
    if (ticked.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("请选择要更换产品类别的产品!"), DialogService::Information, QStringLiteral("操作提示"));
        return;
    }
    // Moving a product changes the product, so it takes the card's right to edit products.
    if (!system()->Rights(cardProgram()).CanEdit()) {
        DialogService::MsgBox(QStringLiteral("没有修改产品的权限！"), DialogService::Information, QStringLiteral("操作提示"));
        return;
    }
    // The dialog gets the kind of the shown category. Its answer is fetched with GetLb after it
    // has closed, and without a confirmation and a category id above 0 nothing is moved.
    m_changeDialog->Ux_Init(system(), m_kind);
    DialogService::showModal(m_changeDialog, this);
    bool confirmed = false;
    qint64 category = 0;
    m_changeDialog->GetLb(&confirmed, &category);
    if (!confirmed || category <= 0)
        return;
    Database& db = *database();
    QString error;
    // The ticked products go in one call, so there is one result and one message for the whole
    // move.
    const bool moved = ProductCategories::moveProducts(db, ticked, category, &error);
    db.ReleaseConnection();
    if (!moved) {
        DialogService::MsgBox(error, DialogService::OKOnly, QString());
        return;
    }
    DialogService::MsgBox(QStringLiteral("修改产品类别成功!"), DialogService::Information, QStringLiteral("操作提示"));
    // Loading the rows anew drops products that left the branch and clears the ticks.
    if (QTreeWidgetItem* node = loadedNode())
        loadRows(node);
}

#include "moc_Cpml_S.cpp"
