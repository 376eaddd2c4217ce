#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "Money.h"

class QEvent;
class Recordset;
class colCpml;

// One product of the catalogue as the product picker hands it out. The document forms of other
// libraries read it by member name (they do not link this library), so every member is a property
// of its own name; in C++ a value is read by name() and let by name(value). Lets of the catalogue
// values from l产品ID on mark the record as changed; the lets of the values before it (colour,
// characteristics, the unit and category names, 属性ID and the key text) only store. A new record,
// and sbClear, give empty texts, zeros and false, except b是否多计量单位 and b是否使用, which are
// true.
//
// The meta-object compiler cannot read five of the names (n_s产品类别, n_s重量单位, n_s体积单位,
// n_s库存单位, sABC码: once a name begins with two ASCII characters, it ends the name at the first
// non-ASCII one), so those five are dynamic properties of the same names, kept as texts and
// mirrored in the typed members; a reader sees no difference.
class clsCpml : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("colCpml.h")
    Q_PROPERTY(colCpml* colCpml READ parentCollection WRITE setParentCollection)
    Q_PROPERTY(QString s颜色 READ s颜色 WRITE s颜色)
    Q_PROPERTY(QString s特性 READ s特性 WRITE s特性)
    Q_PROPERTY(QString s缺省货位 READ s缺省货位 WRITE s缺省货位)
    Q_PROPERTY(qint64 l属性ID READ l属性ID WRITE l属性ID)
    Q_PROPERTY(QString sKey READ sKey WRITE sKey)
    Q_PROPERTY(qint64 l产品ID READ l产品ID WRITE l产品ID)
    Q_PROPERTY(QString s物品编码 READ s物品编码 WRITE s物品编码)
    Q_PROPERTY(QString s助忆词 READ s助忆词 WRITE s助忆词)
    Q_PROPERTY(QString s物品名称 READ s物品名称 WRITE s物品名称)
    Q_PROPERTY(QString s物品产地 READ s物品产地 WRITE s物品产地)
    Q_PROPERTY(qint64 l库存单位ID READ l库存单位ID WRITE l库存单位ID)
    Q_PROPERTY(QString s物品说明 READ s物品说明 WRITE s物品说明)
    Q_PROPERTY(qint64 l产品类别ID READ l产品类别ID WRITE l产品类别ID)
    Q_PROPERTY(double d短缺限额 READ d短缺限额 WRITE d短缺限额)
    Q_PROPERTY(double d超储限额 READ d超储限额 WRITE d超储限额)
    Q_PROPERTY(Money d参考批发价 READ d参考批发价 WRITE d参考批发价)
    Q_PROPERTY(Money d参考零售价 READ d参考零售价 WRITE d参考零售价)
    Q_PROPERTY(Money d参考税额 READ d参考税额 WRITE d参考税额)
    Q_PROPERTY(QString s条形码 READ s条形码 WRITE s条形码)
    Q_PROPERTY(double d毛重 READ d毛重 WRITE d毛重)
    Q_PROPERTY(double d净重 READ d净重 WRITE d净重)
    Q_PROPERTY(double l重量单位ID READ l重量单位ID WRITE l重量单位ID)
    Q_PROPERTY(QString s空余1 READ s空余1 WRITE s空余1)
    Q_PROPERTY(QString s空余2 READ s空余2 WRITE s空余2)
    Q_PROPERTY(QString s空余3 READ s空余3 WRITE s空余3)
    Q_PROPERTY(QString s空余4 READ s空余4 WRITE s空余4)
    Q_PROPERTY(QString s空余5 READ s空余5 WRITE s空余5)
    Q_PROPERTY(bool b是否多计量单位 READ b是否多计量单位 WRITE b是否多计量单位)
    Q_PROPERTY(qint64 l来源ID READ l来源ID WRITE l来源ID)
    Q_PROPERTY(qint64 l缺省部门ID READ l缺省部门ID WRITE l缺省部门ID)
    Q_PROPERTY(bool b是否使用 READ b是否使用 WRITE b是否使用)
    Q_PROPERTY(bool b是否需质检 READ b是否需质检 WRITE b是否需质检)
    Q_PROPERTY(bool b是否可销售 READ b是否可销售 WRITE b是否可销售)
    Q_PROPERTY(bool b是否需单件管理 READ b是否需单件管理 WRITE b是否需单件管理)
    Q_PROPERTY(bool b是否需批次管理 READ b是否需批次管理 WRITE b是否需批次管理)
    Q_PROPERTY(bool b是否需跟踪订单 READ b是否需跟踪订单 WRITE b是否需跟踪订单)
    Q_PROPERTY(bool b是否需保质期管理 READ b是否需保质期管理 WRITE b是否需保质期管理)
    Q_PROPERTY(qint64 l主往来ID READ l主往来ID WRITE l主往来ID)
    Q_PROPERTY(qint64 l计划ID READ l计划ID WRITE l计划ID)
    Q_PROPERTY(QString s低层码 READ s低层码 WRITE s低层码)
    Q_PROPERTY(int l积压天数 READ l积压天数 WRITE l积压天数)
    Q_PROPERTY(int l呆滞天数 READ l呆滞天数 WRITE l呆滞天数)
    Q_PROPERTY(double d采购提前期 READ d采购提前期 WRITE d采购提前期)
    Q_PROPERTY(int l发料提前期 READ l发料提前期 WRITE l发料提前期)
    Q_PROPERTY(int l完工停放期 READ l完工停放期 WRITE l完工停放期)
    Q_PROPERTY(double d再订货点 READ d再订货点 WRITE d再订货点)
    Q_PROPERTY(double d订货批量 READ d订货批量 WRITE d订货批量)
    Q_PROPERTY(double d订货周期 READ d订货周期 WRITE d订货周期)
    Q_PROPERTY(double d安全库存量 READ d安全库存量 WRITE d安全库存量)
    Q_PROPERTY(int l最小包装数 READ l最小包装数 WRITE l最小包装数)
    Q_PROPERTY(int l发放批量 READ l发放批量 WRITE l发放批量)
    Q_PROPERTY(double d损耗率 READ d损耗率 WRITE d损耗率)
    Q_PROPERTY(double d保质期 READ d保质期 WRITE d保质期)
    Q_PROPERTY(QString s图号 READ s图号 WRITE s图号)
    Q_PROPERTY(QString s版次 READ s版次 WRITE s版次)
    Q_PROPERTY(QString s模具编号 READ s模具编号 WRITE s模具编号)
    Q_PROPERTY(qint64 l体积单位ID READ l体积单位ID WRITE l体积单位ID)
    Q_PROPERTY(double d单位体积 READ d单位体积 WRITE d单位体积)
    Q_PROPERTY(QString s工艺路线号 READ s工艺路线号 WRITE s工艺路线号)
    Q_PROPERTY(QString s规格 READ s规格 WRITE s规格)
    Q_PROPERTY(QString s型号 READ s型号 WRITE s型号)
    Q_PROPERTY(QString s尺寸 READ s尺寸 WRITE s尺寸)
    Q_PROPERTY(QString s硬度 READ s硬度 WRITE s硬度)
    Q_PROPERTY(qint64 l成本来源ID READ l成本来源ID WRITE l成本来源ID)
    Q_PROPERTY(qint64 l成本核算ID READ l成本核算ID WRITE l成本核算ID)
    Q_PROPERTY(Money d标准成本 READ d标准成本 WRITE d标准成本)
    Q_PROPERTY(Money d计划成本 READ d计划成本 WRITE d计划成本)
    Q_PROPERTY(bool Change READ Change WRITE Change)

public:
    explicit clsCpml(QObject* parent = nullptr);
    ~clsCpml() override;

    // The parent link: a record that was never given one makes an empty collection of its own on
    // the first read. Nothing sets it for a picked record, so it is not the collection holding it.
    colCpml* parentCollection();
    void setParentCollection(colCpml* RHS);

    QString s颜色() const { return m_v.s颜色; }
    void s颜色(const QString& RHS) { m_v.s颜色 = RHS; }
    QString s特性() const { return m_v.s特性; }
    void s特性(const QString& RHS) { m_v.s特性 = RHS; }
    QString n_s产品类别() const { return m_v.n_s产品类别; }
    void n_s产品类别(const QString& RHS);
    QString s缺省货位() const { return m_v.s缺省货位; }
    void s缺省货位(const QString& RHS) { m_v.s缺省货位 = RHS; }
    QString n_s重量单位() const { return m_v.n_s重量单位; }
    void n_s重量单位(const QString& RHS);
    QString n_s体积单位() const { return m_v.n_s体积单位; }
    void n_s体积单位(const QString& RHS);
    QString n_s库存单位() const { return m_v.n_s库存单位; }
    void n_s库存单位(const QString& RHS);
    qint64 l属性ID() const { return m_v.l属性ID; }
    void l属性ID(qint64 RHS) { m_v.l属性ID = RHS; }
    QString sKey() const { return m_v.sKey; }
    void sKey(const QString& RHS) { m_v.sKey = RHS; }
    qint64 l产品ID() const { return m_v.l产品ID; }
    void l产品ID(qint64 RHS) { m_v.l产品ID = RHS; m_v.Change = true; }
    QString s物品编码() const { return m_v.s物品编码; }
    void s物品编码(const QString& RHS) { m_v.s物品编码 = RHS; m_v.Change = true; }
    QString s助忆词() const { return m_v.s助忆词; }
    void s助忆词(const QString& RHS) { m_v.s助忆词 = RHS; m_v.Change = true; }
    QString s物品名称() const { return m_v.s物品名称; }
    void s物品名称(const QString& RHS) { m_v.s物品名称 = RHS; m_v.Change = true; }
    QString s物品产地() const { return m_v.s物品产地; }
    void s物品产地(const QString& RHS) { m_v.s物品产地 = RHS; m_v.Change = true; }
    qint64 l库存单位ID() const { return m_v.l库存单位ID; }
    void l库存单位ID(qint64 RHS) { m_v.l库存单位ID = RHS; m_v.Change = true; }
    QString s物品说明() const { return m_v.s物品说明; }
    void s物品说明(const QString& RHS) { m_v.s物品说明 = RHS; m_v.Change = true; }
    qint64 l产品类别ID() const { return m_v.l产品类别ID; }
    void l产品类别ID(qint64 RHS) { m_v.l产品类别ID = RHS; m_v.Change = true; }
    double d短缺限额() const { return m_v.d短缺限额; }
    void d短缺限额(double RHS) { m_v.d短缺限额 = RHS; m_v.Change = true; }
    double d超储限额() const { return m_v.d超储限额; }
    void d超储限额(double RHS) { m_v.d超储限额 = RHS; m_v.Change = true; }
    Money d参考批发价() const { return m_v.d参考批发价; }
    void d参考批发价(Money RHS) { m_v.d参考批发价 = RHS; m_v.Change = true; }
    Money d参考零售价() const { return m_v.d参考零售价; }
    void d参考零售价(Money RHS) { m_v.d参考零售价 = RHS; m_v.Change = true; }
    Money d参考税额() const { return m_v.d参考税额; }
    void d参考税额(Money RHS) { m_v.d参考税额 = RHS; m_v.Change = true; }
    QString s条形码() const { return m_v.s条形码; }
    void s条形码(const QString& RHS) { m_v.s条形码 = RHS; m_v.Change = true; }
    double d毛重() const { return m_v.d毛重; }
    void d毛重(double RHS) { m_v.d毛重 = RHS; m_v.Change = true; }
    double d净重() const { return m_v.d净重; }
    void d净重(double RHS) { m_v.d净重 = RHS; m_v.Change = true; }
    // A whole number of the 32-bit range kept in a double: a let rounds to the nearest, halves to
    // the even neighbour.
    double l重量单位ID() const { return m_v.l重量单位ID; }
    void l重量单位ID(double RHS);
    QString s空余1() const { return m_v.s空余1; }
    void s空余1(const QString& RHS) { m_v.s空余1 = RHS; m_v.Change = true; }
    QString s空余2() const { return m_v.s空余2; }
    void s空余2(const QString& RHS) { m_v.s空余2 = RHS; m_v.Change = true; }
    QString s空余3() const { return m_v.s空余3; }
    void s空余3(const QString& RHS) { m_v.s空余3 = RHS; m_v.Change = true; }
    QString s空余4() const { return m_v.s空余4; }
    void s空余4(const QString& RHS) { m_v.s空余4 = RHS; m_v.Change = true; }
    QString s空余5() const { return m_v.s空余5; }
    void s空余5(const QString& RHS) { m_v.s空余5 = RHS; m_v.Change = true; }
    bool b是否多计量单位() const { return m_v.b是否多计量单位; }
    void b是否多计量单位(bool RHS) { m_v.b是否多计量单位 = RHS; m_v.Change = true; }
    qint64 l来源ID() const { return m_v.l来源ID; }
    void l来源ID(qint64 RHS) { m_v.l来源ID = RHS; m_v.Change = true; }
    qint64 l缺省部门ID() const { return m_v.l缺省部门ID; }
    void l缺省部门ID(qint64 RHS) { m_v.l缺省部门ID = RHS; m_v.Change = true; }
    bool b是否使用() const { return m_v.b是否使用; }
    void b是否使用(bool RHS) { m_v.b是否使用 = RHS; m_v.Change = true; }
    bool b是否需质检() const { return m_v.b是否需质检; }
    void b是否需质检(bool RHS) { m_v.b是否需质检 = RHS; m_v.Change = true; }
    bool b是否可销售() const { return m_v.b是否可销售; }
    void b是否可销售(bool RHS) { m_v.b是否可销售 = RHS; m_v.Change = true; }
    bool b是否需单件管理() const { return m_v.b是否需单件管理; }
    void b是否需单件管理(bool RHS) { m_v.b是否需单件管理 = RHS; m_v.Change = true; }
    bool b是否需批次管理() const { return m_v.b是否需批次管理; }
    void b是否需批次管理(bool RHS) { m_v.b是否需批次管理 = RHS; m_v.Change = true; }
    bool b是否需跟踪订单() const { return m_v.b是否需跟踪订单; }
    void b是否需跟踪订单(bool RHS) { m_v.b是否需跟踪订单 = RHS; m_v.Change = true; }
    bool b是否需保质期管理() const { return m_v.b是否需保质期管理; }
    void b是否需保质期管理(bool RHS) { m_v.b是否需保质期管理 = RHS; m_v.Change = true; }
    qint64 l主往来ID() const { return m_v.l主往来ID; }
    void l主往来ID(qint64 RHS) { m_v.l主往来ID = RHS; m_v.Change = true; }
    qint64 l计划ID() const { return m_v.l计划ID; }
    void l计划ID(qint64 RHS) { m_v.l计划ID = RHS; m_v.Change = true; }
    QString s低层码() const { return m_v.s低层码; }
    void s低层码(const QString& RHS) { m_v.s低层码 = RHS; m_v.Change = true; }
    int l积压天数() const { return m_v.l积压天数; }
    void l积压天数(int RHS) { m_v.l积压天数 = RHS; m_v.Change = true; }
    int l呆滞天数() const { return m_v.l呆滞天数; }
    void l呆滞天数(int RHS) { m_v.l呆滞天数 = RHS; m_v.Change = true; }
    double d采购提前期() const { return m_v.d采购提前期; }
    void d采购提前期(double RHS) { m_v.d采购提前期 = RHS; m_v.Change = true; }
    int l发料提前期() const { return m_v.l发料提前期; }
    void l发料提前期(int RHS) { m_v.l发料提前期 = RHS; m_v.Change = true; }
    int l完工停放期() const { return m_v.l完工停放期; }
    void l完工停放期(int RHS) { m_v.l完工停放期 = RHS; m_v.Change = true; }
    double d再订货点() const { return m_v.d再订货点; }
    void d再订货点(double RHS) { m_v.d再订货点 = RHS; m_v.Change = true; }
    double d订货批量() const { return m_v.d订货批量; }
    void d订货批量(double RHS) { m_v.d订货批量 = RHS; m_v.Change = true; }
    double d订货周期() const { return m_v.d订货周期; }
    void d订货周期(double RHS) { m_v.d订货周期 = RHS; m_v.Change = true; }
    double d安全库存量() const { return m_v.d安全库存量; }
    void d安全库存量(double RHS) { m_v.d安全库存量 = RHS; m_v.Change = true; }
    int l最小包装数() const { return m_v.l最小包装数; }
    void l最小包装数(int RHS) { m_v.l最小包装数 = RHS; m_v.Change = true; }
    int l发放批量() const { return m_v.l发放批量; }
    void l发放批量(int RHS) { m_v.l发放批量 = RHS; m_v.Change = true; }
    double d损耗率() const { return m_v.d损耗率; }
    void d损耗率(double RHS) { m_v.d损耗率 = RHS; m_v.Change = true; }
    double d保质期() const { return m_v.d保质期; }
    void d保质期(double RHS) { m_v.d保质期 = RHS; m_v.Change = true; }
    QString s图号() const { return m_v.s图号; }
    void s图号(const QString& RHS) { m_v.s图号 = RHS; m_v.Change = true; }
    QString s版次() const { return m_v.s版次; }
    void s版次(const QString& RHS) { m_v.s版次 = RHS; m_v.Change = true; }
    QString s模具编号() const { return m_v.s模具编号; }
    void s模具编号(const QString& RHS) { m_v.s模具编号 = RHS; m_v.Change = true; }
    qint64 l体积单位ID() const { return m_v.l体积单位ID; }
    void l体积单位ID(qint64 RHS) { m_v.l体积单位ID = RHS; m_v.Change = true; }
    double d单位体积() const { return m_v.d单位体积; }
    void d单位体积(double RHS) { m_v.d单位体积 = RHS; m_v.Change = true; }
    QString s工艺路线号() const { return m_v.s工艺路线号; }
    void s工艺路线号(const QString& RHS) { m_v.s工艺路线号 = RHS; m_v.Change = true; }
    QString s规格() const { return m_v.s规格; }
    void s规格(const QString& RHS) { m_v.s规格 = RHS; m_v.Change = true; }
    QString s型号() const { return m_v.s型号; }
    void s型号(const QString& RHS) { m_v.s型号 = RHS; m_v.Change = true; }
    QString s尺寸() const { return m_v.s尺寸; }
    void s尺寸(const QString& RHS) { m_v.s尺寸 = RHS; m_v.Change = true; }
    QString s硬度() const { return m_v.s硬度; }
    void s硬度(const QString& RHS) { m_v.s硬度 = RHS; m_v.Change = true; }
    QString sABC码() const { return m_v.sABC码; }
    void sABC码(const QString& RHS);
    qint64 l成本来源ID() const { return m_v.l成本来源ID; }
    void l成本来源ID(qint64 RHS) { m_v.l成本来源ID = RHS; m_v.Change = true; }
    qint64 l成本核算ID() const { return m_v.l成本核算ID; }
    void l成本核算ID(qint64 RHS) { m_v.l成本核算ID = RHS; m_v.Change = true; }
    Money d标准成本() const { return m_v.d标准成本; }
    void d标准成本(Money RHS) { m_v.d标准成本 = RHS; m_v.Change = true; }
    Money d计划成本() const { return m_v.d计划成本; }
    void d计划成本(Money RHS) { m_v.d计划成本 = RHS; m_v.Change = true; }

    bool Change() const { return m_v.Change; }
    void Change(bool RHS) { m_v.Change = RHS; }

    // Back to a new record's values with Change false; colour and characteristics stay, as does
    // the parent link.
    Q_INVOKABLE void sbClear();

    // Takes the catalogue values from the current row of a vtpdmcpml query, each from its column
    // of the view; the values without a column (the unit, plan and volume-unit ids, the spare
    // texts 1 to 3 and the key text) are left as they are.
    void fillFrom(const Recordset& row);

protected:
    bool event(QEvent* event) override;

private:
    struct DynamicText;
    static const DynamicText DynamicTexts[];
    void letText(const DynamicText& text, const QString& value);
    void publish(const DynamicText& text);

    // Every value but the parent link, with the values of a new record.
    struct Values
    {
        QString s颜色;
        QString s特性;
        QString n_s产品类别;
        QString s缺省货位;
        QString n_s重量单位;
        QString n_s体积单位;
        QString n_s库存单位;
        qint64 l属性ID = 0;
        QString sKey;
        qint64 l产品ID = 0;
        QString s物品编码;
        QString s助忆词;
        QString s物品名称;
        QString s物品产地;
        qint64 l库存单位ID = 0;
        QString s物品说明;
        qint64 l产品类别ID = 0;
        double d短缺限额 = 0;
        double d超储限额 = 0;
        Money d参考批发价;
        Money d参考零售价;
        Money d参考税额;
        QString s条形码;
        double d毛重 = 0;
        double d净重 = 0;
        double l重量单位ID = 0;
        QString s空余1;
        QString s空余2;
        QString s空余3;
        QString s空余4;
        QString s空余5;
        bool b是否多计量单位 = true;
        qint64 l来源ID = 0;
        qint64 l缺省部门ID = 0;
        bool b是否使用 = true;
        bool b是否需质检 = false;
        bool b是否可销售 = false;
        bool b是否需单件管理 = false;
        bool b是否需批次管理 = false;
        bool b是否需跟踪订单 = false;
        bool b是否需保质期管理 = false;
        qint64 l主往来ID = 0;
        qint64 l计划ID = 0;
        QString s低层码;
        int l积压天数 = 0;
        int l呆滞天数 = 0;
        double d采购提前期 = 0;
        int l发料提前期 = 0;
        int l完工停放期 = 0;
        double d再订货点 = 0;
        double d订货批量 = 0;
        double d订货周期 = 0;
        double d安全库存量 = 0;
        int l最小包装数 = 0;
        int l发放批量 = 0;
        double d损耗率 = 0;
        double d保质期 = 0;
        QString s图号;
        QString s版次;
        QString s模具编号;
        qint64 l体积单位ID = 0;
        double d单位体积 = 0;
        QString s工艺路线号;
        QString s规格;
        QString s型号;
        QString s尺寸;
        QString s硬度;
        QString sABC码;
        qint64 l成本来源ID = 0;
        qint64 l成本核算ID = 0;
        Money d标准成本;
        Money d计划成本;
        bool Change = false;
    };

    Values m_v;
    QPointer<colCpml> m_colCpml;
    bool m_publishing = false;
};
