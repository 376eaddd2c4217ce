#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "Database.h"
#include "IPickerUI.h"
#include "OpenMode.h"
#include "ParameterCollection.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "clsCpml.h"
#include "colCpml.h"

// A small picker that hands products back as the product picker does: a new colCpml for each
// choice, cancel and look-up, filled from vtpdmcpml, within the product kind of its parameter
// 对应科目编号 (parts when it is not given). Tests choose, cancel and ask for a card in place of
// a user.
class TestProductPicker : public QWidget, public IPickerUI
{
    Q_OBJECT
    Q_INTERFACES(IPickerUI)

public:
    static constexpr int CardProgram = 200020;

    explicit TestProductPicker(QWidget* parent = nullptr) : QWidget(parent)
    {
        m_parameters = new PickerParameters(this);
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("txtSearch"));
    }

    bool Init(SystemObject* pcSystem, int, const QString&) override
    {
        m_system = pcSystem;
        m_objects = new colCpml(this);
        return true;
    }
    void Clear() override
    {
        m_parameters->Clear();
        m_system = nullptr;
        m_objects = nullptr;
    }
    bool Refresh() override { return true; }
    bool IsDirty() override { return false; }
    void setIsDirty(bool) override {}
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return QString(); }
    PickerParameters* Parameters() override
    {
        if (!m_parameters)
            m_parameters = new PickerParameters(this);
        return m_parameters;
    }
    void setParameters(PickerParameters* RHS) override { m_parameters = RHS; }
    QVariant Value() override { return m_value; }
    void setValue(const QVariant& RHS) override { m_value = RHS; }
    QString Text() override { return m_text; }
    void setText(const QString& RHS) override
    {
        m_text = RHS;
        m_search->clear();
        m_search->setText(RHS);
    }
    QObject* Objects() override { return m_objects; }

    bool Validate(const QString&, const QString&, const QString&, const QString& psText, QString& sReturnField_Code,
                  QString& sReturnField_Name) override
    {
        m_objects = new colCpml(this);
        m_objects->addRecord(products(QStringLiteral("(物品编码=:t OR 物品名称=:t OR 助忆词=:t OR 条形码=:t)"), psText));
        takeFirst();
        sReturnField_Code = ValueConverter::ToText(m_value);
        sReturnField_Name = m_text;
        return false;
    }

    void choose(const QList<int>& ids)
    {
        m_objects = new colCpml(this);
        for (int id : ids)
            m_objects->addRecord(products(QStringLiteral("A.产品ID=:t"), id));
        takeFirst();
        emit DoSelect();
    }
    void cancel()
    {
        m_objects = new colCpml(this);
        emit DoCancel();
    }
    void askForCard()
    {
        ParameterCollection parameters;
        emit EditForm(CardProgram, 0, &parameters, OpenModeNew);
    }

signals:
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
    void DoSelect();
    void DoCancel();

private:
    Recordset products(const QString& condition, const QVariant& value)
    {
        QString kind = Parameters()->Exists(QStringLiteral("对应科目编号"))
                           ? ValueConverter::ToText(m_parameters->Item(QStringLiteral("对应科目编号"))->Value())
                           : QString();
        if (kind.isEmpty())
            kind = QStringLiteral("5051");
        SqlCommand command = m_system->Database()->Command(
            QStringLiteral("SELECT A.* FROM vtpdmcpml A LEFT JOIN pdmcplb B ON A.产品类别ID=B.类别ID WHERE ") + condition
            + QStringLiteral(" AND 对应科目编号=:kind ORDER BY A.产品ID"));
        command.bind(QStringLiteral("t"), value).bind(QStringLiteral("kind"), kind);
        return command.Recordset();
    }
    void takeFirst()
    {
        clsCpml* first = m_objects->record(1);
        m_value = first ? QVariant(first->l产品ID()) : QVariant(QString());
        m_text = first ? first->s物品编码() : QString();
    }

    QPointer<SystemObject> m_system;
    QPointer<PickerParameters> m_parameters;
    QPointer<colCpml> m_objects;
    QLineEdit* m_search = nullptr;
    QVariant m_value;
    QString m_text;
};
