#pragma once

// A disk that fills up under the file database. While the object lives, SQLite connections opened
// meanwhile go through a layer over SQLite's own file system layer; once fillAfter(k) was called,
// the k-th write to a journal (the write-ahead log or a rollback journal) counted from then, and
// every journal write after it, fail as SQLite's own layer fails a write the system refused for
// want of space (SQLITE_FULL). Connections opened under it keep working after it goes, with room.
// A per-process file size cap (FileWriteCap) makes SQLite report an I/O error instead: the system
// refuses such a write with EFBIG, not ENOSPC.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The k-th journal write from now fails, and every one after it; 0: there is room again.
    void fillAfter(int k);
    // Journal writes tried since the last fillAfter, refused ones included.
    int journalWrites() const;
};
