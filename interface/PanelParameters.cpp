/*
 * Keeps panel parameters in the order of adding and finds them by position or by name. m_items
 * serves the lookups, while the QObject parent link owns the items.
 */
#include "PanelParameters.h"

#include "PanelParameter.h"

PanelParameters::PanelParameters(QObject* parent) : QObject(parent) {}

PanelParameters::~PanelParameters() = default;

PanelParameter* PanelParameters::Add(int progId, const QString& name, const QString& code,
                                     const QString& caption, const QVariant& value, int kind,
                                     int flag)
{
    // The name is not checked against earlier items, so a duplicate is stored and counted too.
    auto* item = new PanelParameter(progId, name, code, caption, value, kind, flag, this);
    m_items.append(item);
    return item;
}

int PanelParameters::Count() const
{
    return int(m_items.size());
}

PanelParameter* PanelParameters::Item(int index) const
{
    // With 3 items, index 1 gives m_items.at(0), 3 gives at(2), and 0 or 4 gives null.
    if (index < 1 || index > m_items.size())
        return nullptr;
    return m_items.at(index - 1);
}

PanelParameter* PanelParameters::Item(const QString& name) const
{
    for (PanelParameter* item : m_items) {
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

#include "moc_PanelParameter.cpp"

#include "moc_PanelParameters.cpp"
