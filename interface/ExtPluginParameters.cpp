/*
 * Keeps parameters in the order they were added, with m_items serving the lookups and Qt's
 * parent-child tree owning the objects. Exists and Item by key share one linear search.
 */
#include "ExtPluginParameters.h"

#include "ExtPluginParameter.h"

ExtPluginParameters::ExtPluginParameters(QObject* parent) : QObject(parent) {}

ExtPluginParameters::~ExtPluginParameters() = default;

ExtPluginParameter* ExtPluginParameters::Add(const QString& key, const QString& caption,
                                             const QVariant& value)
{
    // With this as parent, the QObject destructor frees the item, so the class destructor can stay
    // defaulted. A repeated key is not refused.
    auto* item = new ExtPluginParameter(key, caption, value, this);
    m_items.append(item);
    return item;
}

void ExtPluginParameters::Clear()
{
    // Each deleted item leaves its parent's child list, so nothing is freed twice; pointers handed
    // out by Add or Item dangle afterwards.
    qDeleteAll(m_items);
    m_items.clear();
}

int ExtPluginParameters::Count() const
{
    return int(m_items.size());
}

bool ExtPluginParameters::Exists(const QString& key) const
{
    return Item(key) != nullptr;
}

ExtPluginParameter* ExtPluginParameters::Item(int index) const
{
    if (index < 1 || index > m_items.size())
        return nullptr;
    return m_items.at(index - 1);
}

ExtPluginParameter* ExtPluginParameters::Item(const QString& key) const
{
    for (ExtPluginParameter* item : m_items) {
        // With "Caption" and "CAPTION" both added, either spelling returns the one added first;
        // the other is reachable by index only.
        if (item->Key().compare(key, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

#include "moc_ExtPluginParameter.cpp"

#include "moc_ExtPluginParameters.cpp"
