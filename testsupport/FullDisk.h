#pragma once

#include <memory>

// A disk that fills up or fails under the file database. While the object lives, SQLite
// connections opened meanwhile go through a layer over SQLite's own file system layer; once
// fillAfter(k) was called, the k-th write to a journal (the write-ahead log or a rollback journal)
// counted from then, and every journal write after it, fail as SQLite's own layer fails a write the
// system refused for want of space (SQLITE_FULL). failAfter(k, fault) fails the k-th operation of
// another kind instead, as SQLite's own layer fails it when the system answers EIO: a failing disk
// or a network share gone. Connections opened under it keep working after it goes, with room.
// A per-process file size cap (FileWriteCap) makes SQLite report an I/O error instead: the system
// refuses such a write with EFBIG, not ENOSPC.
class FullDisk
{
public:
    enum class Fault {
        Full,         // a journal write: SQLITE_FULL
        WriteError,   // a journal write: SQLITE_IOERR_WRITE
        SyncRefused,  // a sync of the database file or a journal: SQLITE_IOERR_FSYNC
        // A read of the database file or a journal answered EIO: SQLite's own layer gives that as
        // SQLITE_IOERR_CORRUPTFS, which a statement then reports as a damaged file, SQLITE_CORRUPT.
        ReadError,
    };

    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The k-th journal write from now fails, and every one after it; 0: there is room again.
    void fillAfter(int k);
    // The k-th operation of the fault's kind from now fails, and every one after it; 0: none.
    void failAfter(int k, Fault fault);
    // Operations of the fault's kind tried since the last fillAfter or failAfter, refused ones included.
    int counted() const;
};

// A database fixture whose file database's connections are opened over a FullDisk from the start
// (m_disk); on the server there is none.
template <typename Fixture>
class OverFullDisk : public Fixture
{
protected:
    void SetUp() override
    {
        if (!this->isPg())
            m_disk = std::make_unique<FullDisk>();
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        m_disk.reset();
    }

    std::unique_ptr<FullDisk> m_disk;
};
