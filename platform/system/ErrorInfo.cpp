/*
 * Keeps a list of error entries, oldest first, and reads them by index. The readers go through
 * entry(), which resolves the index, and fall back to 0 or an empty string when it finds nothing.
 */
#include "ErrorInfo.h"

ErrorInfo::ErrorInfo(QObject* parent)
    : QObject(parent)
{
}

void ErrorInfo::Clear()
{
    m_entries.clear();
}

bool ErrorInfo::IsError()
{
    return !m_entries.isEmpty();
}

void ErrorInfo::Add(int lNumber, const QString& sDescription, const QString& sSource, const QString& sHelpFile,
                    const QString& sHelpContext)
{
    m_entries.append(Entry{lNumber, sDescription, sSource, sHelpFile, sHelpContext});
}

// A negative index means the newest entry; on an empty list it stays -1 and nothing is removed.
void ErrorInfo::Remove(int index)
{
    if (index < 0)
        index = int(m_entries.size()) - 1;
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

// The pointer leads into m_entries, so use it before the list changes; null means no such entry.
const ErrorInfo::Entry* ErrorInfo::entry(int index) const
{
    if (index < 0)
        index = int(m_entries.size()) - 1;
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return &m_entries.at(index);
}

int ErrorInfo::ErrNumber(int index)
{
    const Entry* e = entry(index);
    return e ? e->number : 0;
}

QString ErrorInfo::Description(int index)
{
    const Entry* e = entry(index);
    return e ? e->description : QString();
}

QString ErrorInfo::HelpContext(int index)
{
    const Entry* e = entry(index);
    return e ? e->helpContext : QString();
}

QString ErrorInfo::HelpFile(int index)
{
    const Entry* e = entry(index);
    return e ? e->helpFile : QString();
}

QString ErrorInfo::Source(int index)
{
    const Entry* e = entry(index);
    return e ? e->source : QString();
}

int ErrorInfo::Count()
{
    return int(m_entries.size());
}

// An empty description only clears the list, so IsError is then false whatever number was passed.
void ErrorInfo::set(const QString& description, const QString& source, int number)
{
    m_entries.clear();
    if (!description.isEmpty())
        Add(number, description, source, QString(), QString());
}

#include "moc_ErrorInfo.cpp"
