#pragma once

#include <QByteArray>

// A disk that is full for SQLite's files whose path holds `mark`: every write to them fails as it fails
// with no space left (SQLITE_FULL), while everything else is read and written as usual. SQLite's default
// file system while the object lives; connections opened meanwhile use it.
class FullDiskForSqlite {
public:
    explicit FullDiskForSqlite(const QByteArray& mark);
    ~FullDiskForSqlite();
    FullDiskForSqlite(const FullDiskForSqlite&) = delete;
    FullDiskForSqlite& operator=(const FullDiskForSqlite&) = delete;
};
