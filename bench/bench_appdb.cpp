// The phone-app database of a full codeplug (every list filled, 500,000 named contacts):
// the whole codeplug, the contacts alone, and as a floor a minimal program that binds
// 500,000 rows of the contact table into an in-memory database and saves it.
#include "appdb/AppDbExport.h"
#include "model/Defaults.h"
#include "tests/support/FullCodeplug.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdlib>
#include <memory>

using namespace velmo;

namespace {

// One workspace, first set to its defaults and then filled to capacity, plus a temporary folder
// for the output files; all three benchmarks share it through fx().
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Workspace> ws = Workspace::create();
    Fixture()
    {
        InitAllData(*ws);
        fixtures::FillFullCodeplug(ws->cur);
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

Fixture& fx()
{
    // Built on the first fx() call, which each benchmark makes before its timed loop, so the fill
    // is never timed.
    static Fixture f;
    return f;
}

void BM_ExportWholeCodeplug(benchmark::State& st)
{
    auto& f = fx();
    // Arg(0) and Arg(1) give false and true for the first field; the second is always true.
    const ImageChoice choice{st.range(0) != 0, true};
    for (auto _ : st)
        if (appdb::ExportCodeplugDb(f.path("whole.db3"), {f.ws->cur, 0, choice})) std::abort();
}
BENCHMARK(BM_ExportWholeCodeplug)->Arg(0)->Arg(1)->ArgName("withContactKeys")->Unit(benchmark::kMillisecond);

void BM_ExportContactsAlone(benchmark::State& st)
{
    auto& f = fx();
    for (auto _ : st)
        if (appdb::ExportContactsDb(f.path("contacts.db3"), f.ws->cur)) std::abort();
}
BENCHMARK(BM_ExportContactsAlone)->Unit(benchmark::kMillisecond);

// The floor: the same 18 columns, six short texts and twelve numbers per row.
void BM_FloorBind500kRowsAndSave(benchmark::State& st)
{
    auto& f = fx();
    const QByteArray file = f.path("floor.db3").toUtf8();
    for (auto _ : st) {
        // Each round starts without the previous round's file.
        std::remove(file.constData());
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db,
                     "create table t(a int,b int,c int,d varchar(16),e varchar(2),f varchar(15),g varchar(1),h int,"
                     "i int,j varchar(8),k varchar(1),l varchar(16),m varchar(1),n varchar(16),o varchar(1),"
                     "p varchar(16),q varchar(1),r int)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "insert into t values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &s, nullptr);
        for (int i = 0; i < RxContactCount; ++i) {
            sqlite3_bind_int64(s, 1, i + 1);
            for (int c = 2; c <= 18; ++c) {
                // Traced: columns 4, 6, 10, 12, 14 and 16 take a 15-character text, columns 5, 7,
                // 11, 13, 15 and 17 an empty text, and columns 2, 3, 8, 9 and 18 the integer i, so
                // with column 1 a row holds six integers.
                if (c == 4 || c == 6 || c == 10 || c == 12 || c == 14 || c == 16)
                    sqlite3_bind_text(s, c, "Contact name 12", 15, SQLITE_TRANSIENT);
                else if (c == 5 || c == 7 || c == 11 || c == 13 || c == 15 || c == 17)
                    sqlite3_bind_text(s, c, "", 0, SQLITE_TRANSIENT);
                else
                    sqlite3_bind_int64(s, c, i);
            }
            // Step then reset per row, the same pair Statement::run makes.
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        // Ends the transaction begun above, so all rows go in as one transaction.
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3* out = nullptr;
        sqlite3_open(file.constData(), &out);
        // Copies the whole in-memory database into the file in one step, as saveAs does, but
        // straight into the target with no temporary file or rename.
        sqlite3_backup* b = sqlite3_backup_init(out, "main", db, "main");
        sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        sqlite3_close(out);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_FloorBind500kRowsAndSave)->Unit(benchmark::kMillisecond);

} // namespace
