#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class ExtPluginParameter;

// The named values a caller hands an add-on before Init (IExtPluginUI::Parameters): menu items of
// type 230 add "ProgID", "ModeCode", "Caption" and "CommandLine". Keys are matched without regard
// to letter case, as keys of the original collections were; items are owned by the collection.
class ExtPluginParameters : public QObject
{
    Q_OBJECT

public:
    explicit ExtPluginParameters(QObject* parent = nullptr);
    ~ExtPluginParameters() override;

    Q_INVOKABLE ExtPluginParameter* Add(const QString& key, const QString& caption,
                                        const QVariant& value);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE int Count() const;
    Q_INVOKABLE bool Exists(const QString& key) const;
    // index counts from 1; null outside 1..Count().
    Q_INVOKABLE ExtPluginParameter* Item(int index) const;
    // Null when no item has that key.
    Q_INVOKABLE ExtPluginParameter* Item(const QString& key) const;

private:
    QList<ExtPluginParameter*> m_items;
};
