/*
 * Holds a panel value together with descriptive fields that the constructor sets once; only Value
 * can be rewritten later. All of them are Qt properties, so code without this header can read them
 * by name through QObject::property.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// One item of a property panel's PanelParameters.
class PanelParameter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int ProgID READ ProgID)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString Code READ Code)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
    Q_PROPERTY(int Kind READ Kind)
    Q_PROPERTY(int Flag READ Flag)

public:
    PanelParameter(int progId, const QString& name, const QString& code, const QString& caption,
                   const QVariant& value, int kind, int flag, QObject* parent = nullptr)
        : QObject(parent), m_progId(progId), m_name(name), m_code(code), m_caption(caption),
          m_value(value), m_kind(kind), m_flag(flag) {}

    int ProgID() const { return m_progId; }
    QString Name() const { return m_name; }
    QString Code() const { return m_code; }
    QString Caption() const { return m_caption; }
    QVariant Value() const { return m_value; }
    // Emits nothing, so the panel gets no notice of a new value from here; the host follows up
    // with IPropUI::Refresh.
    void setValue(const QVariant& value) { m_value = value; }
    int Kind() const { return m_kind; }
    int Flag() const { return m_flag; }

private:
    int m_progId;
    QString m_name;
    QString m_code;
    QString m_caption;
    QVariant m_value;
    int m_kind;
    int m_flag;
};
