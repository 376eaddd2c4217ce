#pragma once

#include <QString>

// Collects text piece by piece in a buffer that grows in whole chunks (8192 characters unless
// ChunkSize says otherwise), so that each piece is copied once into room made in advance instead
// of the whole text being copied again at every piece. Sizes count UTF-16 code units; twice a
// size (the size in bytes) must fit a 32-bit signed integer. Members that can fail return false
// and change nothing.
class cStringBuilder
{
public:
    int Length() const { return m_length; }
    int Capacity() const { return int(m_buffer.size()); }
    int ChunkSize() const { return m_chunkSize; }
    // False for a step below 1 or one whose size in bytes overflows.
    bool setChunkSize(int iChunkSize);

    QString toString() const { return m_buffer.left(m_length); }
    // An empty text drops the buffer; any other replaces the held text, keeping the room.
    bool setTheString(const QString& sThis);
    void Clear();

    bool AppendNL(const QString& sThis);
    bool Append(const QString& sThis);
    bool AppendByVal(QString sThis) { return Append(sThis); }
    // Before the character at the 0-based iIndex; iIndex equal to Length appends. False when
    // iIndex lies past Length.
    bool Insert(int iIndex, const QString& sThis);
    bool InsertByVal(int iIndex, QString sThis) { return Insert(iIndex, sThis); }
    // False when the range reaches past Length.
    bool Remove(int iIndex, int lLen);
    // 1-based position of the first occurrence at or after the 1-based lStartIndex (from the first
    // character when lStartIndex is below 1) that lies wholly in the held text, or 0. compare 0
    // matches exactly, 1 ignores case.
    int Find(const QString& sToFind, int lStartIndex = 1, int compare = 0) const;
    // Gives back whole chunks until at most one chunk of room is left.
    void HeapMinimize();

private:
    // Grows the room by whole chunks until `needed` characters fit.
    bool reserveFor(qint64 needed);

    QString m_buffer;  // the held text followed by spaces up to the capacity
    int m_length = 0;
    int m_chunkSize = 8192;
};
