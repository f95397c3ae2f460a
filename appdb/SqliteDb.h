#pragma once
// A thin owner of one SQLite connection and its statements, for the phone-app export.
// Failures throw DbFailure with the engine's own text, and std::bad_alloc when the engine
// had no memory; the export turns them into the failure it returns.
#include "model/FixedText.h"
#include <QString>
#include <cstdint>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace velmo::appdb {

struct DbFailure {
    QString text;
};

class Statement {
public:
    Statement(sqlite3* db, const QString& sql);   // prepared, not run
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1.
    void bindInt(int i, long long v);
    void bindDouble(int i, double v);
    void bindText(int i, const char16_t* s, std::size_t length);
    void bindText(int i, const QString& s) { bindText(i, reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())); }
    // Runs the statement once and makes it ready for the next row.
    void run();

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

class Database {
public:
    Database();   // a new, empty database in memory
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    void exec(const QString& sql);
    void begin() { exec(QStringLiteral("begin")); }
    void commit() { exec(QStringLiteral("commit")); }

    // Copies the whole database into a new file beside `path` and renames it over `path`;
    // a file already there stays untouched until the rename. Empty on success, else the
    // reason. No temporary file is left behind.
    std::optional<QString> saveAs(const QString& path) const;

private:
    sqlite3* db_ = nullptr;
};

// Values as the phone app reads them.
// Whole numbers of any width bind as integers.
// A double binds as the value of its 15-digit decimal text, a single as that of its
// 7-digit text, so a single-precision 144.1 is stored as 144.1.
double DoubleOf15Digits(double v);
double DoubleOf7Digits(float v);

} // namespace velmo::appdb
