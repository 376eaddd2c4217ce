/*
 * Keeps parameters in a list that find searches from the front; Item and Exists share that search
 * and so agree on which names are equal.
 */
#include "PickerParameters.h"

#include "PickerParameter.h"

PickerParameters::PickerParameters(QObject* parent) : QObject(parent) {}

PickerParameters::~PickerParameters() = default;

PickerParameter* PickerParameters::Item(const QString& name)
{
    if (PickerParameter* existing = find(name))
        return existing;
    // As parent, the collection deletes what is left when it is destroyed.
    auto* item = new PickerParameter(name, this);
    m_items.append(item);
    return item;
}

bool PickerParameters::Exists(const QString& name) const
{
    return find(name) != nullptr;
}

void PickerParameters::Clear()
{
    // Pointers that Item gave out earlier dangle after this.
    qDeleteAll(m_items);
    m_items.clear();
}

int PickerParameters::Count() const
{
    return int(m_items.size());
}

PickerParameter* PickerParameters::find(const QString& name) const
{
    for (PickerParameter* item : m_items) {
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

#include "moc_PickerParameter.cpp"

#include "moc_PickerParameters.cpp"
