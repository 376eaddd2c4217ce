/*
 * Keeps the parameters of a tool in the order they were added and gives them out by position.
 */
#include "ToolParameters.h"

#include "ToolParameter.h"

ToolParameters::ToolParameters(QObject* parent) : QObject(parent) {}

ToolParameters::~ToolParameters() = default;

ToolParameter* ToolParameters::Add(const QString& name, const QVariant& value)
{
    // The name is not looked up first, so adding one twice makes two items.
    auto* item = new ToolParameter(name, value, this);
    m_items.append(item);
    return item;
}

void ToolParameters::Clear()
{
    qDeleteAll(m_items);
    m_items.clear();
}

int ToolParameters::Count() const
{
    return int(m_items.size());
}

ToolParameter* ToolParameters::Item(int index) const
{
    if (index < 1 || index > m_items.size())
        return nullptr;
    // Position 1 is list index 0.
    return m_items.at(index - 1);
}

#include "moc_ToolParameter.cpp"

#include "moc_ToolParameters.cpp"
