/*
 * Keeps a value under a key and caption that are fixed at construction; only the value can change
 * later, through setValue or the Qt property Value.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// One item of ExtPluginParameters.
class ExtPluginParameter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Key READ Key)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)

public:
    ExtPluginParameter(const QString& key, const QString& caption, const QVariant& value,
                       QObject* parent = nullptr)
        : QObject(parent), m_key(key), m_caption(caption), m_value(value) {}

    QString Key() const { return m_key; }
    QString Caption() const { return m_caption; }
    QVariant Value() const { return m_value; }
    // No signal announces the change, so a reader has to ask for Value again.
    void setValue(const QVariant& value) { m_value = value; }

private:
    QString m_key;
    QString m_caption;
    QVariant m_value;
};
