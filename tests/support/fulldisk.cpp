/*
 * Installs an SQLite VFS that wraps the default one and answers SQLITE_FULL to every write on a
 * file whose name contains a chosen mark. All other calls pass through unchanged. The constructor
 * copies the default VFS, replaces only xOpen and registers the copy as the new default. Each
 * opened file keeps its own flag, decided at open. The destructor makes the real VFS the default
 * again.
 */
#include "support/fulldisk.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// This state is file-wide, so a second object replaces the mark and the real VFS of the first.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_full;
QByteArray g_mark;

// A file of ours: SQLite's own file follows it in the same block.
struct File {
    sqlite3_file base;
    bool full;
    // SQLite allocates szOsFile bytes per file, and the constructor sizes that as File plus the
    // real VFS's file, so the real file lives just past this struct.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

int xClose(sqlite3_file* f) {
    return of(f)->real()->pMethods->xClose(of(f)->real());
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return of(f)->real()->pMethods->xRead(of(f)->real(), b, n, o);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return of(f)->full ? SQLITE_FULL : of(f)->real()->pMethods->xWrite(of(f)->real(), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
    return of(f)->real()->pMethods->xTruncate(of(f)->real(), s);
}
int xSync(sqlite3_file* f, int flags) {
    return of(f)->real()->pMethods->xSync(of(f)->real(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) {
    return of(f)->real()->pMethods->xFileSize(of(f)->real(), s);
}
int xLock(sqlite3_file* f, int l) {
    return of(f)->real()->pMethods->xLock(of(f)->real(), l);
}
int xUnlock(sqlite3_file* f, int l) {
    return of(f)->real()->pMethods->xUnlock(of(f)->real(), l);
}
int xCheckReservedLock(sqlite3_file* f, int* r) {
    return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), r);
}
int xFileControl(sqlite3_file* f, int op, void* a) {
    return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, a);
}
int xSectorSize(sqlite3_file* f) {
    return of(f)->real()->pMethods->xSectorSize(of(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
}

// Version 1: no shared memory and no memory mapping, which journal mode DELETE does not need.
const sqlite3_io_methods kMethods = {1,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = of(f);
    // Cleared first because SQLite calls xClose after a failed open only when pMethods is set.
    file->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    if (rc == SQLITE_OK) {
        // A null name, as some temporary files have, is never marked; a journal named after a
        // marked database contains the mark too.
        file->full = name && std::strstr(name, g_mark.constData());
        file->base.pMethods = &kMethods;
    }
    return rc;
}

} // namespace

FullDiskForSqlite::FullDiskForSqlite(const QByteArray& mark) {
    g_mark = mark;
    g_real = sqlite3_vfs_find(nullptr);
    // Copying the real VFS keeps its delete, access and other calls; only the name, list link,
    // file size and xOpen differ.
    g_full = *g_real;
    g_full.zName = "tolv-disco-pieno";
    g_full.pNext = nullptr;
    g_full.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_full.xOpen = xOpen;
    sqlite3_vfs_register(&g_full, 1);
}

FullDiskForSqlite::~FullDiskForSqlite() {
    // Making the real VFS the default before removing ours keeps SQLite from choosing an arbitrary
    // remaining VFS as the default.
    sqlite3_vfs_register(g_real, 1);
    sqlite3_vfs_unregister(&g_full);
}
