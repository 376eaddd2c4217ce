#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class ToolParameter;

// The parameter collection of a tool (IToolUI::Parameters): the editor places the grids of the
// form that runs the tool in it; tools read the items in order. Items are owned by the collection.
class ToolParameters : public QObject
{
    Q_OBJECT

public:
    explicit ToolParameters(QObject* parent = nullptr);
    ~ToolParameters() override;

    Q_INVOKABLE ToolParameter* Add(const QString& name, const QVariant& value);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE int Count() const;
    // index counts from 1; null outside 1..Count().
    Q_INVOKABLE ToolParameter* Item(int index) const;

private:
    QList<ToolParameter*> m_items;
};
