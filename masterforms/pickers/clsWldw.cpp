/*
 * Holds a flat record that pickers fill from a query row and forms read by property name. Owner id
 * -1 stands for no choice made, 0 for a look-up without result.
 */
#include "clsWldw.h"

#include "MasterFormsClasses.h"
#include "Recordset.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(clsWldw);

clsWldw::clsWldw(QObject* parent) : QObject(parent) {}

void clsWldw::clearLookup()
{
    l往来ID = 0;
    l车辆ID = 0;
    for (QString* text : {&s公司编号, &s助忆词, &s公司名称, &s地址, &s电话, &s传真, &s联系类型, &s联系人,
                          &s车牌号, &s车名, &s车型, &s颜色, &s车架号, &s发动机号, &s行驶里程})
        text->clear();
}

void clsWldw::clearChoice()
{
    // Clearing comes first because it sets the owner to 0, which the next line turns into -1.
    clearLookup();
    l往来ID = -1;
}

void clsWldw::fillFrom(const Recordset& row)
{
    // The row is not asked for 助忆词 and 传真, so without this they would keep the text of the
    // previous record.
    clearLookup();
    auto text = [&row](const char* field) { return ValueConverter::ToText(row.Fields(QString::fromUtf8(field))); };
    l往来ID = ValueConverter::ToLong(row.Fields(QStringLiteral("往来ID")));
    s公司编号 = text("公司编号");
    s公司名称 = text("公司名称");
    s地址 = text("地址");
    s电话 = text("电话号码");
    s联系类型 = text("联系类型");
    s联系人 = text("联系人");
    l车辆ID = ValueConverter::ToLong(row.Fields(QStringLiteral("ID")));
    s车牌号 = text("车牌号");
    s车名 = text("车名");
    s车型 = text("车型");
    s颜色 = text("颜色");
    s车架号 = text("车架号");
    s发动机号 = text("发动机号");
    s行驶里程 = text("行驶里程");
}

#include "moc_clsWldw.cpp"
