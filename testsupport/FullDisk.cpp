/*
 * A SQLite VFS, registered as the default, that forwards its calls to the VFS that was the default
 * before it and refuses chosen reads, writes and syncs on the way. layerOpen sorts each file by
 * its open flags and puts FileMethods in front of the real file's methods. The read, write and
 * sync wrappers ask refused(), which counts the operation against what failAfter has set in the
 * one shared Layer. A connection must be opened while a FullDisk lives to pass through here; once
 * that object is gone its wrappers just forward, until another FullDisk is built.
 */
#include "FullDisk.h"

#include <sqlite3.h>

#include <atomic>

namespace {

// Lives as long as the process: a connection opened under the layer keeps its pointer to it.
struct Layer
{
    sqlite3_vfs vfs{};
    sqlite3_vfs* below = nullptr;
    // While false, refused() neither counts nor fails anything, which keeps connections that
    // outlive their FullDisk working.
    std::atomic<bool> registered{false};
    std::atomic<FullDisk::Fault> fault{FullDisk::Fault::Full};
    std::atomic<int> failFrom{0};  // 0: every operation goes through
    std::atomic<int> counted{0};   // operations of the fault's kind since failAfter
};

Layer& layer()
{
    static Layer l;
    return l;
}

// The file as SQLite's own layer opened it follows this header in the same allocation.
struct File
{
    // Must stay the first member: SQLite's sqlite3_file pointer is cast straight to File.
    sqlite3_file base;
    // The write-ahead log or the main rollback journal; temporary files and statement journals
    // have both flags false and are never refused.
    bool journal;
    bool database;  // the main database file
    sqlite3_file* below() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* below(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->below();
}

// Whether this operation of the fault's kind is the k-th or a later one.
bool refused(FullDisk::Fault kind)
{
    Layer& l = layer();
    // An operation of another kind leaves the count alone, so k runs over the chosen kind only.
    if (!l.registered || l.fault != kind)
        return false;
    // Counted even when nothing is to fail, so that a run with k = 0 tells how many such
    // operations the work makes. With failFrom 3, operations 1 and 2 pass and 3, 4 and later ones
    // are refused.
    const int nth = ++l.counted;
    const int from = l.failFrom;
    return from > 0 && nth >= from;
}

bool journalOrDatabase(sqlite3_file* f)
{
    const File* file = reinterpret_cast<File*>(f);
    return file->journal || file->database;
}

int fileClose(sqlite3_file* f)
{
    return below(f)->pMethods->xClose(below(f));
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    // The file is checked first because refused() counts as a side effect: a temporary file's read
    // must not use up a place.
    if (journalOrDatabase(f) && refused(FullDisk::Fault::ReadError))
        return SQLITE_IOERR_CORRUPTFS;
    return below(f)->pMethods->xRead(below(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (reinterpret_cast<File*>(f)->journal) {
        // Asking twice counts a write at most once, since just one kind can match the current
        // fault.
        if (refused(FullDisk::Fault::Full))
            return SQLITE_FULL;
        if (refused(FullDisk::Fault::WriteError))
            return SQLITE_IOERR_WRITE;
    }
    return below(f)->pMethods->xWrite(below(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return below(f)->pMethods->xTruncate(below(f), size);
}
int fileSync(sqlite3_file* f, int flags)
{
    if (journalOrDatabase(f) && refused(FullDisk::Fault::SyncRefused))
        return SQLITE_IOERR_FSYNC;
    return below(f)->pMethods->xSync(below(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return below(f)->pMethods->xFileSize(below(f), size);
}
int fileLock(sqlite3_file* f, int level)
{
    return below(f)->pMethods->xLock(below(f), level);
}
int fileUnlock(sqlite3_file* f, int level)
{
    return below(f)->pMethods->xUnlock(below(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* result)
{
    return below(f)->pMethods->xCheckReservedLock(below(f), result);
}
int fileControl(sqlite3_file* f, int op, void* arg)
{
    return below(f)->pMethods->xFileControl(below(f), op, arg);
}
int fileSectorSize(sqlite3_file* f)
{
    return below(f)->pMethods->xSectorSize(below(f));
}
int fileDeviceCharacteristics(sqlite3_file* f)
{
    return below(f)->pMethods->xDeviceCharacteristics(below(f));
}
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** mapped)
{
    return below(f)->pMethods->xShmMap(below(f), page, size, extend, mapped);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return below(f)->pMethods->xShmLock(below(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f)
{
    below(f)->pMethods->xShmBarrier(below(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return below(f)->pMethods->xShmUnmap(below(f), deleteFlag);
}
// Pages reached through memory mapping come this way and not through fileRead, so they are neither
// counted nor refused.
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** page)
{
    return below(f)->pMethods->xFetch(below(f), offset, amount, page);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return below(f)->pMethods->xUnfetch(below(f), offset, page);
}

// Version 3 promises SQLite the shared-memory and fetch calls, so the file below must offer them
// as well.
const sqlite3_io_methods FileMethods = {
    3,           fileClose,          fileRead,       fileWrite,      fileTruncate,         fileSync,
    fileSize,    fileLock,           fileUnlock,     fileCheckReservedLock, fileControl,   fileSectorSize,
    fileDeviceCharacteristics, fileShmMap, fileShmLock, fileShmBarrier, fileShmUnmap,      fileFetch,
    fileUnfetch,
};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    File* f = reinterpret_cast<File*>(file);
    // Null methods tell SQLite there is nothing to close, which holds until the open below has
    // succeeded far enough to set its own.
    f->base.pMethods = nullptr;
    f->journal = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    f->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    sqlite3_vfs* b = layer().below;
    const int rc = b->xOpen(b, name, f->below(), flags, outFlags);
    // SQLite closes a file whose open failed only when it has methods: so does this layer.
    if (f->below()->pMethods)
        f->base.pMethods = &FileMethods;
    return rc;
}
// This and the calls below pass layer().below in place of the pointer received, because that VFS
// expects its own structure there.
int layerDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return layer().below->xDelete(layer().below, name, syncDir);
}
int layerAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return layer().below->xAccess(layer().below, name, flags, result);
}
int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return layer().below->xFullPathname(layer().below, name, size, out);
}
void* layerDlOpen(sqlite3_vfs*, const char* name)
{
    return layer().below->xDlOpen(layer().below, name);
}
void layerDlError(sqlite3_vfs*, int size, char* message)
{
    layer().below->xDlError(layer().below, size, message);
}
// A function that takes a VFS, a library handle and a symbol name, and returns a pointer to a
// function.
void (*layerDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return layer().below->xDlSym(layer().below, handle, symbol);
}
void layerDlClose(sqlite3_vfs*, void* handle)
{
    layer().below->xDlClose(layer().below, handle);
}
int layerRandomness(sqlite3_vfs*, int size, char* out)
{
    return layer().below->xRandomness(layer().below, size, out);
}
int layerSleep(sqlite3_vfs*, int microseconds)
{
    return layer().below->xSleep(layer().below, microseconds);
}
int layerCurrentTime(sqlite3_vfs*, double* now)
{
    return layer().below->xCurrentTime(layer().below, now);
}
int layerGetLastError(sqlite3_vfs*, int size, char* out)
{
    return layer().below->xGetLastError(layer().below, size, out);
}
int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return layer().below->xCurrentTimeInt64(layer().below, now);
}

} // namespace

FullDisk::FullDisk()
{
    Layer& l = layer();
    // Filled once: sqlite3_vfs_find would return this layer itself while it is registered as the
    // default, and its calls would then recurse without end.
    if (!l.below) {
        l.below = sqlite3_vfs_find(nullptr);
        l.vfs.iVersion = 2;
        // SQLite allocates this many bytes per file, so both parts must fit. With a 16-byte File
        // and 120 bytes for the file below, it allocates 136 and below() points at byte 16.
        l.vfs.szOsFile = int(sizeof(File)) + l.below->szOsFile;
        l.vfs.mxPathname = l.below->mxPathname;
        l.vfs.zName = "garagedesk-fulldisk";
        l.vfs.xOpen = layerOpen;
        l.vfs.xDelete = layerDelete;
        l.vfs.xAccess = layerAccess;
        l.vfs.xFullPathname = layerFullPathname;
        l.vfs.xDlOpen = layerDlOpen;
        l.vfs.xDlError = layerDlError;
        l.vfs.xDlSym = layerDlSym;
        l.vfs.xDlClose = layerDlClose;
        l.vfs.xRandomness = layerRandomness;
        l.vfs.xSleep = layerSleep;
        l.vfs.xCurrentTime = layerCurrentTime;
        l.vfs.xGetLastError = layerGetLastError;
        l.vfs.xCurrentTimeInt64 = layerCurrentTimeInt64;
    }
    l.failFrom = 0;
    l.counted = 0;
    // The 1 makes it the default, so connections that name no VFS get it. If registering fails,
    // the flag stays false and nothing is refused.
    l.registered = sqlite3_vfs_register(&l.vfs, 1) == SQLITE_OK;
}

FullDisk::~FullDisk()
{
    Layer& l = layer();
    l.registered = false;
    l.failFrom = 0;
    // Keeps new connections off the layer; open ones still call through the static table and
    // FileMethods.
    sqlite3_vfs_unregister(&l.vfs);
}

void FullDisk::fillAfter(int k)
{
    failAfter(k, Fault::Full);
}

void FullDisk::failAfter(int k, Fault fault)
{
    Layer& l = layer();
    // Zero while the kind and the count change, so that an operation on another thread in between
    // is not refused by the old threshold. After failAfter(2, SyncRefused) the first sync passes
    // and the second fails.
    l.failFrom = 0;
    l.fault = fault;
    l.counted = 0;
    l.failFrom = k;
}

int FullDisk::counted() const
{
    return layer().counted;
}
