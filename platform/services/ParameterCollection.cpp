/*
 * Keeps named values in insertion order and finds them by a linear, case-insensitive search. The
 * by-name methods all go through indexOf. Positions passed by callers count from 1, while the list
 * itself counts from 0.
 */
#include "ParameterCollection.h"

ParameterCollection::ParameterCollection(QObject* parent)
    : QObject(parent)
{
}

// Add never appends a name that this search finds, so the first match is the only one.
int ParameterCollection::indexOf(const QString& name) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ParameterCollection::Add(const QString& name, const QVariant& value, int attribute)
{
    const int i = indexOf(name);
    // The first spelling stays: adding "Code" and then "CODE" leaves one entry named "Code" with
    // the second value.
    if (i >= 0)
        m_items[i] = Parameter(m_items.at(i).Name(), value, attribute);
    else
        m_items.append(Parameter(name, value, attribute));
}

void ParameterCollection::Clear()
{
    m_items.clear();
}

int ParameterCollection::Count() const
{
    return int(m_items.size());
}

bool ParameterCollection::Exists(const QString& name) const
{
    return indexOf(name) >= 0;
}

Parameter ParameterCollection::Item(const QString& name) const
{
    const int i = indexOf(name);
    return i >= 0 ? m_items.at(i) : Parameter();
}

Parameter ParameterCollection::Item(int position) const
{
    if (position < 1 || position > m_items.size())
        return Parameter();
    return m_items.at(position - 1);
}

QVariant ParameterCollection::value(const QString& name, const QVariant& defaultValue) const
{
    const int i = indexOf(name);
    return i >= 0 ? m_items.at(i).Value() : defaultValue;
}

bool ParameterCollection::Remove(const QString& name)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    // Later entries move up one place, so a loop removing by position should run from the end.
    m_items.removeAt(i);
    return true;
}

bool ParameterCollection::Remove(int position)
{
    if (position < 1 || position > m_items.size())
        return false;
    m_items.removeAt(position - 1);
    return true;
}

#include "moc_ParameterCollection.cpp"
