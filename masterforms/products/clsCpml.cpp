/*
 * Holds one product's catalogue values and keeps them readable by property name. fillFrom walks
 * tables that pair each setter with a view column and converts the field to the setter's type.
 * Five texts live twice, in m_v and as dynamic properties: letText stores and publishes a C++
 * write, while event catches a write by name and sends it through the same letText. The
 * m_publishing flag keeps the record's own publishing from coming back as such a write.
 */
#include "clsCpml.h"

#include <QEvent>
#include <QScopedValueRollback>

#include "Recordset.h"
#include "ValueConverter.h"
#include "colCpml.h"

namespace {

// Which column of vtpdmcpml each catalogue value comes from, by the value's type.
template <class Let>
struct CpmlColumn
{
    Let let;
    const char* column;
};

// Getter and setter share a name, so the member-pointer type of each table is what picks the
// setter overload.
const CpmlColumn<void (clsCpml::*)(bool)> BoolColumns[] = {
    {&clsCpml::b是否多计量单位, "是否多计量单位"},
    {&clsCpml::b是否使用, "是否使用"},
    {&clsCpml::b是否需质检, "是否需质检"},
    {&clsCpml::b是否可销售, "是否可销售"},
    {&clsCpml::b是否需单件管理, "是否需单件管理"},
    {&clsCpml::b是否需批次管理, "是否需批次管理"},
    {&clsCpml::b是否需跟踪订单, "是否需跟踪订单"},
    {&clsCpml::b是否需保质期管理, "是否需保质期管理"},
};

const CpmlColumn<void (clsCpml::*)(double)> DoubleColumns[] = {
    {&clsCpml::d短缺限额, "短缺限额"},
    {&clsCpml::d超储限额, "超储限额"},
    {&clsCpml::d毛重, "毛重"},
    {&clsCpml::d净重, "净重"},
    {&clsCpml::d采购提前期, "采购提前期"},
    {&clsCpml::d再订货点, "再订货点"},
    {&clsCpml::d订货批量, "订货批量"},
    {&clsCpml::d订货周期, "订货周期"},
    {&clsCpml::d安全库存量, "安全库存量"},
    {&clsCpml::d损耗率, "损耗率"},
    {&clsCpml::d保质期, "保质期"},
    {&clsCpml::d单位体积, "单位体积"},
};

const CpmlColumn<void (clsCpml::*)(Money)> MoneyColumns[] = {
    {&clsCpml::d参考批发价, "参考批发价"},
    {&clsCpml::d参考零售价, "参考零售价"},
    {&clsCpml::d参考税额, "参考税额"},
    {&clsCpml::d标准成本, "标准成本"},
    {&clsCpml::d计划成本, "计划成本"},
};

const CpmlColumn<void (clsCpml::*)(qint64)> IdColumns[] = {
    {&clsCpml::l属性ID, "属性ID"},
    {&clsCpml::l产品ID, "产品ID"},
    {&clsCpml::l产品类别ID, "产品类别ID"},
    {&clsCpml::l来源ID, "来源ID"},
    {&clsCpml::l缺省部门ID, "缺省部门ID"},
    {&clsCpml::l主往来ID, "主往来ID"},
    {&clsCpml::l成本来源ID, "成本来源ID"},
    {&clsCpml::l成本核算ID, "成本核算ID"},
};

const CpmlColumn<void (clsCpml::*)(int)> IntColumns[] = {
    {&clsCpml::l积压天数, "积压天数"},
    {&clsCpml::l呆滞天数, "呆滞天数"},
    {&clsCpml::l发料提前期, "发料提前期"},
    {&clsCpml::l完工停放期, "完工停放期"},
    {&clsCpml::l最小包装数, "最小包装数"},
    {&clsCpml::l发放批量, "发放批量"},
};

// Column names match the setters without their prefix, except for s工艺路线号, which reads 工艺路线.
const CpmlColumn<void (clsCpml::*)(const QString&)> TextColumns[] = {
    {&clsCpml::s颜色, "颜色"},
    {&clsCpml::s特性, "特性"},
    {&clsCpml::n_s产品类别, "产品类别"},
    {&clsCpml::s缺省货位, "缺省货位"},
    {&clsCpml::n_s重量单位, "重量单位"},
    {&clsCpml::n_s体积单位, "体积单位"},
    {&clsCpml::n_s库存单位, "库存单位"},
    {&clsCpml::s物品编码, "物品编码"},
    {&clsCpml::s助忆词, "助忆词"},
    {&clsCpml::s物品名称, "物品名称"},
    {&clsCpml::s物品产地, "物品产地"},
    {&clsCpml::s物品说明, "物品说明"},
    {&clsCpml::s条形码, "条形码"},
    {&clsCpml::s空余4, "空余4"},
    {&clsCpml::s空余5, "空余5"},
    {&clsCpml::s低层码, "低层码"},
    {&clsCpml::s图号, "图号"},
    {&clsCpml::s版次, "版次"},
    {&clsCpml::s模具编号, "模具编号"},
    {&clsCpml::s工艺路线号, "工艺路线"},
    {&clsCpml::s规格, "规格"},
    {&clsCpml::s型号, "型号"},
    {&clsCpml::s尺寸, "尺寸"},
    {&clsCpml::s硬度, "硬度"},
    {&clsCpml::sABC码, "ABC码"},
};

} // namespace

struct clsCpml::DynamicText
{
    const char* name;
    QString Values::*member;
    bool changes;
};

// The setters below pick their entry by position, 0 to 4, so a reordered table would store texts
// under the wrong names. Only sABC码 marks the record as changed.
const clsCpml::DynamicText clsCpml::DynamicTexts[] = {
    {"n_s产品类别", &Values::n_s产品类别, false},
    {"n_s重量单位", &Values::n_s重量单位, false},
    {"n_s体积单位", &Values::n_s体积单位, false},
    {"n_s库存单位", &Values::n_s库存单位, false},
    {"sABC码", &Values::sABC码, true},
};

clsCpml::clsCpml(QObject* parent) : QObject(parent)
{
    // A dynamic property exists only once it is set, so the empty texts are published here for a
    // reader that asks before any write.
    for (const DynamicText& text : DynamicTexts)
        publish(text);
}

clsCpml::~clsCpml() = default;

colCpml* clsCpml::parentCollection()
{
    // The QPointer turns null when the collection is deleted elsewhere; the next read then makes a
    // new one, owned by this record.
    if (!m_colCpml)
        m_colCpml = new colCpml(this);
    return m_colCpml;
}

void clsCpml::setParentCollection(colCpml* RHS)
{
    m_colCpml = RHS;
}

void clsCpml::l重量单位ID(double RHS)
{
    // For example, 2.5 is kept as 2 and 3.5 as 4.
    m_v.l重量单位ID = ValueConverter::ToLong(RHS);
    m_v.Change = true;
}

void clsCpml::n_s产品类别(const QString& RHS)
{
    letText(DynamicTexts[0], RHS);
}

void clsCpml::n_s重量单位(const QString& RHS)
{
    letText(DynamicTexts[1], RHS);
}

void clsCpml::n_s体积单位(const QString& RHS)
{
    letText(DynamicTexts[2], RHS);
}

void clsCpml::n_s库存单位(const QString& RHS)
{
    letText(DynamicTexts[3], RHS);
}

void clsCpml::sABC码(const QString& RHS)
{
    letText(DynamicTexts[4], RHS);
}

void clsCpml::letText(const DynamicText& text, const QString& value)
{
    // Stored first, because publish takes the text from m_v.
    m_v.*text.member = value;
    if (text.changes)
        m_v.Change = true;
    publish(text);
}

void clsCpml::publish(const DynamicText& text)
{
    // setProperty delivers the change event before it returns; with the flag up, event passes over
    // it instead of calling letText and publishing again.
    const QScopedValueRollback publishing(m_publishing, true);
    setProperty(text.name, m_v.*text.member);
}

// A reader's write by name arrives here. Qt sends nothing for a write of the value already held,
// so such a write leaves Change as it was. A removed or differently typed value becomes the text
// of what was written.
bool clsCpml::event(QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange && !m_publishing) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        for (const DynamicText& text : DynamicTexts) {
            if (name == text.name) {
                // letText also publishes the converted text, so a number written by name is held
                // as text afterwards, and a removed property comes back.
                letText(text, ValueConverter::ToText(property(text.name)));
                break;
            }
        }
    }
    return QObject::event(event);
}

void clsCpml::sbClear()
{
    Values fresh;
    fresh.s颜色 = m_v.s颜色;
    fresh.s特性 = m_v.s特性;
    // Assigned as a whole, past the setters, so Change ends false; publish then renews the
    // mirrored texts without touching it.
    m_v = fresh;
    for (const DynamicText& text : DynamicTexts)
        publish(text);
}

void clsCpml::fillFrom(const Recordset& row)
{
    // The values go in through the setters, not straight into m_v, so Change is true afterwards
    // and the mirrored texts are published too.
    auto field = [&row](const char* column) { return row.Fields(QString::fromUtf8(column)); };
    for (const auto& c : BoolColumns)
        (this->*c.let)(ValueConverter::ToBoolean(field(c.column)));
    for (const auto& c : DoubleColumns)
        (this->*c.let)(ValueConverter::ToDouble(field(c.column)));
    for (const auto& c : MoneyColumns)
        (this->*c.let)(Money::fromVariant(field(c.column)));
    for (const auto& c : IdColumns)
        (this->*c.let)(ValueConverter::ToId(field(c.column)));
    for (const auto& c : IntColumns)
        (this->*c.let)(ValueConverter::ToLong(field(c.column)));
    for (const auto& c : TextColumns)
        (this->*c.let)(ValueConverter::ToText(field(c.column)));
}

#include "moc_clsCpml.cpp"
