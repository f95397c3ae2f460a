#include "appdb/SqliteDb.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlite3.h>
#include <charconv>
#include <filesystem>
#include <new>
#include <system_error>

namespace velmo::appdb {

namespace {
QString engineText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The engine's failure as an exception: running out of memory as the system's refusal
// (told in the user's language), anything else with the engine's own text.
[[noreturn]] void failWith(int rc, const QString& text)
{
    if (rc == SQLITE_NOMEM) throw std::bad_alloc();
    throw DbFailure{text};
}
[[noreturn]] void fail(sqlite3* db, const QString& suffix = QString())
{
    failWith(sqlite3_errcode(db), engineText(db) + suffix);
}
} // namespace

Statement::Statement(sqlite3* db, const QString& sql) : db_(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &st_, nullptr) != SQLITE_OK)
        fail(db_, QStringLiteral(": ") + sql.left(80));
}

Statement::~Statement() { sqlite3_finalize(st_); }

void Statement::bindInt(int i, long long v) { sqlite3_bind_int64(st_, i, v); }

void Statement::bindDouble(int i, double v) { sqlite3_bind_double(st_, i, v); }

void Statement::bindText(int i, const char16_t* s, std::size_t length)
{
    // Plain ASCII, the common case, goes in as UTF-8 without a conversion by the engine.
    char buf[256];
    bool ascii = length <= sizeof buf;
    for (std::size_t k = 0; k < length && ascii; ++k) {
        ascii = s[k] < 0x80;
        buf[k] = static_cast<char>(s[k]);
    }
    const int rc = ascii ? sqlite3_bind_text(st_, i, buf, static_cast<int>(length), SQLITE_TRANSIENT)
                         : sqlite3_bind_text16(st_, i, s, static_cast<int>(length * 2), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(db_);
}

void Statement::run()
{
    const int rc = sqlite3_step(st_);
    sqlite3_reset(st_);
    if (rc != SQLITE_DONE) fail(db_);
}

Database::Database()
{
    if (const int rc = sqlite3_open(":memory:", &db_); rc != SQLITE_OK) {
        // Without a handle the engine had no memory for one.
        const int code = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
        const QString why = db_ ? engineText(db_) : QString();
        sqlite3_close(db_);
        db_ = nullptr;
        failWith(code == SQLITE_OK ? rc : code, why);
    }
}

Database::~Database() { sqlite3_close(db_); }

void Database::exec(const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = err ? QString::fromUtf8(err) : engineText(db_);
        sqlite3_free(err);
        failWith(sqlite3_errcode(db_), why + QStringLiteral(": ") + sql.left(80));
    }
}

std::optional<QString> Database::saveAs(const QString& path) const
{
    const QFileInfo target(path);
    const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
    const QDir folder = target.absoluteDir();
    if (!folder.exists()) return QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder.path()));

    // The new file is made beside the target, so the rename stays on one file system.
    QTemporaryFile tmp(folder.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!tmp.open()) return QStringLiteral("Cannot create a file in %1: %2").arg(QDir::toNativeSeparators(folder.path()), tmp.errorString());
    const QString tmpPath = tmp.fileName();
    tmp.close();
    const QByteArray tmpName = QFile::encodeName(tmpPath);
    auto removeLeftovers = [&] { QFile::remove(tmpPath + QStringLiteral("-journal")); };

    sqlite3* out = nullptr;
    int rc = sqlite3_open_v2(tmpName.constData(), &out, SQLITE_OPEN_READWRITE, nullptr);
    QString why;
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(out, "main", db_, "main");
        if (!b) {
            rc = sqlite3_errcode(out);
        } else {
            rc = sqlite3_backup_step(b, -1);
            const int fin = sqlite3_backup_finish(b);
            rc = rc == SQLITE_DONE ? fin : rc;
        }
    }
    if (rc != SQLITE_OK) why = out ? engineText(out) : QString::fromUtf8(sqlite3_errstr(rc));
    if (sqlite3_close(out) != SQLITE_OK && why.isEmpty()) why = QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY));
    removeLeftovers();
    if (rc == SQLITE_NOMEM) throw std::bad_alloc();   // the new file goes with tmp
    if (!why.isEmpty()) return QStringLiteral("Cannot write %1: %2").arg(shown, why);

    // The new file gets the permissions of the one it replaces, or the usual ones.
    QFile::setPermissions(tmpPath, target.exists() ? QFile::permissions(path)
                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                         QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmpName.toStdString()),
                            std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), ec);
    if (ec) return QStringLiteral("Cannot replace %1: %2").arg(shown, QString::fromLocal8Bit(ec.message().c_str()));
    tmp.setAutoRemove(false);
    return std::nullopt;
}

namespace {
// The value of v written with `digits` significant digits (independent of the locale).
double roundedTo(double v, int digits)
{
    char buf[48];
    const auto w = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    double r = v;
    std::from_chars(buf, w.ptr, r);
    return r;
}
} // namespace

double DoubleOf15Digits(double v) { return roundedTo(v, 15); }

double DoubleOf7Digits(float v) { return roundedTo(static_cast<double>(v), 7); }

} // namespace velmo::appdb
