#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "ClassRegistry.h"
#include "Database.h"
#include "DialogService.h"
#include "IPickerUI.h"
#include "ParameterCollection.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

// Pickers that hand back what the pickers of the master data hand back, read by name only as
// the repair order reads them: a record whose fields are properties of their names, or a
// collection of records with Count and Item. A test chooses in place of a user (choose) while
// the picker is shown modally, or lets the form look typed text up (Validate).
class TestRecords : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE int Count() const { return int(m_records.size()); }
    Q_INVOKABLE QObject* Item(const QVariant& index) const
    {
        const int i = index.toInt();
        return i >= 1 && i <= m_records.size() ? m_records.at(i - 1) : nullptr;
    }
    void add(QObject* record) { m_records.append(record); }
    QObject* first() const { return m_records.value(0); }

private:
    QList<QObject*> m_records;
};

struct TestPickerKind
{
    QString sql;       // the rows for a text bound as :t; :kind, when it stands there, is the parameter 对应科目编号
    QString keyField;  // the Value of a choice and the code of a look-up
    QString textField; // the Text of a choice and the name of a look-up
    QList<std::pair<const char*, const char*>> properties;  // property name, field
    bool collection = false;
};

class TestPicker : public QWidget, public IPickerUI
{
    Q_OBJECT
    Q_INTERFACES(IPickerUI)

public:
    explicit TestPicker(const TestPickerKind& kind) : m_kind(kind) { m_parameters = new PickerParameters(this); }

    bool Init(SystemObject* pcSystem, int, const QString&) override
    {
        m_system = pcSystem;
        return true;
    }
    void Clear() override { m_system = nullptr; }
    bool Refresh() override { return true; }
    bool IsDirty() override { return false; }
    void setIsDirty(bool) override {}
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return QString(); }
    PickerParameters* Parameters() override { return m_parameters; }
    void setParameters(PickerParameters* RHS) override { m_parameters = RHS; }
    QVariant Value() override { return m_value; }
    void setValue(const QVariant& RHS) override { m_value = RHS; }
    QString Text() override { return m_text; }
    void setText(const QString& RHS) override { m_text = RHS; }
    QObject* Objects() override { return m_objects; }

    bool Validate(const QString&, const QString&, const QString&, const QString& psText, QString& code,
                  QString& name) override
    {
        take({psText});
        code = m_value.isValid() ? ValueConverter::ToText(m_value) : QString();
        name = m_text;
        return false;
    }

    // The records named by the texts, in their order, as a user's choice.
    void choose(const QStringList& texts)
    {
        take(texts);
        emit DoSelect();
    }
    void cancel()
    {
        m_objects = nullptr;
        emit DoCancel();
    }

    // The parameters the form set for the last look-up.
    QVariant parameter(const QString& name) const
    {
        return m_parameters->Exists(name) ? m_parameters->Item(name)->Value() : QVariant();
    }

signals:
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
    void DoSelect();
    void DoCancel();

private:
    void take(const QStringList& texts)
    {
        auto* records = new TestRecords(this);
        QObject* single = nullptr;
        for (const QString& text : texts) {
            SqlCommand command = m_system->Database()->Command(m_kind.sql);
            command.bind(QStringLiteral("t"), text);
            if (m_kind.sql.contains(QLatin1String(":kind"))) {
                const QVariant kind = parameter(QStringLiteral("对应科目编号"));
                command.bind(QStringLiteral("kind"), kind.isValid() ? ValueConverter::ToText(kind) : QStringLiteral("5051"));
            }
            Recordset rs = command.Recordset();
            // As the pickers of the master data do, a read that failed is told.
            if (!rs.isValid())
                DialogService::MsgBox(m_system->Database()->Errors().Description(), DialogService::Critical);
            for (; rs.isValid() && !rs.Eof(); rs.MoveNext()) {
                auto* record = new QObject(records);
                for (const auto& [property, field] : m_kind.properties)
                    record->setProperty(property, rs.Fields(QString::fromUtf8(field)));
                records->add(record);
                single = single ? single : record;
            }
        }
        m_value = single ? single->property(m_kind.keyField.toUtf8().constData()) : QVariant();
        m_text = single ? single->property(m_kind.textField.toUtf8().constData()).toString() : QString();
        m_objects = m_kind.collection ? records : single;
    }

    TestPickerKind m_kind;
    QPointer<SystemObject> m_system;
    PickerParameters* m_parameters = nullptr;
    QPointer<QObject> m_objects;
    QVariant m_value;
    QString m_text;
};

namespace TestPickers {

inline TestPickerKind products()
{
    return {QStringLiteral("SELECT A.* FROM vtpdmcpml A LEFT JOIN pdmcplb B ON A.产品类别ID=B.类别ID"
                           " WHERE (A.物品编码=:t) AND B.对应科目编号=:kind ORDER BY A.产品ID"),
            QStringLiteral("l产品ID"),
            QStringLiteral("s物品编码"),
            {{"l产品ID", "产品ID"}, {"s物品编码", "物品编码"}, {"s物品名称", "物品名称"}, {"s规格", "规格"}, {"n_s库存单位", "库存单位"}},
            true};
}

inline TestPickerKind vehicles()
{
    return {QStringLiteral("SELECT A.ID, A.车牌号, A.往来ID, B.公司名称, A.发动机号, A.车架号, A.车名, A.车型, B.联系人, B.电话号码"
                           " FROM pdmcar A LEFT JOIN pdmwldw B ON A.往来ID=B.往来ID WHERE A.车牌号=:t"),
            QStringLiteral("l车辆ID"),
            QStringLiteral("s车牌号"),
            {{"l车辆ID", "ID"}, {"s车牌号", "车牌号"}, {"l往来ID", "往来ID"}, {"s公司名称", "公司名称"}, {"s发动机号", "发动机号"},
             {"s车架号", "车架号"}, {"s车名", "车名"}, {"s车型", "车型"}, {"s联系人", "联系人"}, {"s电话", "电话号码"}},
            false};
}

inline TestPickerKind partners()
{
    return {QStringLiteral("SELECT 往来ID, 公司名称 FROM pdmwldw WHERE 公司名称=:t"),
            QStringLiteral("l往来ID"),
            QStringLiteral("s公司名称"),
            {{"l往来ID", "往来ID"}, {"s公司名称", "公司名称"}},
            false};
}

}
