/*
 * Keeps names and keys in two parallel lists, oldest first, so an index counted from the newest
 * entry is turned into a storage position before use. Loading replays the file's lines through
 * AddItem(), so the duplicate and limit rules hold for loaded entries too. Saving writes in
 * storage order, which lets a reload end with the same newest entry.
 */
#include "clsRecent.h"

#include "AtomicFile.h"
#include "LegacyText.h"

#include <QFile>

#include <stdexcept>

qint16 clsRecent::ItemsCount() const
{
    return qint16(std::min<qsizetype>(m_data.size(), m_maxCount));
}

qsizetype clsRecent::position(qint16 index) const
{
    qsizetype i = index;
    if (i > m_maxCount)
        i = m_maxCount;
    if (i > m_data.size())
        i = m_data.size();
    // With 3 entries and a limit of 10, index 0 gives position 2; index 7 is lowered to 3, gives
    // -1 and throws.
    const qsizetype pos = m_data.size() - 1 - i;
    if (i < 0 || pos < 0 || pos >= m_data.size())
        throw std::out_of_range("clsRecent: index names no entry");
    return pos;
}

QString clsRecent::Data(qint16 index) const
{
    return m_data.at(position(index));
}

QString clsRecent::Name(qint16 index) const
{
    return m_names.at(position(index));
}

void clsRecent::AddItem(const QString& name, const QString& data)
{
    m_names.append(name);
    m_data.append(data);
    // The entry just appended guarantees a hit, so a result before the last position is the older
    // twin.
    const qsizetype older = m_data.indexOf(data);
    if (older < m_data.size() - 1)
        removeAt(older);
    if (m_data.size() > m_maxCount)
        removeAt(0);
}

void clsRecent::RemoveItem(qint16 index)
{
    const qsizetype pos = m_data.size() - 1 - index;
    if (index >= 0 && pos >= 0)
        removeAt(pos);
}

void clsRecent::removeAt(qsizetype pos)
{
    m_names.removeAt(pos);
    m_data.removeAt(pos);
}

bool clsRecent::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QString text = LegacyText::decode(file.readAll());
    file.close();

    QStringList lines = text.split(u'\n');
    // A final line break ends the last line rather than starting an empty one.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QString pending;
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A name waits here for its "dat=" line; a "nam=" with no "dat=" after it adds nothing.
        if (line.startsWith(QLatin1String("nam=")))
            pending = line.mid(4);
        else if (line.startsWith(QLatin1String("dat=")))
            AddItem(pending, line.mid(4));
        else if (!line.startsWith(QLatin1String("//")))
            return false;
    }
    return true;
}

bool clsRecent::SaveData(const QString& path) const
{
    QString text;
    for (qsizetype i = 0; i < m_data.size(); ++i)
        text += QLatin1String("nam=") + m_names.at(i) + QLatin1String("\r\ndat=") + m_data.at(i) + QLatin1String("\r\n");
    return AtomicFile::write(path, text.toUtf8());
}
