/*
 * Lists tool document lines, one row each, under filters that loadRows turns into one
 * parameterised query. The chosen operation types live in m_ids and m_names; setTypes is the one
 * place that changes them, whether they come from the chooser, the saved form status or loadRows,
 * which fills in all types when none are chosen. initReport creates the chooser and reads the
 * amount right, so chooseTypes, DoGetFormStatus and loadRows depend on it having run. The program
 * and document ids in each row let openRow lead back to the document.
 */
#include "RPT_EQ_List.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

#include "ColumnText.h"
#include "Database.h"
#include "Dialect.h"
#include "EquipFormsClasses.h"
#include "FrmSelCzLX.h"
#include "LayoutFile.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "UserRights.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

EQUIPFORMS_CLASS(RPT_EQ_List);

namespace {

const char* const ListHeadings[] = {"操作日期", "单据编号", "单据性质", "仓库名称", "部门名称", "备注", "物品编码", "物品名称",
                                    "规格", "单位", "数量", "单价", "金额", "摘要", "说明", "经手人", "会计期间", "状态",
                                    "制单人", "制单日期", "审核人", "审核日期", "单据ID", "操作ID", "产品ID"};

// Whole numbers of a stored list ("320020,320021"); anything else in it names no program.
QList<int> programIdsOf(const QString& text)
{
    // Blanks around a number are allowed; empty parts, words, zero and negatives are dropped.
    // "320020, x,-3,,320021" gives 320020 and 320021.
    QList<int> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok && id > 0)
            ids.append(id);
    }
    return ids;
}

QString dateText(const QVariant& value)
{
    const QDate day = ValueConverter::toDateTime(value).date();
    return day.isValid() && day > QDate(1900, 1, 1) ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

RPT_EQ_List::RPT_EQ_List(QWidget* parent)
    : ToolReport(QStringLiteral("RPT_EQ_List"), QStringLiteral("工具出入流水帐"),
                 {{BoxEmployee, "  员  工", Filter::Employee},
                  {BoxDepartment, "部门名称", Filter::Department},
                  {BoxStart, "起始日期", Filter::Date},
                  {BoxEnd, "结束日期", Filter::Date},
                  {BoxProduct, "物品信息", Filter::Product},
                  {BoxCategory, "产品类别", Filter::Category}},
                 parent)
{
    auto* row = new QHBoxLayout;
    m_unchecked = new QCheckBox(QStringLiteral("包含未审核记录"), this);
    m_unchecked->setObjectName(QStringLiteral("Chk"));
    m_choose = new QPushButton(QStringLiteral("操作类型"), this);
    m_choose->setObjectName(QStringLiteral("btn"));
    m_types = new QLabel(QStringLiteral("*"), this);
    m_types->setObjectName(QStringLiteral("lblprogid"));
    row->addWidget(m_unchecked);
    row->addWidget(m_choose);
    row->addWidget(m_types, 1);
    frameLayout()->insertLayout(2, row);
    connect(m_choose, &QPushButton::clicked, this, [this] { chooseTypes(); });
    leavePrintingToTheHost();
}

RPT_EQ_List::~RPT_EQ_List() = default;

bool RPT_EQ_List::initReport()
{
    QStringList headings;
    // Each heading is padded to the width its column starts with (a Chinese character counts two).
    static const int widths[] = {12, 20, 10, 10, 10, 12, 12, 16, 12, 6, 8, 8, 10, 14, 12, 8, 10, 6, 8, 12, 8, 12, 0, 0, 0};
    // ListHeadings, widths and the Column enum run in step, 25 entries each, so a new column goes
    // into all three and into the select list of loadRows. The padding for 操作日期 is 12 - 4 * 2 = 4
    // blanks; a width of 0 adds none.
    for (int i = 0; i < int(std::size(ListHeadings)); ++i) {
        const QString heading = QString::fromUtf8(ListHeadings[i]);
        headings << heading + QString(qMax(0, widths[i] - int(heading.size()) * 2), QLatin1Char(' '));
    }
    setUpGrid(headings.join(QLatin1Char('|')), {ColDocument, ColProgram, ColProduct}, {ColQuantity, ColPrice, ColAmount});
    grid()->setToolTipText(QStringLiteral("提示：双击进入原始单据查询"));
    // Decided once here and applied in three places: the columns are hidden now, hidden again in
    // DoGetFormStatus, and their cells left blank in loadRows.
    m_amountsVisible = system()->Rights(progId()).CanSeeAmount();
    if (!m_amountsVisible) {
        grid()->setColHidden(ColPrice, true);
        grid()->setColHidden(ColAmount, true);
    }
    m_chooser = new FrmSelCzLX(this);
    connect(m_chooser, &FrmSelCzLX::ReTurnCzID, this, &RPT_EQ_List::setTypes);
    connect(m_chooser, &FrmSelCzLX::Message, this, &RPT_EQ_List::Message);
    connect(m_chooser, &FrmSelCzLX::ErrMessage, this, &RPT_EQ_List::ErrMessage);
    return true;
}

void RPT_EQ_List::clearReport()
{
    // The chooser has the report as parent but goes here already; the null pointer then keeps
    // chooseTypes from using it until initReport makes a new one.
    delete m_chooser;
    m_chooser = nullptr;
}

void RPT_EQ_List::chooseTypes()
{
    // The chooser starts from the current choice and answers through ReTurnCzID, which is
    // connected to setTypes, so nothing is read back here. The false matches the call in loadRows:
    // both cover the same set of types.
    if (m_chooser && system())
        m_chooser->ux_init(system(), m_ids, false);
}

void RPT_EQ_List::setTypes(const QList<int>& ids, const QString& names)
{
    // The label may be shortened to 40, but m_names keeps the full text, which is what
    // DoSaveFormStatus writes.
    m_ids = ids;
    m_names = names;
    // Cut between whole characters: a type's name may hold one outside the basic plane.
    m_types->setText(ColumnText::length(names) > 40 ? ColumnText::fitted(names, 40) + QStringLiteral("...") : names);
}

void RPT_EQ_List::DoGetFormStatus(const QString& psFile)
{
    ToolReport::DoGetFormStatus(psFile);
    // The stored list is read back as whole numbers only: it is data, never part of a statement.
    setTypes(programIdsOf(ReadSetting(psFile, QStringLiteral("Other"), QStringLiteral("CzID"))),
             ReadSetting(psFile, QStringLiteral("Other"), QStringLiteral("CzName")));
    // Repeated after the base call so that a column layout it restores cannot bring the hidden
    // amounts back.
    if (!m_amountsVisible) {
        grid()->setColHidden(ColPrice, true);
        grid()->setColHidden(ColAmount, true);
    }
}

void RPT_EQ_List::DoSaveFormStatus(const QString& psFile)
{
    ToolReport::DoSaveFormStatus(psFile);
    QStringList ids;
    for (int id : std::as_const(m_ids))
        ids << QString::number(id);
    WriteSetting(psFile, QStringLiteral("Other"), QStringLiteral("CzID"), ids.join(QLatin1Char(',')));
    WriteSetting(psFile, QStringLiteral("Other"), QStringLiteral("CzName"), m_names);
}

bool RPT_EQ_List::loadRows(Database* db, QString* error)
{
    // No types chosen counts as all of them, as the chooser shows them ticked: a new journal lists
    // every tool document program's lines from its first refresh.
    if (m_ids.isEmpty()) {
        const Recordset types = FrmSelCzLX::operationTypes(*db, false);
        if (!types.isValid()) {
            *error = db->Errors().Description();
            return false;
        }
        QList<int> ids;
        QStringList names;
        for (int i = 0; i < types.RecordCount(); ++i) {
            ids.append(int(ValueConverter::ToId(types.value(i, 1))));
            names.append(ValueConverter::ToText(types.value(i, 2)).trimmed());
        }
        // The filled-in types stay chosen: the label shows them, later refreshes reuse them and
        // DoSaveFormStatus writes them as if picked by hand.
        setTypes(ids, names.join(QLatin1Char(',')));
    }
    // Each filter adds its condition and its value together, so every placeholder bound later
    // appears in the statement. For department, employee and tool the text decides whether the
    // filter applies and the id is what gets compared.
    QStringList conditions;
    QVariantMap values;
    if (!boxText(BoxDepartment).isEmpty()) {
        conditions << QStringLiteral("eqdj.部门ID=:bm");
        values.insert(QStringLiteral(":bm"), boxId(BoxDepartment));
    }
    if (!boxText(BoxEmployee).isEmpty()) {
        conditions << QStringLiteral("eqdjmx.员工ID=:gy");
        values.insert(QStringLiteral(":gy"), boxId(BoxEmployee));
    }
    if (boxDate(BoxStart).isValid()) {
        conditions << QStringLiteral("eqdj.操作日期>=:start");
        values.insert(QStringLiteral(":start"), QDateTime(boxDate(BoxStart), QTime(0, 0)));
    }
    if (boxDate(BoxEnd).isValid()) {
        conditions << QStringLiteral("eqdj.操作日期<=:end");
        values.insert(QStringLiteral(":end"), QDateTime(boxDate(BoxEnd), QTime(23, 59, 59)));
    }
    if (!boxText(BoxProduct).isEmpty()) {
        conditions << QStringLiteral("eqdjmx.产品ID=:cp");
        values.insert(QStringLiteral(":cp"), boxId(BoxProduct));
    }
    if (!boxText(BoxCategory).isEmpty()) {
        // The category and every category below it; a name no category bears matches nothing.
        const QString code = ValueConverter::ToText(db->Command(QStringLiteral("SELECT 类别编码 FROM pdmcplb WHERE 类别名称=:name"))
                                                        .bind(QStringLiteral(":name"), boxText(BoxCategory))
                                                        .Scalar());
        if (code.isEmpty()) {
            conditions << QStringLiteral("1=0");
        } else {
            // A code of 01 becomes the pattern 01%, which finds 01 itself and 0102 below it.
            // Wildcards inside the code are escaped, and likeEscape adds the matching clause to
            // the statement, so the two belong together.
            conditions << QStringLiteral("eqdjmx.产品ID IN (SELECT 产品ID FROM pdmcpml WHERE 产品类别ID IN (SELECT 类别ID FROM pdmcplb "
                                         "WHERE 类别编码 LIKE :lb%1))")
                              .arg(db->dialect().likeEscape());
            values.insert(QStringLiteral(":lb"), Dialect::escapeLike(code) + QLatin1Char('%'));
        }
    }
    // Unless the box is ticked, only documents with smark '02' count, the audited ones.
    if (!m_unchecked->isChecked())
        conditions << QStringLiteral("eqdj.smark='02'");
    // Still empty when no operation types exist at all. IN () is not valid standard SQL, so a
    // condition on -1 stands in for it. One of the two branches always adds a condition, which
    // keeps the WHERE clause from being empty.
    if (m_ids.isEmpty()) {
        conditions << QStringLiteral("eqdj.progID=-1");
    } else {
        QStringList names;
        for (int i = 0; i < m_ids.size(); ++i) {
            names << QStringLiteral(":cz%1").arg(i);
            values.insert(names.last(), m_ids.at(i));
        }
        conditions << QStringLiteral("eqdj.progID IN (%1)").arg(names.join(QLatin1Char(',')));
    }
    // Lines lacking a matching tool, program, department or employee stay in the list through the
    // left joins, while a document without lines has no row. The line id comes last in the sort,
    // so lines that tie on date, number and tool code keep a fixed order.
    SqlCommand read = db->Command(
        QStringLiteral("SELECT eqdj.操作日期,eqdj.单据编号,eqdj.性质,pdmgy.姓名,pdmbm.部门名称,eqdj.备注,pdmcpml.物品编码,eqdjmx.名称,"
                       "eqdjmx.规格,pdmcpml.库存单位,eqdjmx.数量,eqdjmx.单价,eqdjmx.金额,xt_objects.progName,eqdjmx.备注 AS 说明,"
                       "eqdj.本方经手人,eqdj.会计期间,eqdj.系统,eqdj.仓库填单,eqdj.填单日期,eqdj.仓库审核,eqdj.审核日期,eqdj.单据ID,"
                       "eqdj.progID,eqdjmx.产品ID FROM ((((eqdj INNER JOIN eqdjmx ON eqdj.单据ID=eqdjmx.单据ID) LEFT JOIN pdmcpml ON "
                       "eqdjmx.产品ID=pdmcpml.产品ID) LEFT JOIN xt_objects ON eqdj.progID=xt_objects.ProgID) LEFT JOIN pdmbm ON "
                       "eqdj.部门ID=pdmbm.部门ID) LEFT JOIN pdmgy ON eqdjmx.员工ID=pdmgy.雇员ID WHERE %1 ORDER BY eqdj.操作日期,"
                       "eqdj.单据编号,pdmcpml.物品编码,eqdjmx.单据明细ID")
            .arg(conditions.join(QStringLiteral(" AND "))));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        read.bind(it.key(), it.value());
    const Recordset rs = read.Recordset();
    if (!rs.isValid() || !db->Errors().isEmpty()) {
        *error = db->Errors().Description();
        return false;
    }
    VSFlexGrid* g = grid();
    const int first = g->FixedRows();
    g->setRows(first + rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        // Works by plain index because the select list has the order of the Column enum.
        for (int col = 0; col < ColCount; ++col) {
            const QVariant value = rs.value(i, col);
            QString shown;
            if (col == ColDate || col == ColMakeDate || col == ColAuditDate)
                shown = dateText(value);
            else if (col == ColQuantity)
                shown = quantityText(value);
            else if (col == ColPrice || col == ColAmount)
                shown = m_amountsVisible ? Money::fromVariant(value).text(2) : QString();
            else
                shown = ValueConverter::ToText(value);
            g->setTextMatrix(first + i, col, shown);
        }
    }
    return true;
}

void RPT_EQ_List::openRow(int row)
{
    const qint64 document = ValueConverter::ToId(grid()->TextMatrix(row, ColDocument));
    const qint64 program = ValueConverter::ToId(grid()->TextMatrix(row, ColProgram));
    // Both ids are needed: one names the program to open, the other the document in it.
    if (document > 0 && program > 0)
        emit Detaile(int(program), int(document), nullptr);
}

QString RPT_EQ_List::printSubtitle() const
{
    QString subtitle;
    if (!boxText(BoxEmployee).isEmpty())
        subtitle += QStringLiteral("仓库名称：") + boxText(BoxEmployee);
    subtitle += periodSubtitle(boxText(BoxStart), boxText(BoxEnd));
    if (!boxText(BoxDepartment).isEmpty())
        subtitle += QStringLiteral("\t部门名称：") + boxText(BoxDepartment);
    // The line break comes only after some text, so the subtitle does not start with an empty
    // line.
    if (!subtitle.isEmpty())
        subtitle += QLatin1Char('\r');
    if (!boxText(BoxProduct).isEmpty())
        subtitle += QStringLiteral("\t产品名称：") + boxText(BoxProduct);
    return subtitle;
}

#include "moc_RPT_EQ_List.cpp"
