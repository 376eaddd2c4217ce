#pragma once

#include <QObject>
#include <QString>

class Recordset;

// The vehicle picker's record: one vehicle and its owner. The document forms read and write its
// fields by name, so each field is a property of its own name.
class clsWldw : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int l往来ID MEMBER l往来ID)
    Q_PROPERTY(QString s公司编号 MEMBER s公司编号)
    Q_PROPERTY(QString s助忆词 MEMBER s助忆词)
    Q_PROPERTY(QString s公司名称 MEMBER s公司名称)
    Q_PROPERTY(QString s地址 MEMBER s地址)
    Q_PROPERTY(QString s电话 MEMBER s电话)
    Q_PROPERTY(QString s传真 MEMBER s传真)
    Q_PROPERTY(QString s联系类型 MEMBER s联系类型)
    Q_PROPERTY(QString s联系人 MEMBER s联系人)
    Q_PROPERTY(int l车辆ID MEMBER l车辆ID)
    Q_PROPERTY(QString s车牌号 MEMBER s车牌号)
    Q_PROPERTY(QString s车名 MEMBER s车名)
    Q_PROPERTY(QString s车型 MEMBER s车型)
    Q_PROPERTY(QString s颜色 MEMBER s颜色)
    Q_PROPERTY(QString s车架号 MEMBER s车架号)
    Q_PROPERTY(QString s发动机号 MEMBER s发动机号)
    Q_PROPERTY(QString s行驶里程 MEMBER s行驶里程)

public:
    Q_INVOKABLE explicit clsWldw(QObject* parent = nullptr);

    // Nothing chosen: no owner (-1), no vehicle, every text empty.
    void clearChoice();
    // A look-up that found nothing: owner 0, no vehicle, every text empty.
    void clearLookup();
    // The current row of a vehicle query (the picker's columns, by name).
    void fillFrom(const Recordset& row);

    int l往来ID = -1;
    QString s公司编号;
    QString s助忆词;
    QString s公司名称;
    QString s地址;
    QString s电话;
    QString s传真;
    QString s联系类型;
    QString s联系人;
    int l车辆ID = 0;
    QString s车牌号;
    QString s车名;
    QString s车型;
    QString s颜色;
    QString s车架号;
    QString s发动机号;
    QString s行驶里程;
};
